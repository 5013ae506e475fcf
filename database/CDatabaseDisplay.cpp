// The database's window side: making and showing its window, refreshing
// its game list and its row of the database list, and the window's part in
// an index rebuild.
#include <cstring>

#include "database/CDatabase.h"
#include "database/DBInfo.h"
#include "database/DatabaseFormats.h"
#include "database/DatabaseHooks.h"
#include "database/DatabaseWindow.h"
#include "foundation/FileUtils.h"

namespace {
// Keeps the database's window and its row of the database list in step with the game index. The
// window is optional: the work on the index and the row goes on without one, and window calls are
// made only after a test of dbWindow. A rebuild remembers what ShowRebuildWindow returns and hands
// it to EndRebuildDisplay, which refreshes both displays and restores the window's earlier
// visibility.
constexpr int16_t kListedFlags = 0x0F;  // the DBInfo flags that GetDBFlags owns
}  // namespace

void CDatabase::MakeWindow() {
  if (!dbWindow && gDatabaseHooks.makeWindow) dbWindow = gDatabaseHooks.makeWindow(this);
}

void CDatabase::ShowDatabase() {
  MakeWindow();
  if (dbWindow) {
    dbWindow->Select();
    dbWindow->Update();
  }
  gameIndex->LoadIndex();
  if (dbWindow) {
    dbWindow->RunListCommand();
    dbWindow->RedrawStatusIcons();
  }
}

void CDatabase::ShowCommand(int32_t command, int16_t state) {
  if (dbWindow) dbWindow->ShowCommand(command, state);
}

void CDatabase::UpdateView(int32_t first, Boolean filterDeleted, int16_t kind) {
  DoSave();
  if (!dbWindow) return;
  listShowsDeleted = gShowDeletedGames;
  int32_t games = gameIndex->nGames;
  if (filterDeleted) {
    if (!gShowDeletedGames) DropDeletedGames();
    cursorRow = cursorGame = -1;  // rows of the undeleted games have moved
    dbWindow->ShowFilteredList(nMatches);
    return;
  }
  dbWindow->RunListCommand();
  dbWindow->UnselectList();
  if (first >= games) return;
  // Rows from first to the end are the new games: with first 100 and 103 games, rows 100 to 102
  // are selected and 3 is reported.
  dbWindow->SelectGameRange(first, games - 1);
  if (kind != 0) gameIndex->ShowProgress(kind, -2, games - first);
}

void CDatabase::UpdateDatabaseInfo() {
  if (!itsFile || !gameIndex) return;
  FSSpec spec = gameIndex->dataSpec;
  // A bundled database is listed by its folder, so the row is looked up by that and not by the
  // data file.
  if (gameIndex->isBundled) GetFolderSpec(&gameIndex->dataSpec, &spec);
  DBInfo* row = gDatabaseHooks.findDBListRow ? gDatabaseHooks.findDBListRow(spec) : nullptr;
  if (!row) {
    UpdateDatabaseList();
    return;
  }
  const CGameIndex& x = *gameIndex;
  row->type = kDatabaseFormatTable[formatNo - 1].type;
  // Without a main index the game count is unknown: -1 stands for it, and the result counts become
  // 0.
  row->nGames = x.hasMainIndex ? x.nGames : -1;
  row->delGames = x.delGames;
  for (int i = 0; i < 4; ++i) row->resultCounts[i] = x.hasMainIndex ? x.resultCounts[i] : 0;
  // Flags above the low four bits belong to the row and survive: 0x35 with 0x0A from GetDBFlags
  // gives 0x3A.
  row->flags = int16_t((row->flags & ~kListedFlags) | (GetDBFlags() & kListedFlags));
  if (gDatabaseHooks.dbListRowChanged) gDatabaseHooks.dbListRowChanged(row);
}

void CDatabase::UpdateDatabaseList() {
  if (gDatabaseHooks.updateDatabaseList) gDatabaseHooks.updateDatabaseList();
}

bool CDatabase::GetWindowRect(int16_t rect[4]) {
  if (!dbWindow || !dbWindow->IsVisible()) return false;
  dbWindow->GetSummaryRect(rect);
  return true;
}

bool CDatabase::ShowRebuildWindow() {
  // Read before the window is made and selected, which would hide the earlier state.
  bool wasVisible = dbWindow && dbWindow->IsVisible();
  MakeWindow();
  if (dbWindow) {
    dbWindow->Select();
    dbWindow->Update();
  }
  return wasVisible;
}

void CDatabase::ClearGameList() {
  if (dbWindow) dbWindow->DropListRows();
}

void CDatabase::ShowRebuiltGames(int32_t count) {
  nMatches = count;
  if (dbWindow) dbWindow->ShowSearchResults();
}

void CDatabase::EndRebuildDisplay(bool wasVisible) {
  if (dbWindow) dbWindow->RedrawStatusIcons();
  // Passing nGames as the first new game refreshes the list and leaves nothing selected.
  UpdateView(gameIndex->nGames, false, 0);
  UpdateDatabaseInfo();
  if (dbWindow && !wasVisible) dbWindow->Hide();
}
