/*
 * Carries out a database's requests on its window by forwarding them to the window, its game list,
 * its preview and its search fields. Most methods are a single call; the others translate between
 * the two sides, such as inclusive game ranges, window bounds without the list's width, or fixed
 * text buffers. The window pointer must be set before the first call, as the methods use it
 * unchecked.
 */
#include "app/DBWindowLink.h"

#include <cstring>

#include "app/CDatabasePane.h"
#include "app/CDatabaseResults.h"
#include "app/CDatabaseWindow.h"
#include "app/DBWindowTables.h"
#include "app/DBWindowPanes.h"
#include "database/CDatabase.h"
#include "framework/CDesktop.h"
#include "framework/CWASTEText.h"
#include "framework/Utilities.h"
#include "toolbox/memory/MacMemory.h"

void DBWindowLink::Select() {
  if (!window->IsVisible()) window->Show();
  window->Select();
}

void DBWindowLink::Update() { gDesktop->UpdateWindows(); }

bool DBWindowLink::IsVisible() { return window->IsVisible(); }

void DBWindowLink::Hide() { window->Hide(); }

// The other window's rectangle comes without its database list, and this window's own list width
// is added back. If the other's right edge is 800 with a list of 150, the summary gives 650; with
// a list of 200 here, the right edge becomes 850.
void DBWindowLink::PlaceLike(DatabaseWindow* other) {
  int16_t r[4];
  other->GetSummaryRect(r);
  Rect bounds{r[0], r[1], r[2], int16_t(r[3] + window->dbListWidth)};
  RestoreWindowPos(window, &bounds);
}

void DBWindowLink::ClearSearchFields() {
  for (CDBDialogText* field : window->searchFields) field->SetTextPtr("", 0);
}

void DBWindowLink::RunListCommand() {
  window->searchPane->LayOut(true);
  window->DoCommand(kCmdSearch);
}

void DBWindowLink::RedrawStatusIcons() { window->UpdateStatusIcons(); }

void DBWindowLink::ShowCommand(int32_t command, int16_t state) { window->ShowCommand(command, state); }

void DBWindowLink::DropListRows() {
  CDatabaseResults* list = window->gameList;
  if (list->nRows > 0) list->DelRow(list->nRows, 0);
}

void DBWindowLink::ShowSearchResults() { window->ShowSearchResults(); }

void DBWindowLink::ShowFilteredList(int32_t rows) {
  // The list only shrinks here: with 500 rows and 120 to keep, DelRow removes 380 rows after row
  // 120. The selection is cleared because its row numbers belonged to the unfiltered list.
  CDatabaseResults* list = window->gameList;
  if (rows < list->nRows) list->DelRow(list->nRows - rows, rows);
  list->SelectNone();
  list->Refresh();
  window->ShowStats();
}

void DBWindowLink::UnselectList() { window->gameList->SelectNone(); }

void DBWindowLink::SelectGameRange(int32_t first, int32_t last) {
  // The caller's last game is inclusive while the list takes an end one past it, so 3 to 7 is
  // passed as 3, 8.
  window->gameList->SelectGameRange(first, last + 1);
  window->gameList->ScrollToSelection();
}

void DBWindowLink::GetSummaryRect(int16_t rect[4]) {
  Rect r;
  GetWindowPos(window, &r);
  rect[0] = r.top;
  rect[1] = r.left;
  rect[2] = r.bottom;
  rect[3] = int16_t(r.right - window->dbListWidth);
}

Handle DBWindowLink::PreviewText(int32_t n) {
  // Text is handed out only if the preview holds this very game and has some height; otherwise the
  // caller gets null and must be ready for it.
  if (window->shownGameNo != n || window->gameViewHeight == 0) return nullptr;
  return window->gameView->GetTextHandle() ? window->gameView->CopyTextRange(0, window->gameView->GetLength())
                                           : nullptr;
}

void DBWindowLink::SelectPreview(int32_t start, int32_t end) {
  window->gameView->SetSelection(start, end, true);
  window->gameView->BecomeGopher(true);
}

int16_t DBWindowLink::MatchingPly(int32_t n) {
  char texts[5][256];
  window->GetSearchTexts(texts);
  // MatchingMovNo takes an array of pointers, so the five buffers are wrapped; they live on this
  // stack frame and are valid only during the call.
  const char* const pointers[5] = {texts[0], texts[1], texts[2], texts[3], texts[4]};
  return window->Database()->MatchingMovNo(n, pointers, window->posFilters);
}

void DBWindowLink::SetSortType(int16_t sortType) { window->SetSortType(sortType); }

int32_t DBWindowLink::ListRows() { return window->gameList->nRows; }

int32_t DBWindowLink::SelectedRows() { return window->gameList->numSelected; }

int32_t DBWindowLink::FirstSelectedRow(int32_t from) { return window->gameList->CurSelect(from); }

void DBWindowLink::SelectRow(int32_t row) {
  // Clearing first makes the row the whole selection rather than an addition to it.
  window->gameList->SelectNone();
  window->gameList->SetSelect(row, true);
  window->gameList->ScrollToSelection();
}

void DBWindowLink::ScrollToSelection() { window->gameList->ScrollToSelection(); }

void DBWindowLink::RedrawList() { window->gameList->Refresh(); }

void DBWindowLink::GetSearchTexts(char texts[5][256]) { window->GetSearchTexts(texts); }

PosFilter* DBWindowLink::GetPosFilter() { return window->posFilters; }

void DBWindowLink::SetSearchText(int16_t field, const char* text) {
  window->searchFields[field]->SetTextPtr(text, int32_t(std::strlen(text)));
}

void DBWindowLink::ForgetPreview() {
  // With -1 as the shown game, PreviewText finds no match for a real game number until the preview
  // has been filled again.
  window->shownGameNo = -1;
  window->ScheduleGameView();
}

bool DBWindowLink::PreviewIsGopher() { return gGopher == window->gameView; }
