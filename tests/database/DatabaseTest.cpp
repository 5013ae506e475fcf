/*
 * Takes a database through its life: made from a type code, opened, indexed, filled, closed and
 * opened again, with refused writes and damaged files along the way. Tests open through OpenDB and
 * load the index before they count, add or read games. Failures are staged by setting the probe
 * answer, failing writes or swapping dataStream under an open database. What Close did shows in
 * its answer and in the number of directors the owner still has.
 */
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>

#include "DatabaseFixture.h"
#include "TestSupport.h"
#include "chess/CChessObj.h"
#include "chess/GameDataReaders.h"
#include "database/CDatabase.h"
#include "foundation/CDataFile.h"
#include "foundation/CList.h"

namespace {

TEST_F(Database, MadeFromItsTypeCode) {
  CDatabase* db = NewDatabaseObject('.PGN', owner);
  ASSERT_NE(db, nullptr);
  EXPECT_TRUE(member(db, CDatabase));
  EXPECT_EQ(db->formatNo, 5);
  EXPECT_EQ(db->macFileType, OSType('TEXT'));
  EXPECT_STREQ(db->dataSuffix, ".pgn");
  EXPECT_EQ(db->avgGameSize, 500);
  EXPECT_FALSE(db->hasOffsetsFile);
  db->Dispose();
  // A code with no registered format gives null instead of some default database.
  for (OSType code : {OSType(0x2E), OSType('XXXX'), OSType(' .DB'), OSType(0)}) {
    EXPECT_EQ(NewDatabaseObject(code, owner), nullptr) << std::hex << code;
  }
}

TEST_F(Database, CreatedFilledClosedAndReopened) {
  CDatabase* db = OpenDB("new.pgn");
  EXPECT_TRUE(PathExists(dir.Path("new.pgn")));
  EXPECT_FALSE(db->readOnly);
  db->gameIndex->LoadIndex();
  ASSERT_EQ(db->gameIndex->indexState, kIndexReady);
  EXPECT_EQ(AddGame(db, "Anna", 1), 0);
  EXPECT_EQ(AddGame(db, "Boris", 3), 1);
  EXPECT_EQ(AddGame(db, "Clara", 2), 2);
  EXPECT_EQ(db->GetDBFlags(), 65);
  EXPECT_TRUE(db->Close(false));
  EXPECT_EQ(owner->NumDirectors(), 0);

  db = OpenDB("new.pgn");
  db->gameIndex->LoadIndex();
  // The index saved by the first close serves the reopening, so no start report of a rebuild
  // appears.
  EXPECT_EQ(Rebuilds(), 0);
  ASSERT_EQ(db->gameIndex->nGames, 3);
  GameInfo header;
  // Game numbers count from 0, so 2 is the third game added.
  db->gameIndex->GetIndexInfo(2, header, false);
  EXPECT_STREQ(header.white, "Clara");
  EXPECT_EQ(db->gameIndex->resultCounts[2], 1);
  EXPECT_TRUE(db->Close(false));
}

TEST_F(Database, WriteAccessRefusedOpensReadOnly) {
  WriteFileBytes(dir.Path("locked.pgn"), TestGameLine("A", "B", 2000, 1) + TestGameLine("C", "D", 2001, 3));
  struct Case {
    OSErr probe;
    bool readOnly;
  };
  // Only the codes marked true make the database read-only. ioErr is a failure too but leaves it
  // writable, and noErr hands the question to the real probe.
  const Case cases[] = {{-5000, true}, {wrPermErr, true}, {permErr, true}, {vLckdErr, true},
                        {fLckdErr, true}, {wPrErr, true}, {ioErr, false}, {noErr, false}};
  for (const Case& c : cases) {
    gNextProbe = c.probe;
    CDatabase* db = OpenDB("locked.pgn");
    EXPECT_EQ(db->readOnly, c.readOnly) << c.probe;
    db->gameIndex->LoadIndex();
    EXPECT_EQ(db->gameIndex->nGames, 2) << c.probe;
    if (c.readOnly) {
      // The refused add leaves the file alone, so the next case finds two games again.
      EXPECT_EQ(AddGame(db, "E", 1), -1);
    }
    EXPECT_TRUE(db->Close(false));
  }
}

// The files of a folder and their bytes.
std::map<std::string, std::string> FolderFiles(const std::string& folder) {
  // Maps names to whole contents, so comparing two results reveals an added, removed or altered
  // file.
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    files[entry.path().filename().string()] = ReadFileBytes(entry.path().string());
  }
  return files;
}

// A read-only data file (on a volume where no write succeeds) without an
// index it can use builds one in memory: its games list and open, and
// nothing beside it changes. A valid stored index is read as it is.
TEST_F(Database, ReadOnlyDataFileIsIndexedInMemory) {
  const std::string games = TestGameLine("A", "B", 2000, 1) + TestGameLine("C", "D", 2001, 3) +
                            TestGameLine("E", "F", 2002, 2);
  struct Case {
    const char* what;
    const char* index;  // bytes of the index sidecar; null: none, "": a valid one
    int rebuilds;
  };
  const Case cases[] = {{"no index", nullptr, 1}, {"a damaged index", "AppleDouble", 1}, {"a valid index", "", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    // Each case gets a new folder, since an index sidecar left by one case would spare the next
    // its rebuild.
    dir = folder;
    WriteFileBytes(dir.Path("locked.pgn"), games);
    if (c.index) {
      // A writable open, load and close leaves a valid sidecar; the damaged case then overwrites
      // it.
      gNextProbe = noErr;
      CDatabase* db = OpenDB("locked.pgn");
      db->gameIndex->LoadIndex();
      EXPECT_TRUE(db->Close(false));
      if (c.index[0]) WriteFileBytes(dir.Path("._locked.pgn"), c.index);
    }
    const std::map<std::string, std::string> before = FolderFiles(dir.path);
    // Preparing the sidecar may itself have reported a rebuild, which must not count for the case.
    reports.clear();
    gNextProbe = wrPermErr;
    TBFailWrites(0, 1 << 30);
    CDatabase* db = OpenDB("locked.pgn");
    ASSERT_TRUE(db->readOnly);
    EXPECT_EQ(CaughtCode([&] { db->gameIndex->LoadIndex(); }), 0);
    EXPECT_EQ(Rebuilds(), c.rebuilds);
    ASSERT_EQ(db->gameIndex->nGames, 3);
    GameInfo header;
    db->gameIndex->GetIndexInfo(1, header, false);
    EXPECT_STREQ(header.white, "C");
    db->gameIndex->GetGameHeader(2, header);
    EXPECT_STREQ(header.white, "E");
    EXPECT_TRUE(db->Close(false));
    // Writes have to work again before the next case prepares its files.
    TBFailWrites(-1, 0);
    EXPECT_EQ(FolderFiles(dir.path), before);
  }
}

TEST_F(Database, CloseWaitsForOperationsAndUsers) {
  CDatabase* db = OpenDB("busy.pgn");
  db->gameIndex->LoadIndex();
  db->gameIndex->BeginOperation(kOpSearch, 10);
  // A running operation refuses the close outright.
  EXPECT_FALSE(db->Close(false));
  bool option = true;
  gDatabaseHooks.optionKeyDown = [&option] { return option; };
  auto* user = new CChessObj;  // stands for a game document
  db->gameDocs->Append(user);
  // With the option key down the same operation no longer blocks. The listed user still does, so
  // Close answers true although the owner keeps its director.
  EXPECT_TRUE(db->Close(false));  // hides: a game still uses it
  EXPECT_EQ(owner->NumDirectors(), 1);
  db->gameIndex->EndOperation(kOpSearch, 10);
  // Taking the user off the list directly does not close the database, so a further Close is
  // needed.
  db->gameDocs->Remove(user);
  user->Dispose();
  option = false;
  EXPECT_TRUE(db->Close(false));
  EXPECT_EQ(owner->NumDirectors(), 0);
}

TEST_F(Database, ParsedGamesCarryTheirPositionIndex) {
  gGameDataReaders.text = [](Handle data, CChessObj* game, int16_t mode) {
    game->ParseGame(data, mode);
    return mode;
  };
  CDatabase* db = OpenDB("parse.pgn");
  const char* text = "[White \"A\"]\n[Black \"B\"]\n[ECO \"C60\"]\n\n1. e4 e5 2. Nf3 Nc6 3. Bb5 *\n";
  Handle data = NewHandle(Size(std::strlen(text)));
  std::memcpy(*data, text, std::strlen(text));
  struct Case {
    int16_t mode;
    bool noIndexing;
    bool moves;
    bool posIndex;
  };
  // Mode 2 reads header and moves, mode 0 the header alone. With gNoIndexing set, mode 2 still
  // replays the moves but leaves the position index invalid.
  for (Case c : {Case{2, false, true, true}, Case{0, false, false, false}, Case{2, true, true, false}}) {
    gNoIndexing = c.noIndexing;  // a search's replay: the moves alone
    auto* game = new CChessObj;
    db->ParseGame(data, game, c.mode);
    EXPECT_STREQ(game->info.white, "A");
    EXPECT_EQ(game->info.posIndexValid, c.posIndex ? 1 : 0) << c.mode;  // header only: the header as read
    // The text holds five plies, e4 e5 Nf3 Nc6 Bb5, so lineEnd is 5 once the moves are read.
    EXPECT_EQ(game->lineEnd == 5, c.moves) << c.mode;
    EXPECT_NE(game->info.eco, 0) << c.mode;
    game->Dispose();
  }
  gNoIndexing = false;
  DisposeHandle(data);
  db->Close(false);
  // The reader table is not among the hooks that TearDown resets, so it is cleared by hand.
  gGameDataReaders.text = nullptr;
}

TEST_F(Database, ProposedNames) {
  struct Case {
    const char* file;
    int32_t rows;
    const char* proposed;
  };
  // The extension, a leading "View: " and a trailing count of databases are dropped, unless
  // nothing would remain, as with "(2 databases)". A row count of -1 adds no suffix. The result is
  // held to 26 characters at the cost of the name: "~345 games" takes 10, which leaves 16 for "A
  // very long data".
  const Case cases[] = {
      {"View: Open (3 databases).pgn", 12, "Open~12 games"},
      {"View: Open (3 databases).pgn", 1, "Open~1 game"},
      {"Club (1 database).pgn", -1, "Club"},
      {"(2 databases).pgn", -1, "(2 databases)"},
      {"games.pgn", -1, "games"},
      {"A very long database name indeed.pgn", -1, "A very long database name "},
      {"A very long database name indeed.pgn", 345, "A very long data~345 games"},
  };
  for (const Case& c : cases) {
    CDatabase* db = NewDatabaseObject('.PGN', owner);
    auto* file = new CDataFile;  // named only: the names need not exist
    FSSpec spec = dir.Spec(c.file);
    file->IDataFile(&spec);
    db->itsFile = file;
    db->MakeName(&spec, c.rows);
    // The name is a Pascal string: byte 0 holds the length and the characters start at byte 1.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(spec.name + 1), spec.name[0]), c.proposed) << c.file;
    db->Dispose();
  }
}

TEST_F(Database, FailedWriteAddsNoEntry) {
  CDatabase* db = OpenDB("full.pgn");
  db->gameIndex->LoadIndex();
  ASSERT_EQ(AddGame(db, "Anna", 1), 0);
  std::fclose(db->dataStream);
  db->dataStream = std::fopen(dir.Path("full.pgn").c_str(), "rb");  // every write fails
  EXPECT_EQ(AddGame(db, "Boris", 1), -1);
  EXPECT_EQ(db->gameIndex->nGames, 1);
  // Anna's result 1 is counted in slot 0. Boris has the same result, so a count made before the
  // failed write would show 2 here.
  EXPECT_EQ(db->gameIndex->resultCounts[0], 1);
  db->Close(false);
}

TEST_F(Database, EmptyOrFailedReadIsAFailure) {
  WriteFileBytes(dir.Path("bad.pgn"), TestGameLine("A", "B", 2000, 1) + TestGameLine("C", "D", 2001, 3));
  CDatabase* db = OpenDB("bad.pgn");
  db->gameIndex->LoadIndex();
  auto* game = new CChessObj;
  // The index is already loaded and lists two games, while the file now holds 30 blanks. Swapping
  // the file earlier would have indexed the blanks instead.
  std::fclose(db->dataStream);
  WriteFileBytes(dir.Path("bad.pgn"), std::string(30, ' '));
  db->dataStream = std::fopen(dir.Path("bad.pgn").c_str(), "rb");
  EXPECT_EQ(CaughtCode([&] { db->GetGameObj(0, game); }), 13);
  game->Dispose();
  db->Close(false);
}

}  // namespace
