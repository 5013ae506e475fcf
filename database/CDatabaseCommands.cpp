// The database document's commands and their menu states: what reaches it
// from its window and the window's panes through the chain of command.
// While an operation runs, only the preview switch (318) and the
// names switch (9007) act, and nothing is enabled.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "chess/CChessObj.h"
#include "chess/ChessPrefs.h"
#include "database/CDatabase.h"
#include "database/CheckGameParse.h"
#include "database/DBInfo.h"
#include "database/DatabaseHooks.h"
#include "database/DatabaseWindow.h"
#include "database/SortKeys.h"
#include "database/SaveHooks.h"
#include "foundation/Alerts.h"
#include "foundation/CList.h"
#include "foundation/CStringFile.h"
#include "foundation/Failure.h"
#include "foundation/Logging.h"
#include "framework/CBartender.h"
#include "framework/Commands.h"
#include "toolbox/appleevents/AppleEvents.h"
#include "toolbox/memory/MacMemory.h"

namespace {

enum : int32_t {
  kCmdSaveInNew = 209,
  kCmdImport = 210,
  kCmdMark = 311,
  kCmdUnmark = 312,
  kCmdDelete = 313,
  kCmdUndelete = 314,
  kCmdShowDeleted = 316,
  kCmdPreviewText = 318,
  kCmdStrip = 413,
  kCmdOpeningTree = 419,
  kCmdNewView = 501,
  kCmdOpenGames = 508,
  kCmdDuplicates = 516,
  kCmdDuplicatesAll = 517,
  kCmdEncodeAdded = 519,
  kCmdRebuild = 523,
  kCmdCompact = 524,
  kCmdRemoveIndex = 525,
  kCmdAnnotate = 608,
  kCmdNamesAsGiven = 9007,
  kCmdGetGames = 9200,
  kCmdMultifile = 9201,
  kCmdGetEntries = 9204,
  kCmdOpenGameAtFirst = 12801,
};
constexpr int32_t kPrefPreviewText = 246, kPrefConfirmDeletes = 886;
constexpr int16_t kConfirmAlert = 170;
constexpr int32_t kDeleteMessage = 41003, kRemoveIndexMessage = 41005;
constexpr int16_t kOpTiming = 9;
constexpr int16_t kSelectedRowFlag = 0x20, kDatabaseRowFlag = 0x40;

// Item 1 of the alert is the consent; any other answer counts as a refusal.
bool Confirmed(int32_t message) { return DoMyAlert(kConfirmAlert, message) == 1; }

// The database-list rows selected for a pass over other databases hold an
// undeleted game.
bool DatabaseListRowsWithGames() {
  if (!gDatabaseHooks.databaseListRows) return false;
  for (const DBInfo& row : gDatabaseHooks.databaseListRows())
    if ((row.flags & kSelectedRowFlag) && (row.flags & kDatabaseRowFlag) && row.nGames - row.delGames > 0)
      return true;
  return false;
}

// Without the hook both readings are 0, and so is the time worked out from them.
uint32_t Ticks() { return gDatabaseHooks.tickCount ? gDatabaseHooks.tickCount() : 0; }

void PrintTiming(uint32_t ticks, int32_t items) {
  // A tick is a sixtieth of a second: 120 ticks for 400 games print 5000.00 microseconds per game.
  // With no items nothing is printed, which also avoids dividing by zero.
  if (items > 0) printd("Time: %.*f \xB5s/game\n", 2, double(ticks) * 1000000.0 / (60.0 * items));
}

}  // namespace

// Returns 0 without a window, so a count above 0 also proves that dbWindow can be used. Several
// commands rely on that and don't test the pointer again.
int32_t CDatabase::SelectedRows() { return dbWindow ? dbWindow->SelectedRows() : 0; }

// The length of the list with no search applied: 100 games with 7 deleted give 93 rows, or 100
// while deleted games are shown.
int32_t CDatabase::WholeListRows() {
  return gameIndex->nGames - (gShowDeletedGames ? 0 : gameIndex->delGames);
}

// Decides both the menu state and, for many commands, whether DoCommand carries them out, so a
// change here alters both. checked is written on every path, starting from false.
bool CDatabase::IsCommandEnabled(int32_t command, bool* checked) {
  *checked = false;
  const bool writable = !readOnly;
  const int32_t selected = SelectedRows();
  // Stays -1 with nothing selected; the cases that use it test selected first, so no lookup is
  // made with -1.
  const int32_t first = selected > 0 ? MatchingGame(dbWindow->FirstSelectedRow(0)) : -1;
  // With more than one row selected the games' states aren't looked at: Mark is enabled for two
  // games even if both are marked already. A single game must be one that the command would
  // change.
  const bool several = selected > 1;
  switch (command) {
    case cmdClose:
    case cmdPageSetup:
    case cmdPrint:
    case kCmdRebuild:
    case kCmdNewView:
      return true;
    case cmdSave:
      // Either there are changes to write under the window's conditions, or this is a view that
      // has no file yet, which can be saved even when it isn't dirty.
      return ((writable || isView) && dirty && dbWindow && dbWindow->PreviewIsGopher()) || (isView && !itsFile);
    case cmdSaveAs:
      // The list must be complete: if 93 rows make the whole list, a search that leaves 40
      // disables the command.
      return !dbWindow || dbWindow->ListRows() == WholeListRows();
    case cmdCut:
    case cmdClear:
    case kCmdDelete:
      return writable && selected > 0 && (several || !IsDeleted(first));
    case cmdCopy:
      return true;
    case cmdPaste:
      return writable;
    case kCmdImport:
      return writable && gDatabaseHooks.chooseImportFiles != nullptr;
    case kCmdSaveInNew:
    case kCmdOpenGames:
    case kCmdAnnotate:
      return selected > 0;
    case kCmdMark:
      return writable && selected > 0 && (several || !gameIndex->IsMarked(first));
    case kCmdUnmark:
      return writable && selected > 0 && (several || gameIndex->IsMarked(first));
    case kCmdUndelete:
      return writable && selected > 0 && gShowDeletedGames && (several || IsDeleted(first));
    case kCmdShowDeleted:
      *checked = gShowDeletedGames;
      return gDatabaseHooks.updateDatabaseViews != nullptr;
    // The switch can be used for formats 4 to 6 only. Other formats show it checked but disabled,
    // whatever the preference says.
    case kCmdPreviewText:
      *checked = formatNo < 4 || formatNo > 6 || gDatabasePrefs.previewShowsText;
      return formatNo >= 4 && formatNo <= 6 && gDatabaseHooks.togglePreference != nullptr;
    case kCmdStrip:
      return selected > 0 && writable;
    case kCmdOpeningTree:
      return nMatches > 0 && gDatabaseHooks.showOpeningTree != nullptr;
    // The two duplicate commands share dupMode, and dupAllDatabases tells which one is checked, so
    // both can't be checked at once.
    case kCmdDuplicates:
      *checked = dupMode && !dupAllDatabases;
      return true;
    case kCmdDuplicatesAll:
      *checked = dupMode && dupAllDatabases;
      return DatabaseListRowsWithGames();
    case kCmdCompact:
      return writable && gameIndex->delGames > 0 && gameDocs->IsEmpty() && openingPanes->IsEmpty() &&
             viewUsers->IsEmpty();
    case kCmdRemoveIndex:
      return writable;
    case kCmdEncodeAdded:
      *checked = gDatabasePrefs.reencodeAddedGames;
      return true;
    default:
      return false;
  }
}

void CDatabase::UpdateMenus() {
  CDocument::UpdateMenus();
  // Disabled ahead of the early return, so that Save is off during an operation whatever the
  // inherited method made of it.
  gBartender->DisableCmd(cmdSave);
  if (gameIndex->opRunning) return;
  // A command with a case in IsCommandEnabled needs an entry here too; otherwise its menu item
  // isn't set by this method.
  const int32_t commands[] = {cmdClose, cmdSave, cmdSaveAs, cmdPageSetup, cmdPrint, cmdCut, cmdCopy, cmdPaste, cmdClear,
                          kCmdSaveInNew, kCmdImport, kCmdMark, kCmdUnmark, kCmdDelete, kCmdUndelete, kCmdShowDeleted,
                          kCmdPreviewText, kCmdStrip, kCmdOpeningTree, kCmdOpenGames, kCmdDuplicates,
                          kCmdDuplicatesAll, kCmdRebuild, kCmdCompact, kCmdRemoveIndex, kCmdAnnotate, kCmdNewView,
                          kCmdEncodeAdded};
  for (int32_t command : commands) {
    bool checked;
    const bool enabled = IsCommandEnabled(command, &checked);
    if (enabled)
      gBartender->EnableCmd(command);
    else
      gBartender->DisableCmd(command);
    if (checked) gBartender->CheckMarkCmd(command, true);
  }
  // These commands are numbered in a row from 12801, so an openGameAt of 2 checks 12803.
  gBartender->CheckMarkCmd(kCmdOpenGameAtFirst + gDatabasePrefs.openGameAt, true);
}

// Commands go through four stages: the two switches allowed during an operation, the guard that
// stops the rest while one runs, the fixed commands, and finally the save-in targets or the
// inherited handler.
void CDatabase::DoCommand(int32_t command) {
  if (command == kCmdPreviewText) {
    if (gDatabaseHooks.togglePreference) gDatabaseHooks.togglePreference(kPrefPreviewText);
    if (dbWindow) dbWindow->ForgetPreview();
    return;
  }
  if (command == kCmdNamesAsGiven) {
    gameIndex->namesAsGiven = !gameIndex->namesAsGiven;
    return;
  }
  if (gameIndex->opRunning) return;
  bool checked;
  switch (command) {
    case cmdSave:
      // A view without a file has nowhere to save to, so Save acts as Save As.
      if (isView && !itsFile)
        DoSaveFileAs();
      else
        CDocument::DoCommand(command);
      UpdateDatabaseList();
      return;
    case cmdSaveAs:
      if (!IsCommandEnabled(command, &checked)) return;
      DoSaveFileAs();
      UpdateDatabaseList();
      return;
    case cmdPageSetup:
    case cmdPrint:
      // The printer is made on first use and must exist before the inherited handler sees the
      // command.
      if (!itsPrinter) MakePrinter();
      CDocument::DoCommand(command);
      return;
    case cmdCut:
    case cmdClear:
    case kCmdDelete:
      if (readOnly || SelectedRows() == 0) return;
      // The question comes before the copy, so refusing a Cut leaves the clipboard as it was.
      if (PrefsShort(kPrefConfirmDeletes) && !Confirmed(kDeleteMessage)) return;
      // Copying must come first, while the selected rows still stand for the games about to be
      // deleted.
      if (command == cmdCut) DoCopy();
      DoDelete();
      return;
    case cmdCopy:
      ShowCommand(cmdCopy, 0);
      DoCopy();
      return;
    case cmdPaste:
      if (!readOnly) DoPaste();
      return;
    case kCmdSaveInNew:
      if (SelectedRows() > 0) DoSaveInNew();
      return;
    case kCmdImport:
      if (!IsCommandEnabled(command, &checked)) return;
      ChooseAndImport();
      return;
    case kCmdMark:
    case kCmdUnmark:
    case kCmdUndelete:
      if (!IsCommandEnabled(command, &checked)) return;
      ChangeSelectedGames(command);
      return;
    case kCmdShowDeleted: {
      // The old setting is kept because the hook is told the former value after the global has
      // changed.
      const Boolean former = gShowDeletedGames;
      gShowDeletedGames = !gShowDeletedGames;
      if (gDatabaseHooks.updateDatabaseViews) gDatabaseHooks.updateDatabaseViews(former);
      return;
    }
    case kCmdStrip:
      if (IsCommandEnabled(command, &checked)) DoStripAnnotations();
      return;
    case kCmdOpeningTree:
      if (!IsCommandEnabled(command, &checked)) return;
      ShowCommand(kCmdOpeningTree, 0);
      // With the Option key the database's own method runs in place of the hook. The hook is
      // called without a test because IsCommandEnabled has already required it.
      if (gDatabaseHooks.optionKeyDown && gDatabaseHooks.optionKeyDown())
        DoShowOpeningTree();
      else
        gDatabaseHooks.showOpeningTree(this);
      return;
    case kCmdOpenGames: DoOpenGame(); return;
    case kCmdDuplicates:
      // The argument is the mode being switched to, so it is worked out before ShowDuplicates
      // runs.
      ShowCommand(kCmdDuplicates, !dupMode);
      ShowDuplicates();
      return;
    case kCmdDuplicatesAll:
      ShowCommand(kCmdDuplicates, !dupMode);
      ShowDuplicatesAll();
      return;
    case kCmdRebuild: gameIndex->DoRebuildIndex(); return;
    case kCmdCompact:
      if (IsCommandEnabled(command, &checked)) CompactDatabase();
      return;
    case kCmdRemoveIndex:
      // A read-only database is turned away before the question is asked. Close comes last, and no
      // member is touched after it.
      if (readOnly || !Confirmed(kRemoveIndexMessage)) return;
      gameIndex->RemoveIndex();
      Close(false);
      return;
    case kCmdAnnotate:
      if (SelectedRows() > 0) DoAnnotate();
      return;
    case kCmdGetGames: GetGames(); return;
    case kCmdMultifile: gameIndex->SetMultifile(!gameIndex->isMultifile); return;
    case kCmdGetEntries: GetEntries(); return;
    default: break;
  }
  FSSpec target;
  // Save-in commands have no fixed numbers here: the hook recognises them and fills in the target
  // file. What it doesn't recognise goes to the inherited handler.
  if (gDatabaseHooks.saveInTarget && gDatabaseHooks.saveInTarget(command, target)) {
    DoSaveIn(target);
    return;
  }
  CDocument::DoCommand(command);
}

void CDatabase::ChooseAndImport() {
  // Zeroed so that it can be disposed of even if the choice is cancelled. After a choice Import
  // disposes of it, so it must not be freed here again.
  AEDescList files{};
  if (!gDatabaseHooks.chooseImportFiles(&files)) {
    AEDisposeDesc(&files);
    return;
  }
  if (gDatabaseSaveHooks.redrawWindows) gDatabaseSaveHooks.redrawWindows();
  Import(&files);
}

// Mark, unmark or undelete the game of every selected row; then saved and
// the list redrawn.
void CDatabase::ChangeSelectedGames(int32_t command) {
  // No test for a window is needed, as the command was enabled and so rows are selected. The
  // search resumes at row + 1 and ends on a negative row.
  for (int32_t row = dbWindow->FirstSelectedRow(0); row >= 0; row = dbWindow->FirstSelectedRow(row + 1)) {
    const int32_t n = MatchingGame(row);
    if (command == kCmdMark)
      gameIndex->MarkGame(n);
    else if (command == kCmdUnmark)
      gameIndex->UnmarkGame(n);
    else
      UndeleteGame(n);
  }
  DoSave();
  dbWindow->RedrawList();
}

// Needs a window and at least one selected row, which DoCommand has checked.
void CDatabase::DoDelete() {
  dbWindow->ScrollToSelection();
  const int32_t first = dbWindow->FirstSelectedRow(0);
  // Without a match list a row's game depends on the games deleted before
  // it, so the numbers are taken first.
  std::vector<int32_t> games;
  // If deleted games are hidden and rows 0 to 2 show games 10, 11 and 12, deleting game 10 at once
  // would make row 1 mean game 12 instead of 11.
  for (int32_t row = first; row >= 0; row = dbWindow->FirstSelectedRow(row + 1)) {
    if (matchList)
      DeleteGame(MatchingGame(row));
    else
      games.push_back(MatchingGame(row));
  }
  for (int32_t n : games) DeleteGame(n);
  DoSave();
  // While deleted games are shown their rows remain, so a redraw is enough; otherwise rows drop
  // out and the view has to be updated.
  if (gShowDeletedGames)
    dbWindow->RedrawList();
  else
    UpdateView(gameIndex->nGames, !dupMode, 0);
  const int32_t rows = dbWindow->ListRows();
  // Selects the row that moved up into the gap, or the last one: deleting rows 7 to 9 of 10 leaves
  // 7 rows, and min(7, 6) selects row 6. An emptied list gets no selection.
  if (rows > 0) dbWindow->SelectRow(std::min(first, rows - 1));
  UpdateDatabaseList();
}

// What opening means depends on listMode: a game in mode 0, a search for the chosen name in modes
// 1 and 2, a database in mode 3. Only the first selected row counts.
void CDatabase::DoOpenGame() {
  const int32_t row = dbWindow ? dbWindow->FirstSelectedRow(0) : -1;
  if (row < 0) return;
  switch (listMode) {
    case 0:
      ShowCommand(kCmdOpenGames, 0);
      OpenGame(MatchingGame(row));
      return;
    case 1:
    case 2: {
      if (!playersList || row >= nPlayers) return;
      // Copied out of the handle by value, so the record stays valid if a later call moves the
      // block.
      const NameRecord record = reinterpret_cast<const NameRecord*>(*playersList)[row];
      const unsigned char* name = gameIndex->namesPool->GetPString(record.name);
      char text[256];
      // The name is a Pascal string with its length in the first byte: 3, A, n, n copies three
      // characters and puts the zero at text[3]. A length is at most 255, so 256 bytes always hold
      // it.
      std::memcpy(text, name + 1, name[0]);
      text[name[0]] = 0;
      // List mode 1 fills search field 0 and mode 2 fills field 1. The text must be in place
      // before RunListCommand is called.
      dbWindow->SetSearchText(int16_t(listMode - 1), text);
      ShowNames(0);
      dbWindow->RunListCommand();
      return;
    }
    case 3: {
      DBInfo info;
      if (!gameIndex->GetDBInfo(row, info) || !gDatabaseHooks.showDatabase) return;
      gDatabaseHooks.showDatabase(info.spec);
      return;
    }
    default: return;
  }
}

// Times the reading and checking of the selected games, leaving out deleted ones. The numbers are
// gathered before the clock starts, so that work isn't counted and the total is known for the
// progress.
void CDatabase::GetGames() {
  std::vector<int32_t> games;
  for (int32_t row = dbWindow ? dbWindow->FirstSelectedRow(0) : -1; row >= 0; row = dbWindow->FirstSelectedRow(row + 1))
    if (!IsDeleted(MatchingGame(row))) games.push_back(MatchingGame(row));
  // Unsigned subtraction of the two readings stays right even if the tick counter wraps round once
  // in between.
  const uint32_t start = Ticks();
  int32_t read = 0;
  gameIndex->BeginOperation(kOpTiming, int32_t(games.size()));
  TRY {
    for (int32_t n : games) {
      if (gameIndex->cancelRequested) break;
      gameIndex->ShowProgress(kOpTiming, read, int32_t(games.size()));
      Handle data = ReadGame(n);
      // A game that can't be read isn't counted, so the average is taken over the games really
      // checked.
      if (!data) continue;
      CheckGameParse(nullptr, this, n, data);
      DisposeHandle(data);
      ++read;
    }
  }
  CATCH(code) {
    gameIndex->EndOperation(kOpTiming, 0);
    RERAISE;
  }
  ENDTRY
  gameIndex->EndOperation(kOpTiming, read);
  PrintTiming(Ticks() - start, read);
}

// Times GetEntry over the whole index, deleted games included, whatever is selected; the call is
// made for its duration alone.
void CDatabase::GetEntries() {
  const int32_t games = gameIndex->nGames;
  const uint32_t start = Ticks();
  gameIndex->BeginOperation(kOpTiming, games);
  TRY {
    for (int32_t n = 0; n < games && !gameIndex->cancelRequested; ++n) {
      gameIndex->ShowProgress(kOpTiming, n, games);
      GetEntry(n);
    }
  }
  CATCH(code) {
    gameIndex->EndOperation(kOpTiming, games);
    RERAISE;
  }
  ENDTRY
  gameIndex->EndOperation(kOpTiming, games);
  PrintTiming(Ticks() - start, games);
}
