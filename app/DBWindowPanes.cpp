/*
 * Draws the database window's coloured strips and status icons and handles its small controls. The
 * toolbar reads the open database and its index afresh at each draw, so a change there shows once
 * RefreshIcon has marked the status area for redrawing. The opening-moves button writes its choice
 * into the game list, and the chore passes a postponed preview refresh on to the window. Panes
 * reach shared state through DatabaseWindowOf, which relies on the pane sitting in a database
 * window.
 */
#include "app/DBWindowPanes.h"

#include <algorithm>
#include <cstring>

#include "app/CDatabaseResults.h"
#include "app/CDatabaseWindow.h"
#include "app/DBWindowTables.h"
#include "database/CDatabase.h"
#include "database/DatabaseFormats.h"
#include "foundation/CList.h"
#include "framework/CApplication.h"
#include "framework/CClipboard.h"
#include "framework/Commands.h"
#include "framework/Utilities.h"
#include "toolbox/controls/Appearance.h"
#include "toolbox/menus/Menus.h"
#include "toolbox/quickdraw/Cursors.h"
#include "toolbox/quickdraw/Icons.h"
#include "toolbox/text/Fonts.h"

REGISTER_CLASS(CColorPane, CPane);
REGISTER_CLASS(CDBHeader, CColorPane);
REGISTER_CLASS(CErasePane, CColorPane);
REGISTER_CLASS(CDBToolbar, CColorPane);
REGISTER_CLASS(CDBDialogText, CDialogText);
REGISTER_CLASS(COpeningMovesIconButton, CIconButton);
REGISTER_CLASS(CGameViewChore, CChore);

namespace {

constexpr int16_t kPositionIndexIcon = 1102, kOpeningsIcon = 1103, kOldOpeningsIcon = 1109;
constexpr int16_t kSQLIcon = 1102, kPadlockIcon = 1100;
constexpr int16_t kLineEndUnix = 2, kLineEndWindows = 3;
constexpr OSType kGamesFlavor = 'OFSD';

void PlotAt(const Rect& r, int16_t icon) { PlotIconID(&r, kAlignNone, kTransformNone, icon); }

}  // namespace

CDatabaseWindow* DatabaseWindowOf(const CPane* pane) { return static_cast<CDatabaseWindow*>(pane->GetWindow()); }

void ShowColorCursor(int16_t id) {
  if (CCrsrHandle cursor = GetCCursor(id)) {
    SetCCursor(cursor);
    DisposeCCursor(cursor);
  }
}

void CColorPane::Draw(const Rect* area) {
  // The port's back colour is shared by whatever draws next, so it is saved and put back around
  // the erase.
  RGBColor saved;
  GetBackColor(&saved);
  RGBBackColor(&background);
  EraseRect(area);
  RGBBackColor(&saved);
  DrawBorder(nullptr);
}

void CDBToolbar::Draw(const Rect* area) {
  CColorPane::Draw(area);
  CDatabase* db = DatabaseWindowOf(this)->Database();
  Prepare();
  Rect frameRect;
  FrameToQDR(&frame, &frameRect);
  // The status rectangles are relative to the toolbar's corner; this moves them to where the frame
  // lies in drawing coordinates.
  auto at = [&](const Rect& r) {
    Rect moved = r;
    OffsetRect(&moved, frameRect.left, frameRect.top);
    return moved;
  };
  TextMode(srcOr);
  Rect format = at(kFormatRect);
  // Format numbers start at 1 while the table starts at 0.
  DrawThemedCString(kDatabaseFormatTable[db->formatNo - 1].desc, &format, kThemeSmallSystemFont);
  if (db->formatNo == 4 || db->formatNo == 5) {
    const int16_t ending = db->gameIndex->lineEnding;
    Rect lineEnd = at(kLineEndRect);
    if (ending == kLineEndUnix) DrawThemedCString("unix", &lineEnd, kThemeSmallSystemFont);
    if (ending == kLineEndWindows) DrawThemedCString("win", &lineEnd, kThemeSmallSystemFont);
  }
  const CGameIndex* index = db->gameIndex;
  if (index->hasPosIndex) PlotAt(at(kPosRect), kPositionIndexIcon);
  // Once the statistics have changed, the opening file gets the icon for an outdated one.
  if (index->hasOpeningFile) PlotAt(at(kOpTreeRect), index->statsChanged ? kOldOpeningsIcon : kOpeningsIcon);
  if (index->hasSQL) PlotAt(at(kSQLRect), kSQLIcon);
  // A view gets no padlock even when it is read-only.
  if (db->readOnly && !db->isView) PlotAt(at(kPadlockRect), kPadlockIcon);
}

void CDBToolbar::RefreshIcon() {
  for (const Rect& r : {kFormatRect, kLineEndRect, kSQLRect, kPadlockRect, kPosRect, kOpTreeRect}) {
    // These are the rectangles Draw uses, offset in long frame coordinates; a status item added to
    // Draw needs its rectangle in this list too.
    const LongRect inFrame{frame.top + r.top, frame.left + r.left, frame.top + r.bottom, frame.left + r.right};
    RefreshLongRect(&inFrame);
  }
}

void CDBDialogText::DoCommand(int32_t command) {
  // Games on the clipboard go up to the supervisor instead of into the field as text; other pastes
  // and commands stay with the dialog text.
  if (command == cmdPaste && gClipboard && gClipboard->DataSize(kGamesFlavor) > 0) {
    itsSupervisor->DoCommand(command);
    return;
  }
  CDialogText::DoCommand(command);
}

Boolean COpeningMovesIconButton::Track() {
  CDatabaseResults* list = DatabaseWindowOf(this)->gameList;
  DrawIcon(true);
  MenuRef menu = GetMenu(kOpeningMovesMenu);
  int16_t item = 0;
  if (menu) {
    Prepare();
    Rect r;
    FrameToQDR(&frame, &r);
    Point corner{r.bottom, r.left};
    LocalToGlobal(&corner);
    item = PopUpSelect(menu, corner, 0, false);
    DisposeMenu(menu);
  }
  // Items 1 and 2 turn the moves off with -1; from item 3 on the ply is 2 * item - 6, so items 3,
  // 4 and 5 give 0, 2 and 4. Item 0, from a missing menu or no choice, keeps the old ply, and the
  // list is redrawn only on a change.
  const int16_t old = list->openingMovesPly;
  if (item == 1 || item == 2)
    list->openingMovesPly = -1;
  else if (item >= 3)
    list->openingMovesPly = int16_t(2 * item - 6);
  SetEngaged(list->openingMovesPly >= 0, false);
  DrawIcon(engaged);
  if (list->openingMovesPly != old) list->Refresh();
  return false;
}

void CGameViewChore::Perform(int32_t*) {
  // Cleared before the preview is shown, so that code run from ShowGameView does not take this
  // chore for one still waiting.
  window->gameViewChore = nullptr;
  window->ShowGameView();
}

int16_t WholeRowsHeight(const CPane* list, int16_t rowHeight, int16_t height, const Rect& sizeRect, int16_t margin) {
  // Half a row is added so that the later division, which rounds down, finds the nearest row. With
  // height 500, rows of 16, margin 20 and the list's top at 100, h is 508 and base 120; 388 / 16
  // gives 24 rows, hence 504. The size limits apply before the rounding.
  int32_t h = std::min<int32_t>(height + rowHeight / 2, sizeRect.bottom);
  h = std::max<int32_t>(h, sizeRect.top);
  LongRect frame;
  list->GetFrame(&frame);
  Point top;
  const LongPt topLeft{frame.top, frame.left};
  list->FrameToWind(&topLeft, &top);
  const int32_t base = margin + top.v;
  return int16_t(base + rowHeight * ((h - base) / rowHeight));
}
