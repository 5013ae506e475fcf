// A database of the own format: made, filled through PutGameObj, closed,
// reopened, its index rebuilt from the data file, its games read back.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "DatabaseTestSupport.h"
#include "ParserTestSupport.h"
#include "TestSupport.h"
#include "VyxTestSupport.h"
#include "database/CDatabase.h"
#include "database/formats/CVyxBase.h"
#include "framework/CDirectorOwner.h"
#include "toolbox/files/PosixIO.h"
#include "tools/pgn/PgnGames.h"

namespace {

// Upper bound on the games taken from the fixture file; the fill test expects exactly this many to
// be either stored or refused, so the file must hold at least 40.
constexpr int kGames = 40;

// Gives each test its own temporary folder and owner. A test gets a database from Open, adds games
// with Fill, and compares snapshots from Entries (the index) and Dumps (the games read back),
// taken before and after closing, damaging or rebuilding. Each test ends its database itself,
// before TearDown disposes of the owner.
class VyxBase : public HookedTest {
 protected:
  TempFolder dir;
  CDirectorOwner* owner = nullptr;

  void SetUp() override {
    HookedTest::SetUp();
    owner = new CDirectorOwner;
    owner->IDirectorOwner(nullptr);
  }
  // The first `count` games of a fixture file, as PGN.
  static std::vector<std::string> Texts(const char* name, size_t count) {
    // The loop below gets its pieces as string views, so this string has to stay alive until each
    // piece is copied into texts. A file with fewer games than asked for gives a shorter list and
    // no error.
    const std::string file = PgnFileAsMacRoman(ReadFileBytes(FixturePath(name)));
    std::vector<std::string> texts;
    for (std::string_view text : SplitPgnGames(file)) {
      if (texts.size() == count) break;
      texts.emplace_back(text);
    }
    return texts;
  }
  void TearDown() override {
    owner->Dispose();
    HookedTest::TearDown();
  }

  // Serves for both making and reopening: the name leads to the same file in the test's folder, so
  // a second call after Close finds what the first one left. The index is loaded only once the
  // file is open.
  CDatabase* Open(const char* name = "Games") {
    CDatabase* db = NewDatabaseObject('.VYX', owner);
    FSSpec spec = dir.Spec(name);
    db->OpenFile(&spec);
    db->gameIndex->LoadIndex();
    return db;
  }

  // Adds the games the format can hold; returns how many it refused.
  static int Fill(CDatabase* db, const std::vector<std::string>& texts) {
    int refused = 0;
    CChessObj* game = new CChessObj;
    for (const std::string& text : texts) {
      ParseText(game, text);
      // A negative number means the game was refused and not added; otherwise it is the new game's
      // number, counted from 0.
      const int32_t n = db->PutGameObj(game, true);
      if (n < 0) ++refused;
    }
    game->Dispose();
    return refused;
  }

  // The index entries of the database as lines of their header fields. The
  // record stores no ECO of the game's header unless the preferences choose
  // it, so its difference from the classified one (flag 0x400) is left out.
  static std::vector<std::string> Entries(CDatabase* db) {
    std::vector<std::string> lines;
    for (int32_t n = 0; n < db->gameIndex->nGames; ++n) {
      // Zeroed for each entry, so a field left unset prints the same in both lists being compared.
      GameInfo h{};
      db->gameIndex->GetIndexInfo(n, h, false);
      char line[512];
      std::snprintf(line, sizeof line, "%s|%s|%s|%d.%d.%d|%d|%d/%d|%d|%d|%d|%x|%x", h.white, h.black, h.event,
                    h.year, h.month, h.day, h.round, h.whiteElo, h.blackElo, h.result, h.resultPly, h.eco,
                    h.flags & ~kInfoEcoDiffers, h.hash76);
      lines.push_back(line);
    }
    return lines;
  }

  // The games of the database, dumped, in order.
  static std::vector<std::string> Dumps(CDatabase* db) {
    std::vector<std::string> dumps;
    for (int32_t n = 0; n < db->gameIndex->nGames; ++n) {
      // A fresh object for each game, so that nothing left from the one before can show up in the
      // dump.
      CChessObj* game = new CChessObj;
      db->GetGameObj(n, game);
      dumps.push_back(std::string(game->info.white) + ": " + Dump(game));
      game->Dispose();
    }
    return dumps;
  }
};

TEST_F(VyxBase, MadeFromItsTypeCode) {
  CDatabase* db = NewDatabaseObject('.VYX', owner);
  ASSERT_NE(db, nullptr);
  EXPECT_TRUE(member(db, CVyxBase));
  EXPECT_EQ(db->formatNo, 1);
  EXPECT_EQ(db->gameDataType, 1);
  EXPECT_EQ(db->macFileType, OSType('BOOK'));
  EXPECT_STREQ(db->dataSuffix, "");
  EXPECT_EQ(db->offsetsKind, OSType('OFST'));
  EXPECT_EQ(db->avgGameSize, 100);
  EXPECT_FALSE(db->hasOffsetsFile);
  db->Dispose();
}

TEST_F(VyxBase, FilledReopenedAndRebuiltGamesReadBack) {
  CDatabase* db = Open();
  ASSERT_EQ(db->gameIndex->indexState, kIndexReady);
  const int refused = Fill(db, Texts("engine-games-commented.pgn", kGames));
  EXPECT_LE(refused, 10);  // the longest commented engine games
  const int32_t stored = db->gameIndex->nGames;
  ASSERT_EQ(stored, kGames - refused);
  // Copies taken while the database is open; they are the reference for both the reopened and the
  // rebuilt index.
  const std::vector<std::string> written = Dumps(db);
  const std::vector<std::string> entries = Entries(db);
  const int32_t dataSize = db->gameIndex->dataSize;
  // The file is measured before Close, so the appended records must already have reached the disk
  // by then.
  EXPECT_EQ(int32_t(ReadFileBytes(dir.Path("Games")).size()), dataSize);
  const std::vector<int32_t> results(db->gameIndex->resultCounts, db->gameIndex->resultCounts + 4);
  // Each stored game falls under exactly one of the four result counters.
  EXPECT_EQ(results[0] + results[1] + results[2] + results[3], stored);
  EXPECT_TRUE(db->Close(false));

  db = Open();
  // Reopening has to work from the saved index; a silent rebuild here would hide an index that was
  // badly written.
  EXPECT_EQ(Rebuilds(), 0);
  ASSERT_EQ(db->gameIndex->nGames, stored);
  EXPECT_EQ(Dumps(db), written);

  db->gameIndex->DoRebuildIndex();
  EXPECT_EQ(Rebuilds(), 1);
  ASSERT_EQ(db->gameIndex->nGames, stored);
  EXPECT_EQ(db->gameIndex->dataSize, dataSize);
  EXPECT_EQ(Dumps(db), written);
  EXPECT_EQ(std::vector<int32_t>(db->gameIndex->resultCounts, db->gameIndex->resultCounts + 4), results);
  // After the rebuild the header fields come from the data file, so equal entries show that the
  // records alone are enough to restore them.
  EXPECT_EQ(Entries(db), entries);
  EXPECT_TRUE(db->Close(false));
}

TEST_F(VyxBase, RebuildPassesOverADamagedRecord) {
  CDatabase* db = Open();
  Fill(db, Texts("engine-games.pgn", 12));
  const std::vector<std::string> written = Dumps(db);
  int32_t offset, length;
  // Games count from 0, so this is the fifth record. Its place must be fetched before Close, as
  // the bytes are then changed in the closed file.
  db->gameIndex->GetOffset(4, &offset, &length);
  EXPECT_TRUE(db->Close(false));

  std::string data = ReadFileBytes(dir.Path("Games"));
  data[size_t(offset)] = data[size_t(offset) + 1] = 0;  // game 4 says it has no length
  WriteFileBytes(dir.Path("Games"), data);
  db = Open();
  ConsoleCapture console;
  db->gameIndex->DoRebuildIndex();
  ASSERT_EQ(db->gameIndex->nGames, int32_t(written.size()) - 1);
  std::vector<std::string> expected = written;
  // The games behind the damaged one move up by one: the former game 5 is now game 4. The rebuild
  // must therefore find the next record without a usable length to lead it there.
  expected.erase(expected.begin() + 4);
  EXPECT_EQ(Dumps(db), expected);
  EXPECT_NE(console.Text().find("Game 4: corrupted length (0)"), std::string::npos) << console.Text();
  EXPECT_TRUE(db->Close(false));
}

TEST_F(VyxBase, DamagedRecordReadsAsADamagedGame) {
  CDatabase* db = Open();
  Fill(db, Texts("engine-games.pgn", 2));
  int32_t offset, length;
  db->gameIndex->GetOffset(0, &offset, &length);
  EXPECT_TRUE(db->Close(false));
  std::string data = ReadFileBytes(dir.Path("Games"));
  // The record fills the bytes from offset to offset + length - 1, so these are its last two; its
  // start and its index entry stay intact.
  data[size_t(offset + length - 1)] = char(0xFF);  // the last move codes are garbage
  data[size_t(offset + length - 2)] = char(0xFF);
  WriteFileBytes(dir.Path("Games"), data);

  ConsoleCapture console;
  db = Open();
  // Opening does not notice the damage, and both games still count; it shows only when game 0 is
  // read, as a flag on the game and not as a raised error.
  ASSERT_EQ(db->gameIndex->nGames, 2);
  CChessObj* game = new CChessObj;
  db->GetGameObj(0, game);
  EXPECT_TRUE(game->info.flags & kInfoParseError);
  EXPECT_NE(console.Text().find("Game 0: "), std::string::npos) << console.Text();
  game->Dispose();
  EXPECT_TRUE(db->Close(false));
}

TEST_F(VyxBase, OffsetPastTheDataFailsWithCode13) {
  CDatabase* db = Open();
  Fill(db, Texts("engine-games.pgn", 2));
  int32_t offset, length;
  db->gameIndex->GetOffset(1, &offset, &length);
  const int32_t dataSize = db->gameIndex->dataSize;
  // Puts the start of game 1 beyond the end: with an offset of 120 the size becomes 119. Only the
  // value in memory changes, so putting it back at the end makes the same game readable again.
  db->gameIndex->dataSize = offset - 1;  // as if the data file had lost its end
  ConsoleCapture console;
  CChessObj* game = new CChessObj;
  EXPECT_EQ(CaughtCode([&] { db->GetGameObj(1, game); }), 13);
  EXPECT_EQ(console.Text(), "Game 1: corrupted length (0)\n");
  EXPECT_EQ(db->gameIndex->lastLength, 1);
  db->gameIndex->dataSize = dataSize;
  db->GetGameObj(1, game);
  EXPECT_FALSE(game->info.flags & kInfoParseError);
  game->Dispose();
  EXPECT_TRUE(db->Close(false));
}

TEST_F(VyxBase, FailedAppendRaisesAndCountsNothing) {
  CDatabase* db = Open();
  Fill(db, Texts("engine-games.pgn", 1));
  const int32_t dataSize = db->gameIndex->dataSize;
  CChessObj* game = new CChessObj;
  db->GetGameObj(0, game);
  Handle record = db->FormatGame(game);
  ASSERT_NE(record, nullptr);
  FILE* stream = db->dataStream;
  FILE* readOnly = std::fopen(dir.Path("Games").c_str(), "rb");
  // The database and its index each hold the stream pointer, so both are switched. Writing to a
  // stream opened for reading fails with EBADF, which forces the error without touching the file.
  db->dataStream = db->gameIndex->dataStream = readOnly;
  EXPECT_EQ(CaughtCode([&] { db->WriteGame(record); }), OSErrFromErrno(EBADF));
  EXPECT_EQ(db->gameIndex->nGames, 1);
  EXPECT_EQ(db->gameIndex->dataSize, dataSize);
  // The original stream goes back before the read-only one is closed, so neither object is left
  // holding a closed stream.
  db->dataStream = db->gameIndex->dataStream = stream;
  std::fclose(readOnly);
  EXPECT_EQ(db->PutGameObj(game, true), 1);
  // The same game is stored twice, so its record takes the same space again: 120 bytes would
  // become 240. A failed append that had moved the size would break this sum.
  EXPECT_EQ(db->gameIndex->dataSize, 2 * dataSize);
  DisposeHandle(record);
  game->Dispose();
  EXPECT_TRUE(db->Close(false));
  EXPECT_EQ(int32_t(ReadFileBytes(dir.Path("Games")).size()), 2 * dataSize);
}

}  // namespace
