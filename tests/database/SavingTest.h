// A fixture for adding, replacing and saving games: line databases in the
// test's scratch folder, the application's side of saving filled in by the
// test, and views of a database's games and files.
#pragma once

#include <cstdio>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "DatabaseFixture.h"
#include "FormatTestSupport.h"
#include "LineDatabase.h"
#include "chess/GameDataReaders.h"
#include "database/DatabaseFormats.h"
#include "database/SaveHooks.h"
#include "foundation/FileNames.h"
#include "foundation/FileUtils.h"
#include "toolbox/memory/Endian.h"
#include "foundation/MemoryUtils.h"

inline CDatabase* MakeLineDatabase(CDirectorOwner* application) {
  auto* db = new LineDatabase;
  db->IDatabase(application, 5);
  return db;
}

// Reads a line record into the game's header, as a format's parser would.
inline int16_t ReadLineGame(Handle data, CChessObj* game, int16_t mode) {
  static TestGameFormat reader;
  reader.ParseHeader(data, game->info, mode);
  return mode;
}

[[noreturn]] inline int16_t FailToRead(Handle, CChessObj*, int16_t) { Failure(kFailBadChessBaseRecord); }

// "G3" and the like (without a string concatenation that g++ 12 warns about).
inline std::string Numbered(const char* prefix, int n) {
  char name[32];
  std::snprintf(name, sizeof name, "%s%d", prefix, n);
  return name;
}

inline bool SameSpec(const FSSpec& a, const FSSpec& b) {
  return a.vRefNum == b.vRefNum && a.parID == b.parID && std::memcmp(a.name, b.name, a.name[0] + 1u) == 0;
}

using Log = std::vector<std::string>;

// A disk that refuses writes from the Nth on: that one write, or for good.
struct FullDisk {
  const char* name;
  int32_t failures;
};
constexpr FullDisk kFullDisks[] = {{"one write", 1}, {"for good", 0x7FFFFFFF}};

class Saving : public HookedTest {
 protected:
  TempFolder dir;
  CDirectorOwner* owner = nullptr;
  AppResources resources;  // the temporary name of a database being saved
  CDatabase* alreadyOpen = nullptr;  // what the application has open
  std::vector<std::unique_ptr<FakeWindow>> windows;  // every database window made
  CDatabase* windowed = nullptr;                     // the last database given one
  GameDataReaders savedReaders = gGameDataReaders;

  void SetUp() override {
    HookedTest::SetUp();
    gDatabasePrefs.newLineEnding = 1;  // LF
    RegisterDatabaseFormat('.PGN', MakeLineDatabase);
    owner = new CDirectorOwner;
    owner->IDirectorOwner(nullptr);
    gDatabaseSaveHooks.openDatabase = [this](const FSSpec& spec, bool* wasOpen) {
      *wasOpen = alreadyOpen && SameSpec(alreadyOpen->dbSpec, spec);
      return *wasOpen ? alreadyOpen : Opened(spec);
    };
    gDatabaseHooks.makeWindow = [this](CDatabase* db) {
      windowed = db;
      windows.push_back(std::make_unique<FakeWindow>());
      return windows.back().get();
    };
  }
  void TearDown() override {
    TBFailWrites(-1, 0);
    gDatabaseSaveHooks = DatabaseSaveHooks{};
    gGameDataReaders = savedReaders;
    owner->Dispose();
    RegisterDatabaseFormat('.PGN', nullptr);
    HookedTest::TearDown();
  }

  // A database opened as the application opens one, its index not loaded:
  // of the format its suffix names when that keeps an offsets file, else a
  // line database.
  CDatabase* Opened(FSSpec spec) {
    const OSType suffix = FileSuffix(spec.name);
    CDatabase* db = NewDatabaseObject(suffix == '.CBF' || suffix == '.G30' ? suffix : '.PGN', owner);
    TRY { db->OpenFile(&spec); }
    CATCH(code) {
      db->Dispose();
      RERAISE;
    }
    ENDTRY
    return db;
  }
  CDatabase* OpenAt(FSSpec spec) {
    CDatabase* db = Opened(spec);
    db->gameIndex->LoadIndex();
    return db;
  }
  CDatabase* OpenDB(const char* name) { return OpenAt(dir.Spec(name)); }
  // The database's window, made when missing, its log cleared.
  static FakeWindow* WindowOf(CDatabase* db) {
    db->MakeWindow();
    auto* window = static_cast<FakeWindow*>(db->dbWindow);
    window->log.clear();
    return window;
  }
  CDatabase* Reopen(CDatabase* db) {
    FSSpec spec = db->dbSpec;
    EXPECT_TRUE(db->Close(false));
    return OpenAt(spec);
  }
  static int32_t Put(CDatabase* db, const std::string& white, int result) {
    auto* game = new CChessObj;
    std::strcpy(game->info.white, white.c_str());
    std::strcpy(game->info.black, "Black");
    game->info.year = 1990;
    game->info.result = int16_t(result);
    int32_t n = db->PutGameObj(game, true);
    game->Dispose();
    return n;
  }
  // Games G0, G1, ... with the results 1, 3, 2, 0 in turn.
  static void Fill(CDatabase* db, int count) {
    static const int kResults[] = {1, 3, 2, 0};
    for (int i = 0; i < count; ++i) Put(db, Numbered("G", i), kResults[i % 4]);
  }
  // Every game as its index shows it and as its data reads, then the counts.
  static std::vector<std::string> Listing(CDatabase* db) {
    CGameIndex* x = db->gameIndex;
    std::vector<std::string> rows;
    for (int32_t n = 0; n < x->nGames; ++n) {
      GameInfo h;
      x->GetIndexInfo(n, h, false);
      std::string row = std::string(h.white) + " r" + std::to_string(h.result);
      if (x->IsDeleted(n)) row += " deleted";
      if (x->IsMarked(n)) row += " marked";
      if (h.flags & kEntryReplaced) row += " replaced by " + std::to_string(x->ReplacedGameNo(n));
      Handle data = db->ReadGame(n);
      row += " | " + (data ? HandleBytes(data) : std::string("unreadable"));
      __ForgetHandle(&data);
      rows.push_back(row);
    }
    rows.push_back("games " + std::to_string(x->nGames) + " deleted " + std::to_string(x->delGames) + " results " +
                   std::to_string(x->resultCounts[0]) + " " + std::to_string(x->resultCounts[1]) + " " +
                   std::to_string(x->resultCounts[2]) + " " + std::to_string(x->resultCounts[3]));
    return rows;
  }
  // The elements of the database's offsets file (empty without one) and
  // those its index gives.
  static std::vector<uint32_t> StoredOffsets(CDatabase* db) {
    FSSpec spec;
    std::vector<uint32_t> elements;
    if (!OffsetsFileSpec(db->formatNo, db->gameIndex->dataSpec, &spec)) return elements;
    FILE* file = fopen_spec(&spec, "rb");
    if (!file) return {0xFFFFFFFF};  // missing
    uint8_t bytes[4];
    while (std::fread(bytes, 1, 4, file) == 4) elements.push_back(GetBE32(bytes));
    std::fclose(file);
    return elements;
  }
  static std::vector<uint32_t> IndexedOffsets(CDatabase* db) {
    CGameIndex* x = db->gameIndex;
    const uint32_t n = uint32_t(x->nGames);
    const bool chessBase = db->formatNo == 2;  // count first, each offset plus its place
    std::vector<uint32_t> elements;
    if (chessBase) elements.push_back(n + 1);
    for (uint32_t k = 0; k < n; ++k) {
      int32_t offset, length;
      x->GetOffset(int32_t(k), &offset, &length);
      elements.push_back(uint32_t(offset) + (chessBase ? k + 2 : 0));
    }
    elements.push_back(uint32_t(x->dataSize) + (chessBase ? n + 2 : 0));
    if (!db->hasOffsetsFile) elements.clear();
    return elements;
  }
  // The names of every file and folder in the scratch folder, packages and
  // sidecars included.
  std::set<std::string> Files() const {
    std::set<std::string> names;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir.path)) {
      names.insert(std::filesystem::relative(e.path(), dir.path).string());
    }
    return names;
  }
};

