// Rebuilding the index of a binary database whose records hold damage: a
// record that reads is listed, damaged or not; none is dropped unnoticed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TextDatabaseSupport.h"
#include "VyxTestSupport.h"
#include "database/CDatabase.h"
#include "database/formats/CChessBase.h"
#include "database/formats/CVyxBase.h"

namespace {

class RebuildDamage : public FormatDatabaseTest {
 protected:
  void SetUp() override {
    FormatDatabaseTest::SetUp();
    RegisterChessBase();
  }
  // Each game's White and whether it is marked damaged.
  static std::vector<std::string> Games(CDatabase* db) {
    std::vector<std::string> games;
    for (int32_t n = 0; n < db->gameIndex->nGames; ++n) {
      GameInfo h;
      db->gameIndex->GetIndexInfo(n, h, false);
      games.push_back(std::string(h.white) + ((h.flags & kInfoParseError) ? " damaged" : ""));
    }
    return games;
  }
};

TEST_F(RebuildDamage, RecordsThatReadAreListed) {
  const struct {
    OSType type;
    const char* fixture;
    const char* name;
    std::vector<std::string> games;
    const char* logged;
  } cases[] = {
      // Game 2's first move is no move: the rebuild lists it, damaged.
      {'.VYX', "vyx/first-move-illegal", "own", {"A", "C damaged", "E"}, "Game 1: move error"},
      {'.CBF', "cb/first-move-illegal.cbf", "games.cbf", {"A", "C damaged", "E"}, "Game 1: move error"},
      // The file ends inside its last record.
      {'.VYX', "vyx/cut-last-record", "cut", {"A", "C", "E damaged"}, "Game 2: record too short"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fixture);
    WriteFileBytes(dir.Path(c.name), ReadFileBytes(FixturePath(c.fixture)));
    ConsoleCapture console;
    CDatabase* db = Open(c.type, c.name);
    EXPECT_EQ(Games(db), c.games);
    EXPECT_NE(console.Text().find(c.logged), std::string::npos) << console.Text();
    EXPECT_TRUE(db->Close(false));
  }
}

}  // namespace
