// The engine match: its dialog, games between two engines that change
// colours, and the PGN database they are saved to, read back by
// pgn-extract and by our own reader.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "EngineSession.h"
#include "TestSupport.h"
#include "app/AppCommands.h"
#include "app/CGameDoc.h"
#include "app/CHostMatch.h"
#include "app/EngineMenu.h"
#include "app/GamePrefs.h"
#include "app/Prefs.h"
#include "chess/CChessObj.h"
#include "database/CDatabase.h"
#include "foundation/FileUtils.h"
#include "foundation/Strings.h"
#include "framework/CApplication.h"
#include "framework/CWindow.h"
#include "framework/widgets/CDialogText.h"
#include "framework/widgets/CPopMenu.h"
#include "tools/pgn/PgnExtract.h"

namespace {

std::string P(ConstStr255Param s) { return std::string(reinterpret_cast<const char*>(s + 1), s[0]); }

void Choose(int16_t item, const char* engine) {
  Str255 name;
  CopyCToPString(engine, name);
  static_cast<CPopMenu*>(gHostMatch->Item(item))->SetValue(int16_t(EngineItemOf(name) - gPlayMenuItems));
}

void SetField(int16_t item, const std::string& text) {
  Str255 p;
  CopyCToPString(text.c_str(), p);
  static_cast<CDialogText*>(gHostMatch->Item(item))->SetTextString(p);
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The values of a PGN tag in the file's games, in order.
std::vector<std::string> TagValues(const std::string& text, const std::string& tag) {
  std::vector<std::string> values;
  const std::string opening = "[" + tag + " \"";
  for (size_t at = text.find(opening); at != std::string::npos; at = text.find(opening, at + 1)) {
    const size_t start = at + opening.size();
    values.push_back(text.substr(start, text.find('"', start) - start));
  }
  return values;
}

TEST(EngineMatch, FileNamesAreSafeAndDistinct) {
  struct Case {
    const char* a;
    const char* b;
    const char* name;
  } cases[] = {
      {"Alpha", "Beta", "Alpha-Beta.pgn"},
      {"Alpha%", "Beta%", "Alpha-Beta.pgn"},        // the own folder's mark is no part of the name
      {"../up", "a:b\\c", ".._up-a_b_c.pgn"},       // no way out of the games folder
  };
  for (const Case& c : cases) {
    Str255 a, b, name;
    CopyCToPString(c.a, a);
    CopyCToPString(c.b, b);
    MatchFileName(a, b, name);
    EXPECT_EQ(P(name), c.name);
  }
  // Long names that share their first 27 characters still get files of
  // their own, of at most 27 characters before the suffix.
  Str255 a, b1, b2, n1, n2;
  CopyCToPString("A very long engine name 1.2.3", a);
  CopyCToPString("Another engine, build 1", b1);
  CopyCToPString("Another engine, build 2", b2);
  MatchFileName(a, b1, n1);
  MatchFileName(a, b2, n2);
  EXPECT_NE(P(n1), P(n2));
  EXPECT_EQ(n1[0], 27 + 4);
  EXPECT_EQ(P(n1).substr(27), ".pgn");
}

class StockfishMatch : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HaveStockfish()) GTEST_SKIP() << "stockfish is not installed";
  }
};

// Four games from a position where White mates at once: colours change
// every game, the games are numbered, and all four are stored 1-0.
TEST_F(StockfishMatch, FourGamesAlternateColoursAndAreSaved) {
  EngineSession s;
  s.session.app->DoCommand(kCmdEngineMatch);
  ASSERT_TRUE(gHostMatch);
  EXPECT_TRUE(gHostMatch->GetWindow()->IsVisible());
  Choose(3, "stockfish");
  Choose(4, "stockfish2");
  SetField(6, "1. e4 e5 2. Bc4 Nc6 3. Qh5 Nf6");
  SetField(8, "4");
  SetField(10, "1");
  EXPECT_EQ(CaughtCode([] { gHostMatch->DoCommand(100); }), 0);
  CGameDoc* doc = gHostMatch->itsGameDoc;
  ASSERT_TRUE(doc);
  EXPECT_EQ(doc->itsHostMatch, gHostMatch);
  ASSERT_TRUE(s.RunUntil([&] { return gHostMatch->gameNumber > 4 && doc->searchKind == 0; }));
  EXPECT_EQ(GetPref(kPrefMatchFirstGame), 1);
  EXPECT_EQ(GetPref(kPrefMatchLastGame), 4);
  EXPECT_EQ(P(gHostMatch->engineA), "stockfish");
  EXPECT_EQ(P(gHostMatch->engineB), "stockfish2%");

  char path[1024];
  ASSERT_EQ(GetPosixPath(&gHostMatch->matchFile, path, sizeof path), noErr);
  EXPECT_EQ(std::filesystem::path(path).filename(), "stockfish-stockfish2.pgn");
  const std::string text = ReadFile(path);
  const std::vector<std::string> whites = TagValues(text, "White"), rounds = TagValues(text, "Round");
  EXPECT_EQ(whites, (std::vector<std::string>{"stockfish", "stockfish2", "stockfish", "stockfish2"}));
  EXPECT_EQ(rounds, (std::vector<std::string>{"1", "2", "3", "4"}));

  // An outside reader keeps only legal games: all four, each won by White.
  if (!PgnExtractPath().empty()) {
    const std::string out = s.home.root + "/checked.pgn";
    ASSERT_EQ(RunPgnExtract({"-s", "-o", out, path}, s.home.root + "/extract.log"), 0);
    const std::string checked = ReadFile(out);
    size_t games = 0, wins = 0;
    for (size_t at = checked.find("[Event "); at != std::string::npos; at = checked.find("[Event ", at + 1)) ++games;
    for (size_t at = checked.find("[Result \"1-0\"]"); at != std::string::npos; at = checked.find("[Result \"1-0\"]", at + 1)) ++wins;
    EXPECT_EQ(games, 4u) << ReadFile(s.home.root + "/extract.log");
    EXPECT_EQ(wins, 4u);
    EXPECT_NE(checked.find("Qxf7#"), std::string::npos);
  }
  doc->SetDirty(false);
}

// A first game after the last one: the match's game window comes up and
// nothing is played. Cancel keeps what was chosen.
TEST(EngineMatch, NoGamesToPlayAndCancelKeepsTheChoices) {
  EngineSession s;
  s.session.app->DoCommand(kCmdEngineMatch);
  ASSERT_TRUE(gHostMatch);
  Choose(3, "fake%");
  SetField(6, "1. d4");
  SetField(8, "2");
  SetField(10, "3");
  gHostMatch->DoCommand(100);
  CGameDoc* doc = gHostMatch->itsGameDoc;
  ASSERT_TRUE(doc);
  EXPECT_EQ(doc->searchKind, 0);
  EXPECT_EQ(doc->itsGame->lineEnd, 0);
  SetField(8, "250");
  gHostMatch->DoCommand(101);
  EXPECT_EQ(gHostMatch, nullptr) << "the dialog closed";
  EXPECT_EQ(P(gDefaultSearchEngName), "fake%");
  EXPECT_EQ(P(gHostMatchGame), "1. d4");
  EXPECT_EQ(GetPref(kPrefMatchFirstGame), 3);
  EXPECT_EQ(GetPref(kPrefMatchLastGame), 100) << "numbers are kept within 1 to 100";
  EXPECT_EQ(doc->itsHostMatch, nullptr);
}

}  // namespace
