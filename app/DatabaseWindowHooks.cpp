// The databases' requests that the database windows answer: the window
// itself, progress in its footer, the selection of its game list, the
// import dialog, and the refresh of every list after the deleted games
// were shown or hidden.
#include "app/DatabaseWindowHooks.h"

#include "app/CAppChess.h"
#include "app/Classify.h"
#include "app/CDatabaseResults.h"
#include "app/CDatabaseWindow.h"
#include "app/Prefs.h"
#include "database/CDatabase.h"
#include "database/DatabaseHooks.h"
#include "database/SaveHooks.h"
#include "foundation/CList.h"
#include "foundation/Failure.h"
#include "foundation/Strings.h"
#include "framework/CApplication.h"
#include "framework/CDesktop.h"
#include "framework/FileDialogs.h"

namespace {

constexpr int32_t kImportMessage = 32060, kImportAction = 32061;

// Follows the database's link back to its window. The result is null for no database or one
// without a window, and the hooks below test for that.
CDatabaseWindow* WindowOf(CDatabase* db) {
  return db && db->dbWindow ? static_cast<DBWindowLink*>(db->dbWindow)->window : nullptr;
}

// The database receives the link held inside the window, not the window itself; WindowOf makes the
// way back.
DatabaseWindow* MakeWindow(CDatabase* db) {
  auto* window = new CDatabaseWindow;
  TRY { window->IDatabaseWindow(CDatabaseWindow::kWindowID, db); }
  CATCH(code) {
    // Both pointers are cleared before the window goes, so that the database keeps no reference to
    // a disposed window when the failure reaches the caller.
    db->dbWindow = nullptr;
    db->itsWindow = nullptr;
    window->Dispose();
    RERAISE;
  }
  ENDTRY
  return &window->link;
}

// Every open database with a window, in the application's order.
template <typename Visit>
void ForEachDatabaseWindow(Visit visit) {
  CList* directors = gApplication ? gApplication->itsDirectors : nullptr;
  // The list counts from 1. Directors that are not databases fail the dynamic_cast and are
  // skipped.
  for (int32_t i = 1; directors && i <= directors->GetNumItems(); ++i)
    if (auto* db = dynamic_cast<CDatabase*>(static_cast<CObject*>(directors->NthItem(i))))
      if (CDatabaseWindow* window = WindowOf(db)) visit(db, window);
}

bool ChooseImportFiles(AEDescList* files) {
  Str255 message, action;
  PStrX(message, kImportMessage);
  PStrX(action, kImportAction);
  return OpenFileDialog(gSignature, 0, nullptr, NavFilterProc, NavEventProc, files, nullptr, message, action) == noErr;
}

std::vector<int32_t> SelectedGames(CDatabase* db) {
  std::vector<int32_t> games;
  CDatabaseWindow* window = WindowOf(db);
  if (!window) return games;
  CDatabaseResults* list = window->gameList;
  // Each search starts one row after the last hit: with rows 2 and 5 selected, CurSelect(0) gives
  // 2 and CurSelect(3) gives 5. A negative row or one past the matches ends the walk.
  for (int32_t row = list->CurSelect(0); row >= 0 && row < db->nMatches; row = list->CurSelect(row + 1))
    games.push_back(db->MatchingGame(row));
  return games;
}

}  // namespace

void InstallDatabaseWindowHooks() {
  DatabaseHooks& h = gDatabaseHooks;
  h.makeWindow = MakeWindow;
  h.showProgress = [](CGameIndex* index, int16_t kind, int32_t done, int32_t total) {
    // Progress of an index whose source is not a database, or has no window, is dropped.
    if (CDatabaseWindow* window = WindowOf(dynamic_cast<CDatabase*>(index->source)))
      window->ShowProgress(kind, done, total);
  };
  h.openingMovesPly = [] {
    auto* window = dynamic_cast<CDatabaseWindow*>(gDesktop ? gDesktop->GetTopWindow() : nullptr);
    return window ? window->gameList->openingMovesPly : int16_t(-1);
  };
  h.updateDatabaseViews = [](bool filterDeleted) {
    ForEachDatabaseWindow([&](CDatabase* db, CDatabaseWindow*) { db->UpdateView(db->gameIndex->nGames, filterDeleted, 0); });
  };
  h.togglePreference = [](int32_t offset) {
    TogglePref(offset);
    InstallPrefsReaders();
  };
  h.showDatabase = [](const FSSpec& spec) {
    // OpenDatabase takes a pointer to a modifiable file, so it gets a copy of the constant
    // argument; whether it opened is not passed on.
    FSSpec file = spec;
    Boolean opened = false;
    static_cast<CAppChess*>(gApplication)->OpenDatabase(&file, 0, true, false, &opened);
  };
  h.chooseImportFiles = ChooseImportFiles;

  DatabaseSaveHooks& s = gDatabaseSaveHooks;
  s.selectedGames = SelectedGames;
  s.allRowsSelected = [](CDatabase* db) {
    CDatabaseWindow* window = WindowOf(db);
    // An empty list does not count as fully selected.
    return window && window->gameList->nRows > 0 && window->gameList->IsAllSelected();
  };
}
