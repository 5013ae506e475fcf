#include <cstring>

#include "DatabaseFixture.h"
#include "TestSupport.h"
#include "database/DBInfo.h"
#include "foundation/CList.h"
#include "toolbox/files/Resources.h"
#include "toolbox/memory/Endian.h"

namespace {

std::string Games(int count, int from = 0) {
  std::string text;
  for (int i = from; i < from + count; ++i) {
    std::string white = "W";
    white += std::to_string(i);
    text += TestGameLine(white, "B", 1900 + i % 100, i % 4);
  }
  return text;
}

class DatabaseWindow : public Database {
 protected:
  void SetUp() override {
    Database::SetUp();
    InstallWindow();
  }
  CDatabase* Shown(const char* name, const std::string& data) {
    WriteFileBytes(dir.Path(name), data);
    CDatabase* db = OpenDB(name);
    db->ShowDatabase();
    window.log.clear();
    return db;
  }
  std::string Summary(const char* name) {
    FSSpec spec = dir.Spec(name);
    int16_t ref = FSpOpenResFile(&spec, fsRdPerm);
    Handle h = Get1Resource('DBAS', 0);
    std::string bytes = h ? std::string(*h, size_t(GetHandleSize(h))) : std::string();
    CloseResFile(ref);
    return bytes;
  }
};

using Log = std::vector<std::string>;

TEST_F(DatabaseWindow, ShownOnceWithItsIndexBuilt) {
  WriteFileBytes(dir.Path("a.pgn"), Games(3));
  CDatabase* db = OpenDB("a.pgn");
  db->ShowCommand(523, 1);  // no window yet: nothing to show
  db->ShowDatabase();
  // The missing index is rebuilt inside: the list is dropped, then filled.
  EXPECT_EQ(window.log, (Log{"select", "update", "select", "update", "drop", "icons", "list", "unselect", "list",
                             "icons"}));
  EXPECT_EQ(questions, std::vector<int32_t>{kAsked});
  EXPECT_EQ(db->gameIndex->nGames, 3);
  window.log.clear();
  db->ShowDatabase();
  db->ShowCommand(523, 1);
  EXPECT_EQ(window.log, (Log{"select", "update", "list", "icons", "command 523 1"}));
  EXPECT_EQ(windowsMade, 1);
  EXPECT_TRUE(db->Close(false));
}

TEST_F(DatabaseWindow, RebuildListsItsFirstHundredGames) {
  // A record that cannot be read right before game 100 is skipped byte by
  // byte; the list is still shown once.
  std::string data = Games(100) + "xx\n" + Games(50, 100);
  CDatabase* db = Shown("big.pgn", data);
  window.Hide();
  std::vector<std::string> listed;
  window.onSearchResults = [&] {
    GameInfo header;
    db->gameIndex->GetIndexInfo(db->nMatches - 1, header, false);
    listed.push_back(std::to_string(db->nMatches) + " " + header.white);
  };
  window.log.clear();
  db->gameIndex->indexState = kIndexRebuildRequested;
  db->gameIndex->DoRebuildIndex();
  EXPECT_EQ(listed, Log{"100 W99"});
  ASSERT_EQ(db->gameIndex->nGames, 150);
  GameInfo header;
  db->gameIndex->GetIndexInfo(149, header, false);
  EXPECT_STREQ(header.white, "W149");
  // A window that was hidden before is hidden again.
  EXPECT_EQ(window.log.back(), "hide");
  EXPECT_FALSE(window.visible);
  EXPECT_TRUE(db->Close(false));
}

TEST_F(DatabaseWindow, SummaryKeepsTheVisibleWindowsRect) {
  struct Case {
    const char* name;
    bool quickOpen;
    bool visible;
    int16_t stored[4];
  };
  const Case cases[] = {
      {"r0.pgn", true, true, {40, 10, 300, 500}},
      {"r1.pgn", true, false, {0, 0, 0, 0}},
      {"r2.pgn", false, true, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    const char* name = c.name;
    CDatabase* db = Shown(name, Games(2));
    gDatabasePrefs.quickOpen = c.quickOpen;
    window.visible = c.visible;
    const int16_t rect[4] = {40, 10, 300, 500};
    std::memcpy(window.rect, rect, sizeof rect);
    AddGame(db, "New", 1);  // something to save
    EXPECT_TRUE(db->Close(false));
    std::string summary = Summary(name);
    ASSERT_EQ(summary.size(), 80u);
    for (int k = 0; k < 4; ++k) {
      EXPECT_EQ(int16_t(GetBE16(summary.data() + 40 + 2 * k)), c.stored[k]) << name << " " << k;
    }
    gDatabasePrefs.quickOpen = false;
  }
  // The stored rectangle comes back with the summary.
  gDatabaseHooks.makeWindow = nullptr;
  CDatabase* db = OpenDB("r0.pgn");
  db->gameIndex->LoadIndex();
  EXPECT_EQ(db->gameIndex->windowRect[3], 500);
  EXPECT_TRUE(db->Close(false));
}

TEST_F(DatabaseWindow, UpdateViewListsAndSelectsNewGames) {
  CDatabase* db = Shown("v.pgn", Games(6));
  db->gameIndex->DeleteGame(1);
  struct Case {
    int32_t first;
    bool filter;
    bool showDeleted;
    int16_t kind;
    Log log;
    std::vector<int32_t> endReport;  // done, total of an end report
  };
  const Case cases[] = {
      {4, false, false, 5, {"list", "unselect", "range 4-5"}, {-2, 2}},
      {4, false, false, 0, {"list", "unselect", "range 4-5"}, {}},
      {6, false, false, 8, {"list", "unselect"}, {}},
      {0, true, false, 0, {"filtered 5"}, {}},
      {0, true, true, 0, {"filtered 5"}, {}},  // nMatches stays as it was
  };
  for (const Case& c : cases) {
    window.log.clear();
    reports.clear();
    gShowDeletedGames = c.showDeleted;
    db->UpdateView(c.first, c.filter, c.kind);
    EXPECT_EQ(window.log, c.log) << c.first << c.filter;
    EXPECT_EQ(db->listShowsDeleted, c.showDeleted);
    std::vector<int32_t> end;
    for (const ProgressReport& r : reports) end = {r.done, r.total};
    EXPECT_EQ(end, c.endReport) << c.first << c.kind;
  }
  gShowDeletedGames = false;
  EXPECT_TRUE(db->Close(false));
}

// Deleted games leave the listing: a search's match list keeps its other
// games in order, and the rows of an all-games listing move up.
TEST_F(DatabaseWindow, FilteredListingDropsDeletedGames) {
  CDatabase* db = Shown("f.pgn", Games(20));
  const char* const whiteWins[5] = {"", "", "1-0", "", ""};
  db->DoSearch(whiteWins, nullptr, 1, nullptr);
  ASSERT_EQ(db->nMatches, 5);  // games 1, 5, 9, 13, 17
  db->gameIndex->DeleteGame(5);
  db->gameIndex->DeleteGame(13);
  db->UpdateView(db->gameIndex->nGames, true, 0);
  EXPECT_EQ(window.log.back(), "filtered 3");
  ASSERT_EQ(db->nMatches, 3);
  std::vector<int32_t> rows;
  for (int32_t row = 0; row < db->nMatches; ++row) rows.push_back(db->MatchingGame(row));
  EXPECT_EQ(rows, (std::vector<int32_t>{1, 9, 17}));

  db->ListAllGames();
  EXPECT_EQ(db->MatchingGame(10), 11);  // games 5 and 13 are not listed
  db->gameIndex->DeleteGame(2);
  db->UpdateView(db->gameIndex->nGames, true, 0);
  EXPECT_EQ(db->nMatches, 17);
  EXPECT_EQ(db->MatchingGame(10), 12);
  EXPECT_EQ(db->MatchingGame(16), 19);
  EXPECT_TRUE(db->Close(false));
}

TEST_F(DatabaseWindow, DatabaseListRowTakesTheCounts) {
  std::vector<DBInfo> rows(2);
  rows[1].spec = dir.Spec("l.pgn");
  rows[1].flags = 0x80 | 0x08;  // a list pane's bit and a stale index bit
  int changed = 0, rescans = 0;
  gDatabaseHooks.findDBListRow = [&](const FSSpec& spec) -> DBInfo* {
    for (DBInfo& row : rows) {
      if (row.spec.parID == spec.parID && PText(row.spec.name) == PText(spec.name)) return &row;
    }
    return nullptr;
  };
  gDatabaseHooks.dbListRowChanged = [&](DBInfo* row) { changed += row == &rows[1]; };
  gDatabaseHooks.updateDatabaseList = [&] { ++rescans; };

  CDatabase* fresh = OpenDB("new.pgn");
  // A new database has no row: its empty index is started (the row is
  // sought and not found) and then it is ready; each time the folder is
  // rescanned.
  fresh->gameIndex->LoadIndex();
  EXPECT_EQ(rescans, 2);
  EXPECT_TRUE(fresh->Close(false));

  CDatabase* db = Shown("l.pgn", Games(5));
  changed = 0;
  db->gameIndex->DeleteGame(0);
  db->UpdateDatabaseInfo();
  EXPECT_EQ(changed, 1);
  EXPECT_EQ(rows[1].type, OSType('.PGN'));
  EXPECT_EQ(rows[1].nGames, 5);
  EXPECT_EQ(rows[1].delGames, 1);
  EXPECT_EQ(rows[1].resultCounts[0] + rows[1].resultCounts[1] + rows[1].resultCounts[2] +
                rows[1].resultCounts[3], 4);
  EXPECT_EQ(rows[1].flags, 0x80 | 0x01);
  // The index removed: no own entries, counted as unknown.
  db->gameIndex->RemoveIndex();
  EXPECT_EQ(rows[1].nGames, -1);
  EXPECT_EQ(rows[1].resultCounts[0], 0);
  EXPECT_EQ(rows[1].flags, 0x80);
  db->Close(false);
}

TEST_F(DatabaseWindow, PackageOpensItsMainFile) {
  gDatabasePrefs.separateIndexFiles = true;
  WriteFileBytes(dir.Path("p.pgn"), Games(4));
  CDatabase* db = OpenDB("p.pgn");
  db->gameIndex->LoadIndex();  // saved into its package
  EXPECT_TRUE(db->Close(false));
  ASSERT_TRUE(PathExists(dir.Path("p.pgn.vdb/p.pgn")));

  const FSSpec package = dir.Spec("p.pgn.vdb");
  gDatabaseHooks.classifyDoc = [&](const FSSpec& spec, int16_t& flags, FSSpec& mainSpec) {
    flags = 0;
    if (PText(spec.name) != "p.pgn.vdb") return OSType('.PGN');
    flags = 0x0C;
    mainSpec = PathSpec(dir.Path("p.pgn.vdb/p.pgn"));
    return OSType('.PGN');
  };
  reports.clear();
  db = OpenDB("p.pgn.vdb");
  EXPECT_EQ(PText(db->dbName), "p.pgn.vdb");
  EXPECT_EQ(PText(db->dbSpec.name), "p.pgn.vdb");
  db->gameIndex->LoadIndex();
  EXPECT_EQ(Rebuilds(), 0);
  EXPECT_EQ(db->gameIndex->nGames, 4);
  db->DoSave();
  EXPECT_EQ(db->dbSpec.parID, package.parID);  // still the package
  // Out of the package: the database follows its data file.
  gDatabasePrefs.separateIndexFiles = false;
  db->DoSave();
  EXPECT_FALSE(PathExists(dir.Path("p.pgn.vdb")));
  EXPECT_EQ(PText(db->dbSpec.name), "p.pgn");
  EXPECT_EQ(db->dbSpec.parID, package.parID);
  EXPECT_TRUE(db->Close(false));
}

}  // namespace
