// The database window's commands: searches, sorting by the column
// buttons, the list modes, the panes shown, the layout saved as the
// default; the enabling of its menu items and toolbar buttons, and its keys.
#include <cstring>

#include "app/AppCommands.h"
#include "app/CDatabasePane.h"
#include "app/CDatabaseResults.h"
#include "app/CDatabaseWindow.h"
#include "app/CPosGameDoc.h"
#include "app/DBWindowPanes.h"
#include "app/DBWindowTables.h"
#include "app/Prefs.h"
#include "database/CDatabase.h"
#include "database/DatabaseHooks.h"
#include "database/PosFilter.h"
#include "foundation/Alerts.h"
#include "foundation/CIndexFile.h"
#include "foundation/Failure.h"
#include "foundation/Strings.h"
#include "framework/CApplication.h"
#include "framework/CBartender.h"
#include "framework/CWASTEText.h"
#include "framework/Commands.h"
#include "framework/Utilities.h"
#include "framework/widgets/CDialogText.h"
#include "framework/widgets/CIconButton.h"
#include "framework/widgets/CTextButton.h"
#include "toolbox/memory/MacMemory.h"
#include "toolbox/quickdraw/Cursors.h"

namespace {

// A pane that was hidden comes back at these fixed sizes, not at the size it had before it was
// hidden.
constexpr int16_t kShownGameView = 120;
constexpr int16_t kShownDBList = 198;
constexpr char kReturn = 13, kEnter = 3;
constexpr int16_t kRebuilding = kIndexRebuilding;

// Sort types of the column buttons with Option held (the first three).
int16_t OptionSortType(int16_t column) {
  // Columns 3 and 4 have no second sort, so Option changes nothing there and the column number
  // itself is the type. Column 1 has two: 6 with Option alone, 8 when Control is held as well.
  switch (column) {
    case 0: return 5;
    case 1: return ControlKeyIsDown() ? 8 : 6;
    case 2: return 7;
    default: return column;
  }
}

// The column button that shows a sort type.
int16_t ButtonOfSortType(int16_t type) {
  // The reverse of the mapping above, for every type a button can stand for: 0 to 4 are the
  // columns themselves, 5 to 7 are the Option sorts of columns 0 to 2, and what is left, such as
  // 8, belongs to column 1. So types 1, 6 and 8 all light button 1. A negative type counts as 0,
  // which keeps the result usable as an index into sortButtons.
  if (type < 0) type = 0;
  if (type <= 4) return type;
  if (type <= 7) return int16_t(type - 5);
  return 1;
}

}  // namespace

// Turns each Pascal string into a C string. The length byte is at most 255, so the text and its
// closing zero always fit the 256 bytes of a row.
void CDatabaseWindow::GetSearchTexts(char texts[kColumns][256]) {
  for (int i = 0; i < kColumns; ++i) {
    Str255 text;
    searchFields[i]->GetTextString(text);
    std::memcpy(texts[i], text + 1, text[0]);
    texts[i][text[0]] = 0;
  }
}

// The one place where enabling is decided: UpdateMenus and UpdateToolbar both ask here, so menu
// items and buttons cannot disagree. `pressed` is set on every path, also when the command is
// disabled.
bool CDatabaseWindow::CommandState(int32_t command, bool* pressed) {
  CDatabase* db = Database();
  const CGameIndex* index = db->gameIndex;
  const bool busy = Busy();
  *pressed = false;
  // Stop is the exact opposite of the rest: it is enabled only during an operation, and everything
  // else is disabled then.
  if (command == kCmdStop) return busy;
  if (busy) return false;
  const bool positionSearch = index->hasPosIndex || (db->isView && !index->hasMainIndex);
  switch (command) {
    case kCmdClearSearch: {
      // The size of the list with no search in force. With 1000 games of which 40 are deleted and
      // not listed, that is 960, so 960 matches in the plain game list leave nothing to clear and
      // the command is off.
      const int32_t whole = index->nGames - (db->listShowsDeleted ? 0 : index->delGames);
      return db->nMatches != whole || db->dupMode || db->listMode != 0;
    }
    case kCmdSaveLayout:
    case kCmdSearch:
    case kCmdSearchNotMatching:
      return true;
    case kCmdPositionSearch:
      *pressed = posFilters->valid;
      return positionSearch;
    case kCmdDuplicates:
      *pressed = db->dupMode;
      return positionSearch;
    case kCmdShowDBList:
      *pressed = dbListWidth > 0;
      return true;
    case kCmdShowGameView:
      *pressed = gameViewHeight > 0;
      return true;
    // List mode 3 needs its own case ahead of the range test in the default branch, because unlike
    // the other modes it is offered only when the database is a view.
    case kCmdListModeFirst + 3:
      *pressed = db->listMode == 3;
      return db->isView;
    case kCmdRebuildIndex:
      *pressed = index->indexState == kRebuilding;
      return true;
    default:
      if (command >= kCmdListModeFirst && command <= kCmdListModeLast) {
        *pressed = db->listMode == command - kCmdListModeFirst;
        return true;
      }
      // Commands the window does not know are put to the database, which gets `pressed` to fill in
      // as well.
      return db->IsCommandEnabled(command, pressed);
  }
}

// The task is judged by where the keyboard focus is when it arrives, not by the task itself.
void CDatabaseWindow::Notify(CTask* task) {
  if (gGopher && member(gGopher, CDBDialogText))
    CDialogWindow::NotifyClean(task);
  else
    CDialogWindow::Notify(task);
}

void CDatabaseWindow::UpdateMenus() {
  CDialogWindow::UpdateMenus();
  // While an operation runs, only what the base class has enabled stays as it is; nothing of the
  // window's own is added.
  if (Busy()) return;
  for (int32_t command : {kCmdSaveLayout, kCmdClearSearch, kCmdSearch, kCmdSearchNotMatching, kCmdPositionSearch,
                          kCmdDuplicates, kCmdShowGameView, kCmdShowDBList}) {
    bool pressed;
    if (!CommandState(command, &pressed)) continue;
    gBartender->EnableCmd(command);
    // Of these commands only the two pane switches carry a check mark in the menu; the pressed
    // state of the others shows on the toolbar alone.
    if (command == kCmdShowGameView || command == kCmdShowDBList) gBartender->CheckMarkCmd(command, pressed);
  }
  // The two line-spacing commands act on the preview text, so they are offered only while it has
  // the focus.
  if (gGopher == gameView) {
    gBartender->EnableCmd(cmdOneAndHalf);
    gBartender->EnableCmd(cmdDouble);
  }
  Str255 text;
  PStrX(text, kSaveInText);
  gBartender->SetCmdText(kCmdSaveInNew, text);
}

// A button's view ID is its command number, which is how the table and the toolbar are joined.
// Table entries without a button are passed over.
void CDatabaseWindow::UpdateToolbar() {
  for (const ToolbarButton& b : kToolbarButtons) {
    auto* button = static_cast<CIconButton*>(toolbar->FindViewByID(b.command));
    if (!button) continue;
    bool pressed;
    const bool enabled = CommandState(b.command, &pressed);
    button->SetEnable(enabled, true);
    button->SetEngaged(pressed, true);
  }
}

void CDatabaseWindow::Dawdle(int32_t* maxSleep) {
  // The toolbar is brought up to date from here rather than by each change of state, so the sleep
  // is capped to keep the buttons from lagging behind.
  if (*maxSleep > 15) *maxSleep = 15;
  UpdateToolbar();
  // ShowStats stores the count it has used in lastSelCount, so the footer is made anew once per
  // change in the number of selected rows and not on every idle call.
  if (gameList->numSelected != lastSelCount && !Busy()) {
    ShowStats();
    UpdateStatusIcons();
  }
}

// During an operation the watch cursor replaces whatever cursor the panes under the mouse would
// choose.
void CDatabaseWindow::DispatchCursor(Point where, RgnHandle mouseRgn) {
  if (Busy()) {
    ShowWatch();
    return;
  }
  CDialogWindow::DispatchCursor(where, mouseRgn);
}

// Return and Enter never reach the base class. They start a search from a text field and open the
// selected games from the list; with the focus elsewhere they do nothing.
void CDatabaseWindow::DoKeyDown(char character, unsigned char keyCode, EventRecord* event) {
  if (character == kReturn || character == kEnter) {
    if (gGopher && member(gGopher, CDialogText))
      DoCommand(kCmdSearch);
    else if (gGopher == gameList)
      DoCommand(kCmdOpenGames);
    return;
  }
  CDialogWindow::DoKeyDown(character, keyCode, event);
}

// The engaged state is set before the click is simulated, so the button ends in the state asked
// for. A command without a toolbar button is ignored, which lets callers pass any command.
void CDatabaseWindow::ShowCommand(int32_t command, int16_t state) {
  auto* button = static_cast<CIconButton*>(toolbar->FindViewByID(command));
  if (!button) return;
  button->SetEngaged(state != 0, false);
  button->SimulateClick();
}

// The order of the tests decides what works during an operation. Stop and the two pane switches
// come first and always run; a list mode is swallowed when busy; commands that are not the
// window's own go on to the base class even then; the window's own are dropped.
void CDatabaseWindow::DoCommand(int32_t command) {
  CDatabase* db = Database();
  const bool busy = Busy();
  switch (command) {
    case kCmdStop:
      // Stop only raises a flag on the index. Nothing is undone or freed here, so the running
      // operation still ends through its own code.
      db->gameIndex->cancelRequested = true;
      return;
    case kCmdShowGameView:
      ToggleGameView();
      return;
    case kCmdShowDBList:
      ToggleDatabaseList();
      return;
    default:
      break;
  }
  if (command >= kCmdListModeFirst && command <= kCmdListModeLast) {
    // Choosing the mode already shown does nothing, which spares the new search that SetListMode
    // ends with.
    if (db->listMode != command - kCmdListModeFirst && !busy) SetListMode(int16_t(command - kCmdListModeFirst));
    return;
  }
  // Save and Close are caught here so that they are held back while busy, and so that Save goes to
  // the database directly.
  const bool own = command == cmdClose || command == cmdSave || command == kCmdSaveLayout ||
                   command == kCmdClearSearch || command == kCmdSearch || command == kCmdSearchNotMatching ||
                   command == kCmdPositionSearch ||
                   (command >= kCmdSortFirst && command <= kCmdSortLast);
  if (!own) {
    CDialogWindow::DoCommand(command);
    return;
  }
  if (busy) return;
  switch (command) {
    case cmdClose: Close(); return;
    case cmdSave: db->DoSave(); return;
    case kCmdSaveLayout: SaveLayout(); return;
    case kCmdClearSearch: ClearSearch(); return;
    case kCmdSearch: Search(1); return;
    case kCmdSearchNotMatching: Search(2); return;
    case kCmdPositionSearch:
      ShowCommand(kCmdPositionSearch, 1);
      SetupPosSearch(this);
      return;
    // Only the sort range is left at this point, because `own` let nothing else through; the
    // difference is the column number.
    default: SortByColumn(int16_t(command - kCmdSortFirst)); return;
  }
}

// The cleared block is already a valid end of a chain: its `next` is null and its `valid` is
// false. The caller owns it. On failure memFullErr is raised if the Memory Manager reports no
// error of its own, so null is never returned.
PosFilter* NewPosFilter() {
  auto* filter = reinterpret_cast<PosFilter*>(NewPtrClear(sizeof(PosFilter)));
  if (!filter) Failure(MemError() ? MemError() : OSErr(memFullErr));
  return filter;
}

void ForgetFurtherFilters(PosFilter* first) {
  for (PosFilter* f = first->next; f;) {
    // The link must be read before the block is released, since the memory is not ours afterwards.
    PosFilter* next = f->next;
    DisposePtr(reinterpret_cast<Ptr>(f));
    f = next;
  }
  // The first filter stays with its owner, so its link has to be cut or it would point at released
  // memory.
  first->next = nullptr;
}

// Mode 1 looks for games that match, mode 2 for those that do not. In duplicates mode no search is
// made here: the flag is cleared first and the database's own duplicates command takes over.
void CDatabaseWindow::Search(int16_t mode) {
  CDatabase* db = Database();
  if (db->dupMode) {
    db->dupMode = false;
    db->DoCommand(kCmdDuplicates);
    return;
  }
  ShowCommand(kCmdSearch, 0);
  char texts[kColumns][256];
  GetSearchTexts(texts);
  const char* const pointers[kColumns] = {texts[0], texts[1], texts[2], texts[3], texts[4]};
  // A failed search may already have changed the match list, so the rows are brought into line
  // with it before the error is passed on.
  TRY { db->DoSearch(pointers, posFilters, mode, nullptr); }
  CATCH(code) {
    ShowSearchResults();
    RERAISE;
  }
  ENDTRY
  ShowSearchResults();
}

void CDatabaseWindow::ClearSearch() {
  CDatabase* db = Database();
  ShowCommand(kCmdClearSearch, 0);
  for (CDBDialogText* field : searchFields) field->SetTextPtr("", 0);
  // The further links must go before the first filter is zeroed: the memset wipes `next`, and the
  // rest of the chain could then no longer be reached or released.
  ForgetFurtherFilters(posFilters);
  std::memset(posFilters, 0, sizeof *posFilters);
  ShowCommand(kCmdPositionSearch, 0);
  searchFields[0]->BecomeGopher(true);
  // Here dupMode is still set when the duplicates command is sent, unlike in Search, which clears
  // it beforehand.
  if (db->dupMode) {
    db->DoCommand(kCmdDuplicates);
    return;
  }
  const char* const empty[kColumns] = {"", "", "", "", ""};
  // Mode 0 with empty texts and a zeroed filter asks for the list without any condition.
  db->DoSearch(empty, posFilters, 0, nullptr);
  ShowSearchResults();
}

// A click on the column already sorted by only turns the direction round; any other sort type
// makes a new sort. In the name lists the five buttons share two sorts, by name for columns 0 and
// 1 and by count for the rest.
void CDatabaseWindow::SortByColumn(int16_t column) {
  CDatabase* db = Database();
  CGameIndex* index = db->gameIndex;
  int16_t type = column;
  if (db->listMode != 0)
    type = column < 2 ? kSortNames : kSortNameCounts;
  else if (OptionKeyIsDown())
    type = OptionSortType(column);
  if (type == index->sortType) {
    // The direction is held in both the database and the index, and the two must stay equal. The
    // order itself is not touched, so no sort is needed.
    db->listReversed = index->listReversed = !index->listReversed;
    ShowSearchResults();
    return;
  }
  // The direction goes back to ascending only when another button takes over. Going from type 0 to
  // its Option sort 5 stays on button 0 and keeps a reversed list reversed.
  if (ButtonOfSortType(type) != sortIndex) db->listReversed = index->listReversed = false;
  // opRunning has to be cleared on both ways out, or the index would seem in use for good. Since
  // sortType is set only after a successful sort, a failed one leaves the old type on record.
  TRY {
    index->opRunning = true;
    db->Sort(type);
    index->opRunning = false;
  }
  CATCH(code) {
    index->opRunning = false;
    RERAISE;
  }
  ENDTRY
  index->sortType = type;
  // The selection is by row, and after a sort the same rows hold other games.
  gameList->SelectNone();
  ShowSearchResults();
}

void CDatabaseWindow::SetSortType(int16_t type) {
  const int16_t button = ButtonOfSortType(type);
  CTextButton* b = sortButtons[button];
  const bool descending = Database()->gameIndex->listReversed, alternate = type > 4;
  // This comes before the early return below because the direction or the alternate sort can
  // change while the same button stays pressed, and it must then be drawn again.
  if (b->descending != descending || b->alternate != alternate) {
    b->descending = descending;
    b->alternate = alternate;
    b->Refresh();
  }
  if (button == sortIndex) return;
  // sortIndex is -1 before the first sort is shown, so there may be no old button to release.
  if (sortIndex >= 0) sortButtons[sortIndex]->SetOn(false);
  b->SetOn(true);
  sortIndex = button;
}

void CDatabaseWindow::SetListMode(int16_t mode) {
  CDatabase* db = Database();
  // The old mode's button is released before ShowNames, while db->listMode still names the old
  // mode.
  ShowCommand(kCmdListModeFirst + db->listMode, 0);
  db->ShowNames(mode);
  const Rect none{0, 0, 0, 0};
  // The rectangle holds changes to the edges, not a new size. All zeros leave the pane as large as
  // it is but still run its resize code.
  searchPane->ChangeSize(&none, true);
  ShowCommand(kCmdListModeFirst + mode, 1);
  // The rows still belong to the old mode; running the search again rebuilds the list for the new
  // one.
  DoCommand(kCmdSearch);
}

void CDatabaseWindow::ToggleGameView() {
  const bool hidden = gameViewHeight == 0;
  ShowCommand(kCmdShowGameView, hidden ? 1 : 0);
  // The height must be set before ShowGameView is called, since that returns at once while the
  // height is 0. The list takes the focus so that it is not left in a view just hidden.
  SetGameView(hidden ? kShownGameView : 0);
  gameList->BecomeGopher(true);
  ShowGameView();
}

void CDatabaseWindow::ToggleDatabaseList() {
  const bool hidden = dbListWidth == 0;
  ShowCommand(kCmdShowDBList, hidden ? 1 : 0);
  SetDBList(hidden ? kShownDBList : 0);
  gameList->BecomeGopher(true);
}

void CDatabaseWindow::SaveLayout() {
  if (DoMyAlert(kConfirmAlert, kSaveLayoutMessage) != 1) return;
  Rect r;
  GetWindowPos(this, &r);
  // The rectangle is saved as if the database list were hidden, because the list's width is saved
  // on its own. A right edge at 700 with a list of 198 is stored as 502.
  r.right = int16_t(r.right - dbListWidth);
  SetRecordRect(gPrefsPtr, kPrefDBWindowRect, r);
  // Positions are kept in thousandths but saved in hundredths, rounded: 454 becomes 45 and 455
  // becomes 46. Each preference takes two bytes, hence the step.
  for (int i = 0; i < kColumns; ++i) SetPref(kPrefColumnPositions + 2 * i, int16_t((columnPositions[i] + 5) / 10));
  SetPref(kPrefDBSortKey, Database()->gameIndex->sortType);
  SetPref(kPrefListFont, gameList->fontNum);
  SetPref(kPrefListSize, gameList->fontSize);
  SetPref(kPrefDBListPaneWidth, dbListWidth);
  SetPref(kPrefGameViewHeight, gameViewHeight);
  MarkPrefsDirty();
  SavePrefs();
}

// The common end of searches and sorts: it fits the row count to the current list mode, shows the
// sort button, then, for the game list only, chooses a selection and makes the footer and game
// view anew.
void CDatabaseWindow::ShowSearchResults() {
  CDatabase* db = Database();
  int32_t rows = 0;
  switch (db->listMode) {
    case 0: rows = db->nMatches; break;
    case 1:
    case 2: rows = db->nPlayers; break;
    case 3: rows = db->gameIndex->memberRefs ? db->gameIndex->memberRefs->GetSize() : 0; break;
    default: break;
  }
  // Rows are added or removed only at the end and by the difference. From 100 rows to 60, 40 rows
  // are deleted starting at row 60.
  if (rows > gameList->nRows)
    gameList->AddRow(rows - gameList->nRows, gameList->nRows);
  else if (rows < gameList->nRows)
    gameList->DelRow(gameList->nRows - rows, rows);
  SetSortType(db->gameIndex->sortType);
  gameList->Refresh();
  gameList->SelectNone();
  if (db->listMode != 0) return;
  const bool moveStats = db->moveStats && db->nMatches > 0;
  // The command is a toggle, so it may be sent only when the view is hidden; otherwise it would
  // close the view that the statistics need.
  if (moveStats && gameViewHeight == 0) DoCommand(kCmdShowGameView);
  // With move statistics no row is selected, because a selected game would put its preview in
  // their place.
  if (!moveStats && rows > 0) {
    gameList->SetSelect(0, true);
    db->itsGopher = gameList;
  }
  // An inactive database keeps its focus for later and does not take the keyboard from the active
  // document.
  if (db->IsActive() && db->itsGopher) db->itsGopher->BecomeGopher(true);
  ShowStats();
  ShowMoveStats();
  UpdateStatusIcons();
  gameList->ScrollToSelection();
  Update();
}
