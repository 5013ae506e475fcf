// The database window's two splitters: the one right of the database list
// sets its width, the one above the game view the view's height. Both
// follow the mouse about once a tick.
#include "app/AppQuickDraw.h"
#include "app/CDatabaseWindow.h"
#include "app/DBWindowPanes.h"
#include "app/DBWindowTables.h"
#include "toolbox/events/Events.h"
#include "toolbox/quickdraw/Icons.h"
#include "framework/CView.h"

REGISTER_CLASS(CDBDragPane, CColorPane);
REGISTER_CLASS(CDragPane, CColorPane);

void FollowMouse(CPane* pane, const std::function<void(Point)>& follow) {
  Point last{-32768, -32768};
  while (StillDown()) {
    EventRecord event;
    WaitNextEvent(0, &event, 1, nullptr);
    pane->Prepare();
    Point mouse;
    GetMouse(&mouse);
    if (mouse.h == last.h && mouse.v == last.v) continue;
    last = mouse;
    follow(mouse);
  }
}

namespace {

// The splitter's icon, centred (its vertical place differs by a pixel
// between the two).
void DrawGrip(CPane* pane, int16_t top) {
  Rect r;
  pane->FrameToQDR(&pane->frame, &r);
  const int16_t h = int16_t(r.left + pane->width / 2 - 7), v = int16_t(r.top + pane->height / 2 - top);
  const Rect icon{v, h, int16_t(v + 16), int16_t(h + 16)};
  if (CIconHandle grip = GetCIcon(kSplitterIcon)) {
    PlotCIcon(&icon, grip);
    DisposeCIcon(grip);
  }
}

}  // namespace

void CDBDragPane::DoClick(Point hitPt, EventModifiers, uint32_t) {
  CDatabaseWindow* window = DatabaseWindowOf(this);
  const int16_t startWidth = window->dbListWidth;
  const int16_t clicks = gClicks;
  Point start = hitPt;
  FollowMouse(this, [&](Point mouse) { window->SetDBList(int16_t(startWidth + mouse.h - start.h)); });
  if (clicks == 2) window->DoCommand(kCmdShowDBList);
}

void CDBDragPane::AdjustCursor(Point, RgnHandle) { ShowColorCursor(kColumnCursor); }

void CDBDragPane::Draw(const Rect* area) {
  CColorPane::Draw(area);
  DrawGrip(this, 8);
}

void CDragPane::DoClick(Point hitPt, EventModifiers, uint32_t) {
  CDatabaseWindow* window = DatabaseWindowOf(this);
  const int16_t startHeight = window->gameViewHeight;
  const int16_t clicks = gClicks;
  Point start = hitPt;
  FollowMouse(this, [&](Point mouse) { window->SetGameView(int16_t(startHeight + start.v - mouse.v)); });
  if (clicks == 2) window->DoCommand(kCmdShowGameView);
}

void CDragPane::AdjustCursor(Point, RgnHandle) { ShowColorCursor(kRowCursor); }

void CDragPane::Draw(const Rect* area) {
  CColorPane::Draw(area);
  DrawGrip(this, 7);
}
