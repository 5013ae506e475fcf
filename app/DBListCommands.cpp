/*
 * Turns list rows into a private copy of their file specs and deleted-game counts, then hands
 * these to the routine for the command. The routines work one database at a time: open it, act
 * through its document or index, and go on to the next. The opened flag from OpenTarget tells
 * Rebuild and Compact whether the document is theirs to close. A cancel during one database ends
 * these two runs, leaving the later ones untouched.
 */
#include "app/DBListCommands.h"

#include "app/CAppChess.h"
#include "app/DBWindowTables.h"
#include "app/Prefs.h"
#include "database/CDatabase.h"
#include "database/CGameIndex.h"
#include "foundation/Alerts.h"
#include "foundation/Failure.h"
#include "foundation/Logging.h"
#include "framework/CApplication.h"

namespace {

constexpr int16_t kDatabaseRow = 0x40;
constexpr int16_t kRebuildAsked = 7, kRebuildAnswer = 100;
constexpr int32_t kRemoveIndexMessage = 41005;

// The rows' files, taken before any command runs: a command may rescan
// the list.
struct Target {
  FSSpec spec;
  int32_t deleted;
};

CAppChess* App() { return static_cast<CAppChess*>(gApplication); }

// The database, opened; null when it does not open.
CDatabase* OpenTarget(const Target& target, bool show, Boolean* opened) {
  // OpenDatabase takes a pointer to a spec that is not const, so it gets a copy and the target
  // stays as it was.
  FSSpec spec = target.spec;
  CDatabase* db = nullptr;
  TRY { db = App()->OpenDatabase(&spec, 0, show, false, opened); }
  CATCH(code) { db = nullptr; }
  ENDTRY
  return db && db->gameIndex ? db : nullptr;
}

void Rebuild(const std::vector<Target>& targets, bool show) {
  bool asked = false;
  for (const Target& target : targets) {
    Boolean opened = false;
    CDatabase* db = OpenTarget(target, show, &opened);
    if (!db) continue;
    CGameIndex* index = db->gameIndex;
    if (index->opRunning) continue;
    // The question comes once, at the first database that opened and is idle, so a run with
    // nothing to rebuild never asks. Any answer but kRebuildAnswer ends the whole run.
    if (!asked && DoRebuildAlert(kRebuildAsked) != kRebuildAnswer) {
      if (opened) db->Close(false);
      return;
    }
    asked = true;
    index->indexState = kIndexRebuildRequested;
    printd("Reindex %.*s\n", db->dbSpec.name[0], reinterpret_cast<const char*>(db->dbSpec.name + 1));
    db->DoCommand(kCmdListRebuild);
    // Read before Close, since the index belongs to the document and may not outlive it.
    const bool cancelled = index->cancelRequested;
    if (opened) db->Close(false);
    if (cancelled) return;
  }
}

void Compact(const std::vector<Target>& targets) {
  for (const Target& target : targets) {
    // With no deleted games there is nothing to compact, so the database is not even opened.
    if (target.deleted == 0) continue;
    FSSpec spec = target.spec;
    Boolean opened = false;
    CDatabase* db = OpenTarget(target, false, &opened);
    if (!db) continue;
    // Compacting weighs the deleted games of the loaded index.
    if (db->gameIndex->indexState <= kIndexRebuildRequested) db->gameIndex->LoadIndex();
    db->DoCommand(kCmdListCompact);
    // The document is looked up again by its file because the old pointer may not survive the
    // command; null here means it is no longer open, and it then counts as not cancelled.
    db = dynamic_cast<CDatabase*>(App()->FindDocumentFromFile(&spec));
    const bool cancelled = db && db->gameIndex && db->gameIndex->cancelRequested;
    if (db && opened) db->Close(false);
    if (cancelled) return;
  }
}

void RemoveIndexes(const std::vector<Target>& targets) {
  if (DoMyAlert(kConfirmAlert, kRemoveIndexMessage) != 1) return;
  for (const Target& target : targets) {
    Boolean opened = false;
    CDatabase* db = OpenTarget(target, false, &opened);
    if (db && !db->gameIndex->opRunning) db->gameIndex->RemoveIndex();
  }
}

}  // namespace

void RunDBListCommand(int32_t command, const std::vector<int32_t>& rows, bool show) {
  std::vector<Target> databases;
  for (int32_t row : rows) {
    // Row numbers outside the present list are dropped, as are rows without the database flag.
    if (row < 0 || size_t(row) >= gDBList.size()) continue;
    const DBInfo& info = gDBList[size_t(row)];
    if (info.flags & kDatabaseRow) databases.push_back(Target{info.spec, info.delGames});
  }
  if (databases.empty()) return;
  switch (command) {
    case kCmdListRebuild: Rebuild(databases, show); return;
    case kCmdListCompact: Compact(databases); return;
    case kCmdListRemoveIndex: RemoveIndexes(databases); return;
    default: return;
  }
}
