#include <algorithm>
#include <iterator>

#include "DatabaseTestSupport.h"
#include "SavingTest.h"
#include "TestSupport.h"
#include "database/DBInfo.h"
#include "foundation/CList.h"
#include "foundation/FileUtils.h"

namespace {

// Index layouts a database can have: resources in its own resource fork, or
// separate files in a package folder.
struct Layout {
  const char* name;
  bool separateFiles;
};
constexpr Layout kLayouts[] = {{"single file", false}, {"separate files", true}};

// Data-file suffixes: a line database, and the two formats that keep an
// offsets file beside their data.
constexpr const char* kSuffixes[] = {"", ".cbf", ".g30"};

class Compacting : public Saving {
 protected:
  // The data file of a database named `name` in the layout.
  std::string DataPath(const Layout& layout, const std::string& name) const {
    std::filesystem::path folder = dir.path;
    if (layout.separateFiles) folder /= name + ".vdb";
    return (folder / name).string();
  }
  // Eight games; game 2 deleted, game 5 replaced by game 8 (its mark moving
  // along) and game 6 marked.
  CDatabase* MakeEdited(const char* name) {
    CDatabase* db = OpenDB(name);
    Fill(db, 8);
    db->gameIndex->DeleteGame(2);
    db->gameIndex->MarkGame(5);
    db->gameIndex->MarkGame(6);
    auto* game = new CChessObj;
    std::strcpy(game->info.white, "R5");
    game->info.result = 3;
    EXPECT_EQ(db->ReplaceGame(5, game, true), 8);
    game->Dispose();
    db->DoSave();
    return db;
  }
  // The rows of the undeleted games, in order.
  static std::vector<std::string> Kept(const std::vector<std::string>& listing) {
    std::vector<std::string> kept;
    for (size_t i = 0; i + 1 < listing.size(); ++i) {
      if (listing[i].find(" deleted") == std::string::npos) kept.push_back(listing[i]);
    }
    return kept;
  }
  static std::vector<std::string> Rows(const std::vector<std::string>& listing) {
    return std::vector<std::string>(listing.begin(), listing.end() - 1);
  }
  // The database as it is on disk: opened afresh, without a rebuild.
  std::vector<std::string> OnDisk(CDatabase*& db) {
    int rebuilds = Rebuilds();
    db = Reopen(db);
    EXPECT_EQ(Rebuilds(), rebuilds);
    return Listing(db);
  }
};

// Compaction writes the undeleted games anew, marks and counts with them,
// in the files and layout the database had; without deleted games, when
// read-only or while the database is in use, nothing happens.
TEST_F(Compacting, DropsDeletedAndReplacedGames) {
  for (const Layout& layout : kLayouts) for (const char* suffix : kSuffixes) {
    gDatabasePrefs.separateIndexFiles = layout.separateFiles;
    const std::string name = std::string(layout.name) + suffix;
    SCOPED_TRACE(name);
    CDatabase* db = MakeEdited(name.c_str());
    const std::vector<std::string> before = Listing(db);
    const int32_t results[4] = {db->gameIndex->resultCounts[0], db->gameIndex->resultCounts[1],
                                db->gameIndex->resultCounts[2], db->gameIndex->resultCounts[3]};
    const std::set<std::string> files = Files();
    const std::string dataPath = DataPath(layout, name);
    const auto oldSize = std::filesystem::file_size(dataPath);

    db->readOnly = true;
    db->CompactDatabase();
    db->readOnly = false;
    EXPECT_EQ(Listing(db), before) << layout.name;
    auto* user = new CChessObj;  // stands for a game document
    db->gameDocs->Append(user);
    db->CompactDatabase();
    db->gameDocs->Remove(user);
    user->Dispose();
    EXPECT_EQ(Listing(db), before) << layout.name;

    FakeWindow* window = WindowOf(db);
    DBInfo row;
    gDatabaseHooks.findDBListRow = [&](const FSSpec&) { return &row; };
    db->CompactDatabase();
    gDatabaseHooks.findDBListRow = nullptr;
    // The list and the database list's row show the compacted database.
    EXPECT_EQ(window->log, (Log{"list", "unselect"})) << layout.name;
    EXPECT_EQ(row.nGames, 7) << layout.name;
    EXPECT_EQ(row.delGames, 0) << layout.name;
    CGameIndex* x = db->gameIndex;
    EXPECT_EQ(x->nGames, 7) << layout.name;
    EXPECT_EQ(x->delGames, 0);
    for (int slot = 0; slot < 4; ++slot) EXPECT_EQ(x->resultCounts[slot], results[slot]) << slot;
    EXPECT_EQ(Rows(Listing(db)), Kept(before)) << layout.name;
    EXPECT_TRUE(x->IsMarked(6));  // R5, which was game 8
    EXPECT_TRUE(x->IsMarked(4));  // G6
    EXPECT_LT(std::filesystem::file_size(dataPath), oldSize);
    EXPECT_EQ(Files(), files) << layout.name;
    EXPECT_EQ(StoredOffsets(db), IndexedOffsets(db));
    EXPECT_EQ(Rows(OnDisk(db)), Kept(before)) << layout.name;

    const std::string compacted = ReadFileBytes(dataPath);
    reports.clear();
    db->CompactDatabase();  // nothing deleted now
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(ReadFileBytes(dataPath), compacted);
    db->Close(false);
  }
}

// A disk that fills up at any write of the compaction, for that write or
// for good, leaves the old database as it was and no file of the copy
// behind.
TEST_F(Compacting, SurvivesAFailedWriteAnywhere) {
  struct Case {
    Layout layout;
    const char* suffix;
    FullDisk disk;
  };
  std::vector<Case> cases;
  for (const Layout& layout : kLayouts)
    for (const char* suffix : kSuffixes) cases.push_back({layout, suffix, kFullDisks[0]});
  cases.push_back({kLayouts[0], ".cbf", kFullDisks[1]});
  for (const Case& c : cases) {
    const Layout& layout = c.layout;
    gDatabasePrefs.separateIndexFiles = layout.separateFiles;
    const std::string name = std::string(layout.name) + ", " + c.disk.name + c.suffix;
    SCOPED_TRACE(name);
    CDatabase* db = MakeEdited(name.c_str());
    const std::vector<std::string> before = Listing(db);
    const std::vector<uint32_t> offsets = StoredOffsets(db);
    const std::set<std::string> files = Files();
    int n = 0;
    for (;; ++n) {
      ASSERT_LT(n, 1000) << layout.name;
      TBFailWrites(n, c.disk.failures);
      int16_t code = CaughtCode([&] { db->CompactDatabase(); });
      TBFailWrites(-1, 0);
      if (code == 0) break;
      EXPECT_EQ(code, dskFulErr) << layout.name << " write " << n;
      EXPECT_EQ(Listing(db), before) << layout.name << " write " << n;
      EXPECT_EQ(Files(), files) << layout.name << " write " << n;
      EXPECT_FALSE(db->gameIndex->opRunning);
      EXPECT_EQ(StoredOffsets(db), offsets) << " write " << n;
      EXPECT_EQ(OnDisk(db), before) << layout.name << " write " << n;
    }
    EXPECT_GT(n, 5) << layout.name;  // the copy's data and index were written
    EXPECT_EQ(Rows(Listing(db)), Kept(before)) << layout.name;
    EXPECT_EQ(Files(), files) << layout.name;
    EXPECT_EQ(StoredOffsets(db), IndexedOffsets(db));
    EXPECT_EQ(Rows(OnDisk(db)), Kept(before));
    db->Close(false);
  }
}

// A cancel at any report ends the compaction with nothing changed.
TEST_F(Compacting, CancelledAnywhereChangesNothing) {
  tickStep = 10;  // every report passes the throttle
  for (const char* suffix : kSuffixes) {
    const std::string name = std::string("cancel") + suffix;
    CDatabase* db = MakeEdited(name.c_str());
    const std::vector<std::string> before = Listing(db);
    const std::vector<uint32_t> offsets = StoredOffsets(db);
    const std::set<std::string> files = Files();
    for (int steps = 0;; ++steps) {
      ASSERT_LT(steps, 100) << name;
      eventSteps = 0;
      cancelAfterSteps = steps;
      db->CompactDatabase();
      if (db->gameIndex->delGames == 0) break;  // the cancel came too late
      EXPECT_EQ(Listing(db), before) << name << steps;
      EXPECT_EQ(Files(), files) << name << steps;
      EXPECT_EQ(StoredOffsets(db), offsets) << name << steps;
    }
    EXPECT_EQ(Files(), files) << name;
    EXPECT_EQ(StoredOffsets(db), IndexedOffsets(db)) << name;
    db->Close(false);
  }
}

// Save As copies the undeleted games into a new database, replacing a file
// of that name, and shows it in front, placed like the old one's window,
// with nothing selected; cancelled, it leaves no file behind.
TEST_F(Saving, SaveAsCopiesIntoANewDatabase) {
  CDatabase* db = OpenDB("old.pgn");
  Fill(db, 5);
  db->gameIndex->DeleteGame(1);
  db->gameIndex->MarkGame(3);
  const int16_t rect[4] = {40, 10, 300, 500};
  std::memcpy(WindowOf(db)->rect, rect, sizeof rect);
  const std::vector<std::string> before = Listing(db);
  WriteFileBytes(dir.Path("new"), TestGameLine("Some", "Other", 1950, 1));
  std::string proposed;
  bool pick = false;
  int redraws = 0;
  gDatabaseSaveHooks.pickDatabaseName = [&](CDatabase*, FSSpec* spec) {
    proposed = PText(spec->name);
    *spec = dir.Spec("new");
    return pick;
  };
  gDatabaseSaveHooks.redrawWindows = [&] { ++redraws; };
  EXPECT_FALSE(db->DoSaveFileAs());
  EXPECT_EQ(proposed, "old");
  EXPECT_EQ(windowed, db);
  pick = true;
  ASSERT_TRUE(db->DoSaveFileAs());
  EXPECT_EQ(redraws, 1);
  CDatabase* shown = windowed;
  ASSERT_NE(shown, db);
  EXPECT_TRUE(SameSpec(shown->dbSpec, dir.Spec("new")));
  EXPECT_EQ(shown->gameIndex->nGames, 4);
  EXPECT_TRUE(shown->gameIndex->IsMarked(2));
  auto* window = static_cast<FakeWindow*>(shown->dbWindow);
  EXPECT_EQ(window->log, (Log{"list", "unselect", "place", "select", "update"}));
  EXPECT_EQ(std::vector<int16_t>(window->rect, window->rect + 4), std::vector<int16_t>(rect, rect + 4));
  EXPECT_EQ(Listing(db), before);
  shown->Close(false);

  const std::set<std::string> files = Files();
  tickStep = 10;
  cancelAfterSteps = 1;
  FSSpec other = dir.Spec("cancelled");
  EXPECT_FALSE(db->DoSaveAs(&other));
  EXPECT_EQ(windowed, shown);
  EXPECT_EQ(Files(), files);
  EXPECT_FALSE(db->gameIndex->opRunning);
  db->Close(false);
}

// A disk that fills up at any write of a Save As, for that write or for
// good, leaves no new file.
TEST_F(Saving, FailedSaveAsLeavesNoFile) {
  CDatabase* db = OpenDB("old");
  Fill(db, 4);
  db->DoSave();
  const std::vector<std::string> before = Listing(db);
  const std::set<std::string> files = Files();
  for (const FullDisk& disk : kFullDisks) {
    for (int n = 0;; ++n) {
      ASSERT_LT(n, 1000);
      FSSpec spec = dir.Spec("new");
      TBFailWrites(n, disk.failures);
      int16_t code = CaughtCode([&] { db->DoSaveAs(&spec); });
      TBFailWrites(-1, 0);
      if (code == 0) break;
      EXPECT_EQ(code, dskFulErr) << disk.name << " write " << n;
      EXPECT_EQ(Files(), files) << disk.name << " write " << n;
      EXPECT_EQ(Listing(db), before) << disk.name << " write " << n;
      EXPECT_FALSE(db->gameIndex->opRunning);
    }
    ASSERT_NE(windowed, nullptr);
    EXPECT_EQ(Listing(windowed), before);
    windowed->Close(false);
  }
  db->Close(false);
}

// Save In adds the selected undeleted games and reports how many it added;
// a database it opened is closed again, one already open shows them.
TEST_F(Saving, SaveInAddsTheSelectedGames) {
  CDatabase* db = OpenDB("from");
  Fill(db, 6);
  db->gameIndex->DeleteGame(4);
  gDatabaseSaveHooks.selectedGames = [](CDatabase*) { return std::vector<int32_t>{5, 4, 0}; };
  for (bool open : {false, true}) {
    const char* name = open ? "open" : "closed";
    CDatabase* target = OpenDB(name);
    Fill(target, 1);
    FakeWindow* window = nullptr;
    if (open) {
      alreadyOpen = target;
      window = WindowOf(target);
    } else {
      target->Close(false);
    }
    reports.clear();
    const size_t windowsBefore = windows.size();
    int directors = owner->NumDirectors();
    db->DoSaveIn(dir.Spec(name));
    EXPECT_EQ(owner->NumDirectors(), directors) << name;
    bool reported = false;
    for (const ProgressReport& r : reports) reported |= r.kind == kOpAdd && r.done == -2 && r.total == 2;
    EXPECT_TRUE(reported) << name;
    EXPECT_EQ(windows.size(), windowsBefore) << name;
    if (open) {
      EXPECT_EQ(window->log, (Log{"list", "unselect", "range 1-2"}));
    } else {
      target = OpenDB(name);
    }
    std::vector<std::string> rows = Listing(target);
    ASSERT_EQ(rows.size(), 4u) << name;
    EXPECT_EQ(rows[1].substr(0, 3), "G5 ");
    EXPECT_EQ(rows[2].substr(0, 3), "G0 ");
    alreadyOpen = nullptr;
    target->Close(false);
  }
  db->Close(false);
}

// A record that reads as nothing is passed over and not counted.
TEST_F(Saving, UnreadableGameIsNotCounted) {
  CDatabase* db = OpenDB("from");
  Fill(db, 3);
  db = Reopen(db);
  std::fclose(db->dataStream);
  std::string bytes = ReadFileBytes(dir.Path("from"));
  bytes[bytes.find("#G1")] = 'X';  // the record no longer reads
  WriteFileBytes(dir.Path("from"), bytes);
  FSSpec from = dir.Spec("from");
  db->dataStream = db->gameIndex->dataStream = fopen_spec(&from, "r+b");
  gDatabaseSaveHooks.selectedGames = [](CDatabase*) { return std::vector<int32_t>{0, 1, 2}; };
  db->DoSaveIn(dir.Spec("to"));
  bool reported = false;
  for (const ProgressReport& r : reports) reported |= r.kind == kOpAdd && r.done == -2 && r.total == 2;
  EXPECT_TRUE(reported);
  CDatabase* to = OpenDB("to");
  EXPECT_EQ(to->gameIndex->nGames, 2);
  to->Close(false);
  db->Close(false);
}

// A write failing in the middle of Save In keeps the games added so far,
// indexed and counted.
TEST_F(Saving, FailedSaveInKeepsWhatWasAdded) {
  CDatabase* db = OpenDB("from");
  Fill(db, 6);
  gDatabaseSaveHooks.selectedGames = [](CDatabase*) { return std::vector<int32_t>{0, 1, 2, 3, 4, 5}; };
  for (int n = 0;; ++n) {
    ASSERT_LT(n, 200);
    const std::string name = Numbered("to", n);
    reports.clear();
    TBFailWrites(n, 1);
    int16_t code = CaughtCode([&] { db->DoSaveIn(dir.Spec(name.c_str())); });
    TBFailWrites(-1, 0);
    EXPECT_FALSE(db->gameIndex->opRunning);
    const std::string data = ReadFileBytes(dir.Path(name.c_str()));
    CDatabase* target = OpenDB(name.c_str());
    // An empty database whose index could not be made gets a new one.
    EXPECT_EQ(Rebuilds() == 0 || data.empty(), true) << n;
    const std::vector<std::string> rows = Listing(target);
    EXPECT_EQ(rows.size() - 1, size_t(std::count(data.begin(), data.end(), '\n'))) << n;
    for (size_t i = 0; i + 1 < rows.size(); ++i) EXPECT_EQ(rows[i].substr(0, 2), Numbered("G", int(i)));
    target->Close(false);
    if (code == 0) {
      EXPECT_EQ(rows.size(), 7u);
      break;
    }
    EXPECT_EQ(code, dskFulErr) << n;
  }
  db->Close(false);
}

// Save Selection In New proposes a name with the count, replaces another
// database of the chosen name and rescans the database list once the games
// are in it; it refuses this database's own file.
TEST_F(Saving, SaveInNewReplacesAnotherFileOnly) {
  CDatabase* db = OpenDB("games");
  Fill(db, 4);
  gDatabaseSaveHooks.selectedGames = [](CDatabase*) { return std::vector<int32_t>{1, 2}; };
  std::string proposed;
  FSSpec chosen = dir.Spec("picked");
  bool pick = true;
  gDatabaseSaveHooks.pickDatabaseName = [&](CDatabase*, FSSpec* spec) {
    proposed = PText(spec->name);
    *spec = chosen;
    return pick;
  };
  WriteFileBytes(dir.Path("picked"), TestGameLine("Old", "Game", 1950, 1));
  std::string listed;  // the picked file when the list was last rescanned
  gDatabaseHooks.updateDatabaseList = [&] { listed = ReadFileBytes(dir.Path("picked")); };
  db->DoSaveInNew();
  EXPECT_EQ(proposed, "games~2 games");
  EXPECT_EQ(listed, ReadFileBytes(dir.Path("picked")));
  EXPECT_EQ(std::count(listed.begin(), listed.end(), '\n'), 2);
  CDatabase* picked = OpenDB("picked");
  EXPECT_EQ(picked->gameIndex->nGames, 2);
  picked->Close(false);

  const std::string own = ReadFileBytes(dir.Path("games"));
  chosen = dir.Spec("games");
  EXPECT_EQ(CaughtCode([&] { db->DoSaveInNew(); }), fBsyErr);
  EXPECT_EQ(ReadFileBytes(dir.Path("games")), own);
  pick = false;
  chosen = dir.Spec("never");
  db->DoSaveInNew();
  EXPECT_FALSE(PathExists(dir.Path("never")));
  db->Close(false);
}

// Removing a database deletes its data and index files, packages too.
TEST_F(Saving, RemoveDeletesEveryFile) {
  for (const Layout& layout : kLayouts) {
    gDatabasePrefs.separateIndexFiles = layout.separateFiles;
    CDatabase* db = OpenDB(layout.name);
    Fill(db, 3);
    db->DoSave();
    ASSERT_FALSE(Files().empty());
    int directors = owner->NumDirectors();
    db->Remove();
    EXPECT_EQ(owner->NumDirectors(), directors - 1);
    EXPECT_TRUE(Files().empty()) << layout.name;
  }
}

}  // namespace

namespace {

// The formats whose offsets file goes with the data file: its suffix and
// the offsets file's.
struct OffsetsFormat {
  const char* data;
  const char* offsets;
};
constexpr OffsetsFormat kOffsetsFormats[] = {{".cbf", ".cbi"}, {".g30", ".i30"}};

// Files added to or gone from the scratch folder since `before`.
std::set<std::string> Changed(const std::set<std::string>& before, const std::set<std::string>& after) {
  std::set<std::string> changed;
  std::set_symmetric_difference(before.begin(), before.end(), after.begin(), after.end(),
                                std::inserter(changed, changed.end()));
  return changed;
}

// Save As onto another file makes exactly its data file and offsets file,
// in step, in place of a database of that name; a write failing anywhere
// or a cancel at any report leaves no file.
TEST_F(Saving, SaveAsMakesItsOffsetsFile) {
  for (const OffsetsFormat& f : kOffsetsFormats) {
    const std::string old = std::string("old") + f.data, copy = std::string("new") + f.data;
    CDatabase* db = OpenDB(old.c_str());
    Fill(db, 4);
    db->gameIndex->DeleteGame(1);
    db->DoSave();
    const std::set<std::string> files = Files();
    tickStep = 10;  // every report passes the throttle
    for (int steps = 0;; ++steps) {
      ASSERT_LT(steps, 100) << f.data;
      eventSteps = 0;
      cancelAfterSteps = steps;
      FSSpec spec = dir.Spec(copy.c_str());
      if (db->DoSaveAs(&spec)) break;  // the cancel came too late
      EXPECT_EQ(Files(), files) << f.data << steps;
      EXPECT_FALSE(db->gameIndex->opRunning);
    }
    windowed->Remove();
    ASSERT_EQ(Files(), files);
    cancelAfterSteps = -1;
    for (int n = 0;; ++n) {
      ASSERT_LT(n, 1000) << f.data;
      FSSpec spec = dir.Spec(copy.c_str());
      TBFailWrites(n, 1);
      int16_t code = CaughtCode([&] { db->DoSaveAs(&spec); });
      TBFailWrites(-1, 0);
      if (code == 0) break;
      EXPECT_EQ(code, dskFulErr) << f.data << n;
      EXPECT_EQ(Files(), files) << f.data << n;
    }
    ASSERT_NE(windowed, db);
    const std::string offsets = std::string("new") + f.offsets;
    EXPECT_EQ(Changed(files, Files()), (std::set<std::string>{copy, "._" + copy, offsets, "._" + offsets}));
    EXPECT_EQ(StoredOffsets(windowed), IndexedOffsets(windowed)) << f.data;
    EXPECT_EQ(windowed->gameIndex->nGames, 3);
    windowed->Close(false);

    // Again, over the copy just made, and with a stale offsets file.
    WriteFileBytes(dir.Path((std::string("new") + f.offsets).c_str()), "stale offsets");
    db->gameIndex->DeleteGame(2);
    FSSpec spec = dir.Spec(copy.c_str());
    ASSERT_TRUE(db->DoSaveAs(&spec));
    EXPECT_EQ(windowed->gameIndex->nGames, 2);
    EXPECT_EQ(StoredOffsets(windowed), IndexedOffsets(windowed)) << f.data;
    windowed->Close(false);
    db->Close(false);
  }
}

// Save In New replaces another database of the chosen name with its
// offsets file; the new file's offsets are in step with its games.
TEST_F(Saving, SaveInNewReplacesTheOffsetsFile) {
  gDatabaseSaveHooks.selectedGames = [](CDatabase*) { return std::vector<int32_t>{1, 2}; };
  for (const OffsetsFormat& f : kOffsetsFormats) {
    const std::string from = std::string("from") + f.data, picked = std::string("picked") + f.data;
    CDatabase* other = OpenDB(picked.c_str());
    Fill(other, 5);
    other->Close(false);
    CDatabase* db = OpenDB(from.c_str());
    Fill(db, 4);
    const std::set<std::string> files = Files();
    gDatabaseSaveHooks.pickDatabaseName = [&](CDatabase*, FSSpec* spec) {
      *spec = dir.Spec(picked.c_str());
      return true;
    };
    db->DoSaveInNew();
    EXPECT_EQ(Files(), files) << f.data;
    CDatabase* saved = OpenDB(picked.c_str());
    EXPECT_EQ(Rebuilds(), 0) << f.data;
    EXPECT_EQ(saved->gameIndex->nGames, 2) << f.data;
    EXPECT_EQ(StoredOffsets(saved), IndexedOffsets(saved)) << f.data;
    saved->Close(false);
    db->Close(false);
  }
}

// A renamed database's offsets file takes the new name, in either layout.
TEST_F(Saving, RenamedIndexTakesItsOffsetsFile) {
  for (bool separate : {false, true}) {
    gDatabasePrefs.separateIndexFiles = separate;
    for (const OffsetsFormat& f : kOffsetsFormats) {
      TempFolder folder;
      const std::string old = std::string("old") + f.data, renamed = std::string("new") + f.data;
      CDatabase* db = OpenAt(folder.Spec(old.c_str()));
      Fill(db, 3);
      db->DoSave();
      FSSpec data = db->gameIndex->dataSpec;
      ASSERT_EQ(FSpRename(&data, PStr(renamed.c_str())), noErr);
      db->gameIndex->RenameIndex(PStr(renamed.c_str()));
      EXPECT_TRUE(db->Close(false));
      const std::string place = separate ? folder.Path((renamed + ".vdb/").c_str()) : folder.Path("");
      EXPECT_TRUE(PathExists(place + "new" + f.offsets)) << f.data << separate;
      EXPECT_FALSE(PathExists(place + "old" + f.offsets)) << f.data << separate;
      db = OpenAt(PathSpec(place + renamed));
      EXPECT_EQ(Rebuilds(), 0) << f.data << separate;
      EXPECT_EQ(db->gameIndex->nGames, 3);
      EXPECT_EQ(StoredOffsets(db), IndexedOffsets(db)) << f.data << separate;
      db->Close(false);
    }
  }
}

}  // namespace
