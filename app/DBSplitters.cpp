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

void FollowMouse(CPane* pane, const std::function<void(int16_t dh, int16_t dv)>& follow) {
  auto globalMouse = [pane] {
    pane->Prepare();
    Point mouse;
    GetMouse(&mouse);
    LocalToGlobal(&mouse);
    return mouse;
  };
  const Point start = globalMouse();
  Point last = start;
  while (StillDown()) {
    EventRecord event;
    WaitNextEvent(0, &event, 1, nullptr);
    const Point mouse = globalMouse();
    if (mouse.h == last.h && mouse.v == last.v) continue;
    last = mouse;
    follow(int16_t(mouse.h - start.h), int16_t(mouse.v - start.v));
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

void CDBDragPane::DoClick(Point, EventModifiers, uint32_t) {
  CDatabaseWindow* window = DatabaseWindowOf(this);
  const int16_t startWidth = window->dbListWidth;
  const int16_t clicks = gClicks;
  FollowMouse(this, [&](int16_t dh, int16_t) { window->SetDBList(int16_t(startWidth + dh)); });
  if (clicks == 2) window->DoCommand(kCmdShowDBList);
}

void CDBDragPane::AdjustCursor(Point, RgnHandle) { ShowColorCursor(kColumnCursor); }

void CDBDragPane::Draw(const Rect* area) {
  CColorPane::Draw(area);
  DrawGrip(this, 8);
}

void CDragPane::DoClick(Point, EventModifiers, uint32_t) {
  CDatabaseWindow* window = DatabaseWindowOf(this);
  const int16_t startHeight = window->gameViewHeight;
  const int16_t clicks = gClicks;
  FollowMouse(this, [&](int16_t, int16_t dv) { window->SetGameView(int16_t(startHeight - dv)); });
  if (clicks == 2) window->DoCommand(kCmdShowGameView);
}

void CDragPane::AdjustCursor(Point, RgnHandle) { ShowColorCursor(kRowCursor); }

void CDragPane::Draw(const Rect* area) {
  CColorPane::Draw(area);
  DrawGrip(this, 7);
}
