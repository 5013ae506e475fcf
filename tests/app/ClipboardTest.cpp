// The game window's clipboard on the real application on the headless
// host: copies of the game, the position and a diagram, pastes that merge
// games, text from other programs, and clipboards that lie about their
// games.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "GameSession.h"
#include "TestSupport.h"
#include "app/CChessText.h"
#include "app/CGameDoc.h"
#include "app/CGameWindow.h"
#include "app/GameCommands.h"
#include "app/GamePrefs.h"
#include "app/Prefs.h"
#include "chess/CChessObj.h"
#include "chess/Diagram.h"
#include "chess/ParseSetup.h"
#include "database/ClipboardGames.h"
#include "foundation/Failure.h"
#include "framework/CBureaucrat.h"
#include "framework/CClipboard.h"
#include "framework/Commands.h"
#include "toolbox/memory/MacMemory.h"
#include "toolbox/quickdraw/Pictures.h"

namespace {

constexpr char kGame[] = "[White \"Reti\"]\n[Black \"Bogoljubov\"]\n\n1. Nf3 d5 2. c4 e6 3. g3 Nf6 *\n";

std::string Flavor(ResType type) {
  Handle h = nullptr;
  if (!gClipboard->GetData(type, &h)) return "<none>";
  std::string bytes(*h, size_t(GetHandleSize(h)));
  DisposeHandle(h);
  return bytes;
}

void PutFlavor(ResType type, const std::string& bytes) {
  Handle h = NewHandle(Size(bytes.size()));
  std::memcpy(*h, bytes.data(), bytes.size());
  gClipboard->PutData(type, h);
  DisposeHandle(h);
}

Handle HandleOf(const std::string& bytes) {
  Handle h = NewHandle(Size(bytes.size()));
  std::memcpy(*h, bytes.data(), bytes.size());
  return h;
}

// The main line of a game as coordinates of its moves' squares.
std::vector<Move> MainLine(CChessObj* game) {
  game->SetGameState(nullptr);
  std::vector<Move> moves;
  for (int16_t p = game->firstPly; p < game->lineEnd; ++p) moves.push_back(game->LineMoveAt(p));
  return moves;
}

// A game read back from text by our own reader.
struct ReadBack {
  CChessObj* game = new CChessObj;
  explicit ReadBack(const std::string& text) {
    Handle h = HandleOf(text);
    game->ParseGame(h, 2);
    DisposeHandle(h);
  }
  ~ReadBack() { game->Dispose(); }
};

class ClipboardTest : public testing::Test {
 protected:
  GameSession g;

  CGameDoc* OpenText(const std::string& text, const char* name = "game.pgn") {
    const std::string path = g.home.root + "/" + name;
    std::ofstream(path, std::ios::binary) << "[Event \"Test\"]\n" << text;  // one game: a game document
    return g.OpenGameFile(path);
  }
  // The command as the user's menu choice sends it: to the front window's
  // gopher, up the chain.
  void Command(int32_t command) {
    gGopher->DoCommand(command);
    g.session.RunSteps();
  }
};

TEST_F(ClipboardTest, ACopiedGameIsTextWithOneWordAndPastesAsVariations) {
  struct Case {
    int16_t asPGN;
    const char* word;
    bool tags;
  };
  for (const Case& c : {Case{1, "\x50\0\0\0", true}, Case{0, "\x40\0\0\0", false}}) {
    SCOPED_TRACE(c.asPGN);
    SetPref(kPrefSaveAsPGN, c.asPGN);
    CGameDoc* from = OpenText(kGame);
    ASSERT_NE(from, nullptr);
    std::strcpy(from->itsGame->info.white, "R\x8Eti");  // Mac Roman e acute
    Command(cmdCopyGame);
    EXPECT_EQ(Flavor('OFSD'), std::string(c.word, 4)) << "big-endian";
    EXPECT_EQ(Flavor('GAME'), "<none>");
    const std::string text = Flavor('TEXT');
    EXPECT_EQ(text.find("[White \"R\x8Eti\"]") != std::string::npos, c.tags) << text;
    EXPECT_NE(text.find("R\x8Eti"), std::string::npos);
    const std::string desktop = g.session.host.ClipboardText();
    EXPECT_NE(desktop.find("R\xC3\xA9ti"), std::string::npos) << "UTF-8 for other programs";
    EXPECT_EQ(desktop.find('\r'), std::string::npos);

    // Into a new game: the same game. Into another game: its moves become
    // a variation there.
    const std::vector<Move> copied = MainLine(from->itsGame);
    CGameDoc* fresh = g.NewGame();
    Command(cmdPaste);
    EXPECT_EQ(MainLine(fresh->itsGame), copied);
    EXPECT_TRUE(fresh->dirty);
    CGameDoc* other = OpenText("1. e4 e5 *\n", "other.pgn");
    Command(cmdPaste);
    CChessObj* game = other->itsGame;
    game->GotoPly(0);
    EXPECT_EQ(game->GetVar(0), CoordinateMove(game, "e2e4")) << "the game's own line stays the main one";
    EXPECT_EQ(game->GetVar(1), CoordinateMove(game, "g1f3"));
    for (CGameDoc* doc : {fresh, other, from}) {
      doc->SetDirty(false);
      doc->Close(false);
    }
  }
}

TEST_F(ClipboardTest, ThePositionIsCopiedAsAGameOrAsSetUpText) {
  CGameDoc* doc = OpenText("[White \"W\"]\n[Black \"B\"]\n\n1. e4 e5 2. Nf3 Nc6 *\n");
  ASSERT_NE(doc, nullptr);
  CChessObj* game = doc->itsGame;
  SetPref(kPrefSaveAsPGN, 1);

  // At the standard start: the standard start and no moves.
  doc->GotoPly(0);
  Command(cmdCopyPositionGame);
  EXPECT_EQ(Flavor('OFSD'), std::string("\x50\0\0\0", 4));
  {
    ReadBack copy(Flavor('TEXT'));
    EXPECT_TRUE(copy.game->standardStart);
    EXPECT_EQ(copy.game->lineEnd, copy.game->firstPly);
    EXPECT_STREQ(copy.game->info.white, "W");
  }
  // Later: the current position is the start, with its move number.
  doc->GotoPly(3);
  Board board;
  game->GetBoard(&board);
  Command(cmdCopyPositionGame);
  {
    const std::string text = Flavor('TEXT');
    ReadBack copy(text);
    EXPECT_FALSE(copy.game->standardStart);
    EXPECT_EQ(copy.game->lineEnd, copy.game->firstPly) << text;
    Board start;
    copy.game->GetBoard(&start);
    EXPECT_EQ(std::memcmp(&start, &board, sizeof board), 0) << text;
    EXPECT_STREQ(copy.game->info.black, "B");
    EXPECT_NE(text.find(" b KQkq - 1 2\"]"), std::string::npos) << text;
  }

  // Set-up text: FEN by the PGN setting, else the slash form; both read
  // back into the same position.
  Command(cmdCopySetupText);
  EXPECT_EQ(Flavor('TEXT'), "rnbqkbnr/pppp1ppp/8/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R b KQkq - 1 2");
  EXPECT_EQ(Flavor('OFSD'), "<none>");
  SetPref(kPrefSaveAsPGN, 0);
  Command(cmdCopySetupText);
  const std::string slash = Flavor('TEXT');
  EXPECT_NE(slash.find('/'), std::string::npos);
  Board read;
  int32_t pos = 0;
  ASSERT_TRUE(ParseSetup(slash.data(), int32_t(slash.size()), &pos, &read)) << slash;
  EXPECT_EQ(std::memcmp(read.square, board.square, sizeof board.square), 0) << slash;
  EXPECT_EQ(read.side, board.side);
}

TEST_F(ClipboardTest, ADiagramIsCopiedAsASquarePictureOrAsStyledText) {
  CGameDoc* doc = OpenText(kGame);
  ASSERT_NE(doc, nullptr);
  doc->GotoPly(2);
  Board board;
  doc->itsGame->GetBoard(&board);
  std::string diagram;
  FormatDiagram(&diagram, &board, 0);

  Command(cmdCopyDiagramText);
  EXPECT_EQ(Flavor('TEXT'), diagram);
  EXPECT_NE(Flavor('styl'), "<none>");
  EXPECT_EQ(Flavor('PICT'), "<none>");

  Command(cmdCopyDiagramPicture);
  Handle picture = nullptr;
  ASSERT_TRUE(gClipboard->GetData('PICT', &picture));
  Rect frame;
  QDGetPictureBounds(picture, &frame);
  EXPECT_EQ(frame.top, 0);
  EXPECT_EQ(frame.left, 0);
  EXPECT_GT(frame.bottom, 100) << "ten lines at 18 points";
  EXPECT_EQ(frame.right, frame.bottom) << "a square";
  DisposeHandle(picture);
  EXPECT_EQ(Flavor('TEXT'), "<none>");
  const std::string png = g.session.host.ClipboardImage();
  ASSERT_GT(png.size(), 8u) << "a PNG for other programs";
  EXPECT_EQ(png.substr(1, 3), "PNG");
}

// A PGN copied from a web page: CR LF line ends and UTF-8.
TEST_F(ClipboardTest, APGNCopiedInAnotherProgramPastesAsAGame) {
  CGameDoc* doc = g.NewGame();
  ASSERT_NE(doc, nullptr);
  g.session.host.SetClipboardText(
      "[Event \"Open\"]\r\n[White \"R\xC3\xA9ti, Richard\"]\r\n[Black \"Bogoljubow, Efim\"]\r\n"
      "[Result \"1-0\"]\r\n\r\n1. Nf3 d5 2. c4 e6 3. g3 Nf6 4. Bg2 Bd6 {\xE2\x80\x9C" "fine\xE2\x80\x9D} 1-0\r\n");
  Command(cmdSelectAll);
  Command(cmdPaste);
  Command(cmdEditNotation);
  CChessObj* game = doc->itsGame;
  EXPECT_STREQ(game->info.white, "R\x8Eti, Richard");
  EXPECT_EQ(MainLine(game).size(), 8u);
  EXPECT_TRUE(doc->dirty);
  doc->SetDirty(false);
}

// 'OFSD' words from older copies of the program, in the other byte order,
// are read; words that point outside 'GAME', go backwards or name no known
// type are refused as a whole.
TEST(ClipboardGamesTest, WordsAreCheckedAgainstTheData) {
  struct Case {
    const char* what;
    std::string words;
    Size gameSize;
    std::vector<ClipboardGame> games;  // empty: refused
  };
  const std::string be0("\x50\0\0\0", 4), be10("\x40\0\0\x0A", 4), le0("\0\0\0\x50", 4), le10("\x0A\0\0\x40", 4);
  const Case cases[] = {
      {"big-endian", be0 + be10, 30, {{5, 0, 10}, {4, 10, 30}}},
      {"little-endian", le0 + le10, 30, {{5, 0, 10}, {4, 10, 30}}},
      {"none", "", 30, {}},
      {"past the data", be0 + be10, 8, {}},
      {"backwards", be0 + std::string("\x40\0\0\x0A", 4) + std::string("\x40\0\0\x05", 4), 30, {}},
      {"first not at 0", std::string("\x50\0\0\x04", 4), 30, {}},
      {"unknown type", be0 + std::string("\x70\0\0\x0A", 4), 30, {}},
      {"type 0", std::string("\0\0\0\0", 4), 30, {}},
      {"part of a word", be0 + "\x40", 30, {}},
      {"offset past 28 bits", be0 + std::string("\x4F\xFF\xFF\xFF", 4), 30, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Handle words = HandleOf(c.words);
    int16_t failure = 0;
    std::vector<ClipboardGame> games;
    TRY { games = ClipboardGames(words, c.gameSize); }
    CATCH(code) { failure = code; }
    ENDTRY
    DisposeHandle(words);
    const bool refused = c.games.empty() && !c.words.empty();
    EXPECT_EQ(failure, refused ? kFailBadClipboard : 0);
    ASSERT_EQ(games.size(), c.games.size());
    for (size_t k = 0; k < games.size(); ++k) {
      EXPECT_EQ(games[k].type, c.games[k].type);
      EXPECT_EQ(games[k].start, c.games[k].start);
      EXPECT_EQ(games[k].end, c.games[k].end);
    }
  }
}

TEST_F(ClipboardTest, AHostileClipboardIsAnErrorAndChangesNothing) {
  CGameDoc* doc = OpenText(kGame);
  ASSERT_NE(doc, nullptr);
  const std::vector<Move> before = MainLine(doc->itsGame);
  const std::string game = "1. e4 e5 *\r";
  gClipboard->EmptyScrap();
  PutFlavor('TEXT', game);
  PutFlavor('GAME', game);
  PutFlavor('OFSD', std::string("\x40\0\0\0", 4) + std::string("\x40\x10\0\0", 4));
  // As the event loop does: the failure is reported in an alert.
  int16_t failure = 0;
  TRY { gGopher->DoCommand(cmdPaste); }
  CATCH(code) {
    failure = code;
    FailureError();
  }
  ENDTRY
  EXPECT_EQ(failure, kFailBadClipboard);
  ASSERT_EQ(ScriptedAlerts::log.size(), 1u);
  EXPECT_NE(ScriptedAlerts::log[0].text.find("clipboard are damaged"), std::string::npos)
      << ScriptedAlerts::log[0].text;
  ScriptedAlerts::Reset();
  EXPECT_EQ(MainLine(doc->itsGame), before);
  EXPECT_FALSE(doc->dirty);

  // The same game described in the other byte order merges.
  gClipboard->EmptyScrap();
  PutFlavor('TEXT', game);
  PutFlavor('GAME', game);
  PutFlavor('OFSD', std::string("\0\0\0\x40", 4));
  g.Key(9, 'v', 1, cmdKey);
  EXPECT_TRUE(ScriptedAlerts::log.empty());
  doc->itsGame->GotoPly(0);
  EXPECT_EQ(doc->itsGame->GetVar(1), CoordinateMove(doc->itsGame, "e2e4"));
  doc->SetDirty(false);
}

}  // namespace
