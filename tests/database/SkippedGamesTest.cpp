// Copies pass over the games that they cannot read or that the receiving
// format cannot hold: the other games are copied, and those passed over are
// counted, named in the log and reported at the end of the copy.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FormatTestSupport.h"
#include "TextDatabaseSupport.h"
#include "UnstorableGames.h"
#include "VyxTestSupport.h"
#include "database/CDatabase.h"
#include "database/SaveHooks.h"
#include "database/formats/CChessBase.h"
#include "database/formats/CNicBase.h"
#include "tools/pgn/PgnGames.h"

namespace {

// The fixture owns no database: `saved` is only a pointer that the Save As hook fills in, so each
// test closes both the source and the copy itself.
class SkippedGames : public TextDatabaseTest {
 protected:
  AppResources resources;  // the temporary name of a compacted database
  std::vector<std::string> alerts;  // "alert message ^0"
  CDatabase* saved = nullptr;       // the database a Save As made

  void SetUp() override {
    TextDatabaseTest::SetUp();
    RegisterChessBase();
    RegisterNicBase();
    // Each alert becomes one string, so comparing the vector checks the number and order of alerts
    // as well as their contents.
    gDatabaseHooks.alert = [this](int16_t alert, int32_t message, int32_t count) {
      alerts.push_back(std::to_string(alert) + " " + std::to_string(message) + " " + std::to_string(count));
    };
  }
  void TearDown() override {
    // The hook set by SaveAsMakes captures this fixture, so it must be gone before the fixture is
    // destroyed.
    gDatabaseSaveHooks = DatabaseSaveHooks{};
    TextDatabaseTest::TearDown();
  }
  // Save As makes its database of the type given.
  void SaveAsMakes(OSType type) {
    // Stands in for opening the target of a Save As: it makes a database of the type under test
    // and keeps the pointer in `saved`, since DoSaveAs gives the test only a success value. The
    // spec is copied because OpenFile takes a pointer that is not const.
    gDatabaseSaveHooks.openDatabase = [this, type](const FSSpec& spec, bool* wasOpen) {
      *wasOpen = false;
      saved = NewDatabaseObject(type, owner);
      FSSpec at = spec;
      saved->OpenFile(&at);
      return saved;
    };
  }
  static std::vector<std::string> Whites(CDatabase* db) {
    std::vector<std::string> whites;
    for (int32_t n = 0; n < db->gameIndex->nGames; ++n) {
      GameInfo h;
      db->gameIndex->GetIndexInfo(n, h, false);
      whites.push_back(h.white);
    }
    return whites;
  }
  // SplitPgnGames gives views into `file`, so the game is copied to a string of its own before
  // `file` goes away.
  static std::string FirstGameOf(const char* fixture) {
    const std::string file = ReadFileBytes(FixturePath(fixture));
    return std::string(SplitPgnGames(file)[0]) + "\n";
  }
};

TEST_F(SkippedGames, SaveAsPassesOverGamesTheFormatCannotHold) {
  const struct {
    OSType type;
    const char* name;
    std::string game;
    const char* why;
  } cases[] = {
      {'.VYX', "own", GameTooLongForTheOwnFormat(), "Game 1: record too long"},
      {'.G30', "games.g30", FirstGameOf("puzzles.pgn"), "Game 1: set-up position not stored"},
      {'.CBF', "games.cbf", FirstGameOf("textdb/chess960.pgn"), "Game 1: a Chess960 game is not stored"},
  };
  const std::string file = ReadFileBytes(FixturePath("engine-games.pgn"));
  const std::vector<std::string_view> games = SplitPgnGames(file);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The game that cannot be stored stands between two that can. Games are numbered from 0, hence
    // "Game 1" in the log, and the copy must hold the names of games 0 and 2.
    WriteFileBytes(dir.Path("source.pgn"), std::string(games[0]) + "\n" + c.game + "\n" + std::string(games[1]));
    CDatabase* db = Open('.PGN', "source.pgn");
    ASSERT_EQ(db->gameIndex->nGames, 3);
    const std::vector<std::string> whites = Whites(db);
    SaveAsMakes(c.type);
    // The cases share one fixture, so alerts of the case before would otherwise be compared again.
    alerts.clear();
    ConsoleCapture console;
    FSSpec spec = dir.Spec(c.name);
    ASSERT_TRUE(db->DoSaveAs(&spec));
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(Whites(saved), (std::vector<std::string>{whites[0], whites[2]}));
    EXPECT_NE(console.Text().find(c.why), std::string::npos) << console.Text();
    EXPECT_NE(console.Text().find("Game 1: not copied\n"), std::string::npos) << console.Text();
    EXPECT_EQ(alerts, (std::vector<std::string>{"160 40123 1"}));
    EXPECT_TRUE(saved->Close(false));
    EXPECT_TRUE(db->Close(false));
  }
}

// A record of an old ChessBase database whose check byte does not hold.
TEST_F(SkippedGames, CompactionPassesOverADamagedRecord) {
  for (const char* name : {"damaged-record.cbf", "._damaged-record.cbf", "damaged-record.cbi"})
    WriteFileBytes(dir.Path(name), ReadFileBytes(FixturePath((std::string("cb/") + name).c_str())));
  CDatabase* db = Open('.CBF', "damaged-record.cbf");
  EXPECT_EQ(Rebuilds(), 0);
  const std::vector<std::string> whites = Whites(db);
  ASSERT_EQ(whites.size(), 5u);
  // Game 0 is deleted and game 2 is damaged, which leaves 1, 3 and 4 of the five. The alert below
  // still counts 1: a deleted game is left out without being reported as passed over. The log
  // names the damaged game by its number before compaction.
  db->gameIndex->DeleteGame(0);
  ConsoleCapture console;
  db->CompactDatabase();
  EXPECT_EQ(Whites(db), (std::vector<std::string>{whites[1], whites[3], whites[4]}));
  EXPECT_NE(console.Text().find("Game 2: checksum error\n"), std::string::npos) << console.Text();
  EXPECT_NE(console.Text().find("Game 2: not copied\n"), std::string::npos) << console.Text();
  EXPECT_EQ(alerts, (std::vector<std::string>{"160 40123 1"}));
  EXPECT_TRUE(db->Close(false));
}

}  // namespace
