// A database of the old ChessBase format: made, filled through PutGameObj,
// closed, reopened, rebuilt and read back, with its offsets file beside it.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "CBTestSupport.h"
#include "TextDatabaseSupport.h"
#include "ParserTestSupport.h"
#include "TestSupport.h"
#include "database/CDatabase.h"
#include "database/formats/CChessBase.h"
#include "framework/CDirectorOwner.h"
#include "toolbox/memory/Endian.h"
#include "tools/pgn/PgnGames.h"

namespace {

// Takes databases of this format through filling, closing, reopening and rebuilding on real files
// in the test's folder, and compares what comes back with what went in. Dumps reads the games back
// by number as text. Offsets reads the offsets file from disk while OffsetsOf works out the same
// list from the live index, so the two can be set against each other. Tests that edit a stored
// file close the database first and open it again afterwards.
class CBBase : public FormatDatabaseTest {
 protected:

  CDatabase* Open() { return FormatDatabaseTest::Open('.CBF', "Games.cbf"); }

  // The first `count` games of a fixture file added; the number refused.

  static std::vector<std::string> Dumps(CDatabase* db) {
    std::vector<std::string> dumps;
    for (int32_t n = 0; n < db->gameIndex->nGames; ++n) {
      CChessObj* game = new CChessObj;
      db->GetGameObj(n, game);
      dumps.push_back(std::string(game->info.white) + "-" + game->info.black + ": " + Dump(game));
      game->Dispose();
    }
    return dumps;
  }

  // The offsets file's elements.
  std::vector<uint32_t> Offsets() {
    const std::string bytes = ReadFileBytes(dir.Path("Games.cbi"));
    std::vector<uint32_t> elements;
    // Elements are four bytes, high byte first; the bound leaves out a trailing piece shorter than
    // that.
    for (size_t i = 0; i + 4 <= bytes.size(); i += 4) elements.push_back(GetBE32(bytes.data() + i));
    return elements;
  }

  // The offsets file as the index's offsets give it.
  static std::vector<uint32_t> OffsetsOf(CDatabase* db) {
    const int32_t n = db->gameIndex->nGames;
    // For two records of 20 and 15 bytes the list is 3, 2, 23, 39: the count plus one, 0 + 0 + 2,
    // 20 + 1 + 2, and 35 + 2 + 2 for the end.
    std::vector<uint32_t> elements = {uint32_t(n + 1)};
    for (int32_t k = 0; k < n; ++k) {
      int32_t offset, length;
      db->gameIndex->GetOffset(k, &offset, &length);
      elements.push_back(uint32_t(offset + k + 2));
    }
    // The end follows the rule of the games with k = n and the data size as the offset, so it is
    // where the next game added would start.
    elements.push_back(uint32_t(db->gameIndex->dataSize + n + 2));
    return elements;
  }
};

TEST_F(CBBase, MadeFromItsTypeCode) {
  CDatabase* db = NewDatabaseObject('.CBF', owner);
  ASSERT_NE(db, nullptr);
  EXPECT_TRUE(member(db, CChessBase));
  EXPECT_EQ(db->formatNo, 2);
  EXPECT_EQ(db->gameDataType, 2);
  EXPECT_EQ(db->macFileType, OSType('BOOK'));
  EXPECT_STREQ(db->dataSuffix, ".cbf");
  EXPECT_EQ(db->offsetsKind, OSType('.CBI'));
  EXPECT_STREQ(db->offsetsSuffix, ".cbi");
  EXPECT_EQ(db->avgGameSize, 100);
  EXPECT_TRUE(db->hasOffsetsFile);
  db->Dispose();
}

TEST_F(CBBase, HandBuiltFilesReadAndTheirOffsets) {
  // Two records with our check byte (0x5A plus the sum of bytes 0-12).
  auto checked = [](Bytes r) {
    unsigned sum = 0x5A;
    for (int i = 0; i < 13; ++i) sum += r[size_t(i)];
    // The sum is kept modulo 256. For the first record it is 90 + 85 + 1 + 4 + 3 + 4 + 2 = 189:
    // the year, the result, the moves length plus one, the two text lengths and the move count.
    r[13] = uint8_t(sum);
    return r;
  };
  const Bytes first = checked(CBRecordBytes({.year = 85, .result = 1, .moveCount = 2}, "A-B", "Club", {11, 11, 24}));
  const Bytes second = checked(CBRecordBytes({.result = 0}, "C-D", "", {9}));
  const Bytes data = Join({first, second});
  WriteFileBytes(dir.Path("Games.cbf"), std::string(data.begin(), data.end()));
  CDatabase* db = Open();
  ASSERT_EQ(db->gameIndex->nGames, 2);
  EXPECT_EQ(Dumps(db), (std::vector<std::string>{"A-B: e4 e5 Nf3/3", "C-D: d4/2"}));
  // The rebuild wrote the offsets file: count + 1, offset + k + 1 per
  // game k, the end of the last game.
  const uint32_t a = uint32_t(first.size()), b = uint32_t(second.size());
  EXPECT_EQ(Offsets(), (std::vector<uint32_t>{3, 2, a + 3, a + b + 4}));
  // A game appended extends it.
  CChessObj* game = new CChessObj;
  ParseText(game, "1. c4 *\n");
  ASSERT_EQ(db->PutGameObj(game, true), 2);
  game->Dispose();
  EXPECT_EQ(Offsets(), OffsetsOf(db));
  EXPECT_EQ(Offsets().size(), 5u);
  EXPECT_TRUE(db->Close(false));
}

TEST_F(CBBase, RemovedWithItsOffsetsFile) {
  CDatabase* db = Open();
  Fill(db, "engine-games.pgn", 2);
  // Without this check the test would also pass if no offsets file had ever been written.
  ASSERT_TRUE(PathExists(dir.Path("Games.cbi")));
  db->Remove();
  EXPECT_FALSE(PathExists(dir.Path("Games.cbi")));
  EXPECT_FALSE(PathExists(dir.Path("Games.cbf")));
}

TEST_F(CBBase, FilledReopenedAndRebuiltGamesReadBack) {
  CDatabase* db = Open();
  ASSERT_EQ(db->gameIndex->indexState, kIndexReady);
  EXPECT_EQ(Fill(db, "engine-games.pgn", 30), 0);
  const int32_t stored = db->gameIndex->nGames;
  ASSERT_EQ(stored, 30);
  const std::vector<std::string> written = Dumps(db);
  const int32_t dataSize = db->gameIndex->dataSize;
  // The records fill the file completely: no file header and no trailing bytes beyond what the
  // index counts.
  EXPECT_EQ(int32_t(ReadFileBytes(dir.Path("Games.cbf")).size()), dataSize);
  const std::vector<uint32_t> offsets = OffsetsOf(db);
  EXPECT_EQ(Offsets(), offsets);
  EXPECT_TRUE(db->Close(false));

  db = Open();
  EXPECT_EQ(Rebuilds(), 0);
  ASSERT_EQ(db->gameIndex->nGames, stored);
  EXPECT_EQ(Dumps(db), written);

  // A rebuild of undamaged data has to give the same games in the same order, and the same sizes
  // and offsets, as the index kept while adding.
  db->gameIndex->DoRebuildIndex();
  EXPECT_EQ(Rebuilds(), 1);
  ASSERT_EQ(db->gameIndex->nGames, stored);
  EXPECT_EQ(db->gameIndex->dataSize, dataSize);
  EXPECT_EQ(Dumps(db), written);
  EXPECT_EQ(Offsets(), offsets);
  EXPECT_TRUE(db->Close(false));
}

// An index sidecar cut short anywhere is rebuilt; the data file stays as
// it was and the games read back.
TEST_F(CBBase, TruncatedIndexSidecarIsRebuilt) {
  CDatabase* db = Open();
  Fill(db, "engine-games.pgn", 5);
  const std::vector<std::string> written = Dumps(db);
  const std::vector<uint32_t> offsets = OffsetsOf(db);
  EXPECT_TRUE(db->Close(false));
  const std::string data = ReadFileBytes(dir.Path("Games.cbf"));
  const std::string sidecar = ReadFileBytes(dir.Path("._Games.cbf"));
  ASSERT_GT(sidecar.size(), 200u);
  int rebuilds = Rebuilds();
  // Each cut starts from the saved copy of the full sidecar, since every round leaves a newly
  // written one on disk.
  for (size_t length : {size_t(0), size_t(30), size_t(100), sidecar.size() / 2, sidecar.size() - 1}) {
    WriteFileBytes(dir.Path("._Games.cbf"), sidecar.substr(0, length));
    const int16_t code = CaughtCode([&] { db = Open(); });
    // Has to stop the test here: after a failed open, db would still point to the database closed
    // before.
    ASSERT_EQ(code, 0) << length;
    EXPECT_EQ(Rebuilds(), ++rebuilds) << length;
    EXPECT_EQ(Dumps(db), written) << length;
    EXPECT_TRUE(db->Close(false));
    EXPECT_EQ(ReadFileBytes(dir.Path("Games.cbf")), data) << length;
    EXPECT_EQ(Offsets(), offsets) << length;
    db = Open();  // the rebuilt index was saved
    EXPECT_EQ(Rebuilds(), rebuilds) << length;
    EXPECT_TRUE(db->Close(false));
  }
}

TEST_F(CBBase, RebuildKeepsEarlierOffsets) {
  CDatabase* db = Open();
  Fill(db, "engine-games.pgn", 8);
  const std::vector<std::string> written = Dumps(db);
  int32_t offset, length;
  db->gameIndex->GetOffset(4, &offset, &length);
  EXPECT_TRUE(db->Close(false));

  std::string data = ReadFileBytes(dir.Path("Games.cbf"));
  // Bytes 2 and 3 hold the moves length plus one, so with 0 the record can no longer tell where it
  // ends. Games 5 to 7 must be found all the same.
  data[size_t(offset) + 2] = data[size_t(offset) + 3] = 0;  // game 4 has no moves field
  WriteFileBytes(dir.Path("Games.cbf"), data);
  db = Open();
  ConsoleCapture console;
  db->gameIndex->DoRebuildIndex();
  ASSERT_EQ(db->gameIndex->nGames, int32_t(written.size()) - 1);
  std::vector<std::string> expected = written;
  expected.erase(expected.begin() + 4);
  EXPECT_EQ(Dumps(db), expected);
  // Checked against the new index because the games behind the lost one move down a number, which
  // enters into their elements.
  EXPECT_EQ(Offsets(), OffsetsOf(db));
  EXPECT_TRUE(db->Close(false));
}

TEST_F(CBBase, DamagedRecordsFailAloneWithCode13) {
  CDatabase* db = Open();
  Fill(db, "engine-games.pgn", 3);
  int32_t offset, length;
  db->gameIndex->GetOffset(1, &offset, &length);
  EXPECT_TRUE(db->Close(false));
  std::string data = ReadFileBytes(dir.Path("Games.cbf"));
  // Flipping this bit changes the sum by 16, for example year 85 to 69, which cannot come out the
  // same modulo 256.
  data[size_t(offset)] = char(data[size_t(offset)] ^ 0x10);  // the year: the check byte no longer holds
  WriteFileBytes(dir.Path("Games.cbf"), data);

  db = Open();
  ConsoleCapture console;
  CChessObj* game = new CChessObj;
  EXPECT_EQ(CaughtCode([&] { db->GetGameObj(1, game); }), 13);
  EXPECT_EQ(console.Text(), "Game 1: checksum error\n");
  db->GetGameObj(0, game);
  db->GetGameObj(2, game);
  EXPECT_FALSE(game->info.flags & kInfoParseError);
  // An offset past the data, as from a damaged index.
  db->gameIndex->dataSize = offset;
  console.Text().clear();
  EXPECT_EQ(CaughtCode([&] { db->GetGameObj(2, game); }), 13);
  EXPECT_EQ(console.Text().rfind("Game 2: corrupted", 0), 0u) << console.Text();
  game->Dispose();
  EXPECT_TRUE(db->Close(false));
}

}  // namespace
