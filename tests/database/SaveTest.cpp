#include "SavingTest.h"
#include "TestSupport.h"

REGISTER_CLASS(LineDatabase, CDatabase);

namespace {

// The new version goes to the end; the old one is deleted, flagged as
// replaced and points to it; its mark moves along.
TEST_F(Saving, ReplaceRetiresTheOldVersion) {
  struct Case {
    int32_t n;
    bool marked;
    bool update;
  };
  int file = 0;
  for (Case c : {Case{5, true, true}, Case{5, false, false}, Case{0, false, true}, Case{9, true, false},
                 Case{-1, false, true}}) {
    CDatabase* db = OpenDB(Numbered("r", file++).c_str());
    Fill(db, 10);
    if (c.marked) db->gameIndex->MarkGame(c.n);
    FakeWindow* window = WindowOf(db);
    auto* game = new CChessObj;
    std::strcpy(game->info.white, "Edited");
    game->info.result = 3;
    EXPECT_EQ(db->ReplaceGame(c.n, game, c.update), 10) << c.n;
    game->Dispose();
    CGameIndex* x = db->gameIndex;
    int32_t results[4] = {x->resultCounts[0], x->resultCounts[1], x->resultCounts[2], x->resultCounts[3]};
    if (c.n >= 0) {
      EXPECT_TRUE(x->IsDeleted(c.n));
      EXPECT_FALSE(x->IsMarked(c.n));
      EXPECT_EQ(x->ReplacedGameNo(c.n), 10);
      GameInfo h;
      x->GetIndexInfo(c.n, h, false);
      EXPECT_EQ(h.flags & kEntryReplaced, kEntryReplaced);
      EXPECT_EQ(h.hash76, 10u);
    }
    EXPECT_EQ(x->IsMarked(10), c.marked);
    EXPECT_EQ(x->nGames, 11);
    EXPECT_EQ(x->delGames, c.n >= 0 ? 1 : 0);
    EXPECT_EQ(results[0] + results[1] + results[2] + results[3], c.n >= 0 ? 10 : 11);  // the old one no longer counts
    // The list shows the new version selected.
    EXPECT_EQ(window->log, (c.update ? Log{"list", "unselect", "range 10-10"} : Log{}));
    if (c.update) {
      std::vector<std::string> shownBefore = Listing(db);
      db = Reopen(db);  // the index was saved
      EXPECT_EQ(Listing(db), shownBefore);
      EXPECT_EQ(Rebuilds(), 0);
    }
    db->Close(false);
  }
}

TEST_F(Saving, ReplacingTheNewVersionExtendsTheChain) {
  CDatabase* db = OpenDB("chain");
  Fill(db, 6);
  auto* game = new CChessObj;
  std::strcpy(game->info.white, "Edited");
  EXPECT_EQ(db->ReplaceGame(2, game, true), 6);
  EXPECT_EQ(db->ReplaceGame(6, game, true), 7);
  game->Dispose();
  EXPECT_EQ(db->gameIndex->ReplacedGameNo(2), 7);
  EXPECT_EQ(db->gameIndex->delGames, 2);
  db->Close(false);
}

// A write that fails is raised, and the game it was to replace stays.
TEST_F(Saving, FailedReplaceKeepsTheOldGame) {
  CDatabase* db = OpenDB("full");
  Fill(db, 6);
  std::vector<std::string> before = Listing(db);
  std::string bytes = ReadFileBytes(dir.Path("full"));
  auto* game = new CChessObj;
  std::strcpy(game->info.white, "Edited");
  TBFailWrites(0, 1);
  EXPECT_EQ(CaughtCode([&] { db->ReplaceGame(3, game, true); }), dskFulErr);
  TBFailWrites(-1, 0);
  game->Dispose();
  EXPECT_EQ(Listing(db), before);
  EXPECT_EQ(ReadFileBytes(dir.Path("full")), bytes);
  EXPECT_FALSE(db->gameIndex->doingUpdate);
  db->Close(false);
}

// Stored data is kept, given this database's line ends, or encoded anew;
// a missing header is read from the data.
TEST_F(Saving, AddedDataIsConvertedToThisDatabase) {
  gGameDataReaders.vyx = ReadLineGame;
  gGameDataReaders.text = ReadLineGame;
  // No result: the game model keeps a result only in its moves.
  const std::string given = "#Anna|Boris|Open|2000|0|17|2100\n";
  const std::string encoded = "#Anna|Boris|Open|2000|0|40|2400\n";
  struct Case {
    int16_t sourceType;
    std::string data;
    int16_t headerPlies;
    bool reencode;
    std::string stored;
    const char* white;
  };
  const Case cases[] = {
      {5, given, 30, false, given, "Header"},
      {5, given, -1, false, given, "Anna"},
      {5, "#Anna|Boris|Open|2000|0|17|2100\r\n", 30, false, given, "Header"},
      {1, given, 30, false, encoded, "Anna"},
      {5, given, 30, true, encoded, "Anna"},
  };
  int file = 0;
  for (const Case& c : cases) {
    gDatabasePrefs.reencodeAddedGames = c.reencode;
    const std::string name = Numbered("a", file++);
    CDatabase* db = OpenDB(name.c_str());
    GameInfo header{};
    std::strcpy(header.white, "Header");
    header.resultPly = c.headerPlies;
    EXPECT_TRUE(db->AddGameFromData(TextHandle(c.data), header, c.sourceType));
    ASSERT_EQ(db->gameIndex->nGames, 1);
    EXPECT_EQ(ReadFileBytes(dir.Path(name.c_str())), c.stored) << c.sourceType << c.headerPlies;
    GameInfo h;
    db->gameIndex->GetIndexInfo(0, h, false);
    EXPECT_STREQ(h.white, c.white) << c.sourceType << c.headerPlies;
    EXPECT_EQ(db->gameDataType, 5);
    db->Close(false);
  }
}

// Nothing is added for no data or a view; a failure to parse, to write or a
// database that takes no games is raised and counts nothing.
TEST_F(Saving, GamesNotWrittenAreNotCounted) {
  gGameDataReaders.vyx = FailToRead;
  const std::string line = TestGameLine("A", "B", 2000, 1);
  struct Case {
    const char* what;
    int16_t sourceType;
    int failWrite;  // -1 none
    bool view;
    bool readOnly;
    bool added;
    int16_t code;
  };
  const Case cases[] = {
      {"written", 5, -1, false, false, true, 0},
      {"view", 5, -1, true, false, false, 0},
      {"parse fails", 1, -1, false, false, false, kFailBadChessBaseRecord},
      {"write fails", 5, 0, false, false, false, dskFulErr},
      {"read-only", 5, -1, false, true, false, wrPermErr},
  };
  for (const Case& c : cases) {
    CDatabase* db = OpenDB(c.what);
    Fill(db, 2);
    db->isView = c.view;
    db->gameIndex->readOnly = c.readOnly;
    GameInfo header{};
    header.result = 1;
    Boolean added = false;
    TBFailWrites(c.failWrite, c.failWrite >= 0 ? 1 : 0);
    EXPECT_EQ(CaughtCode([&] { added = db->AddGameFromData(TextHandle(line), header, c.sourceType); }), c.code)
        << c.what;
    TBFailWrites(-1, 0);
    EXPECT_EQ(added, c.added) << c.what;
    EXPECT_EQ(db->gameIndex->nGames, c.added ? 3 : 2) << c.what;
    EXPECT_EQ(db->gameIndex->resultCounts[0], c.added ? 2 : 1) << c.what;
    EXPECT_EQ(db->gameDataType, 5);
    db->gameIndex->readOnly = false;
    db->isView = false;
    db->Close(false);
  }
  CDatabase* db = OpenDB("null");
  GameInfo header{};
  EXPECT_FALSE(db->AddGameFromData(nullptr, header, 5));
  EXPECT_EQ(db->gameIndex->nGames, 0);
  db->Close(false);
}

// A flush of the data file that fails is raised by saving.
TEST_F(Saving, SaveRaisesAFailedFlush) {
  CDatabase* db = OpenDB("flush");
  Fill(db, 1);
  std::fseek(db->dataStream, 0, SEEK_END);
  std::fputs("#X|Y|Open|2000|1|40|2400\n", db->dataStream);
  TBFailWrites(0, 1);
  EXPECT_EQ(CaughtCode([&] { db->DoSave(); }), dskFulErr);
  TBFailWrites(-1, 0);
  EXPECT_EQ(db->DoSave(), true);
  db->Close(false);
}

}  // namespace
