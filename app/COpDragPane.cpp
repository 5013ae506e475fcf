#include "app/COpDragPane.h"

#include <algorithm>
#include <cstdlib>

#include "app/AppQuickDraw.h"
#include "app/CGameWindow.h"
#include "app/COpeningPane.h"
#include "app/DBWindowPanes.h"
#include "app/DBWindowTables.h"
#include "toolbox/quickdraw/Regions.h"

REGISTER_CLASS(COpDragPane, CPane);

namespace {

constexpr int16_t kRowHeight = 13;
constexpr int16_t kDragLimit = 450;
constexpr int16_t kSlop = 30;

// The grey outline of the strip moved down by dv, drawn or taken away.
void ToggleOutline(CPane* pane, int16_t dv) {
  pane->Prepare();
  RgnHandle saved = NewRgn();
  if (!saved) return;
  GetClip(saved);
  const Rect everywhere{-32000, -32000, 32000, 32000};
  ClipRect(&everywhere);
  Rect r;
  pane->FrameToQDR(&pane->frame, &r);
  OffsetRect(&r, 0, dv);
  Pattern grey;
  GetQDGlobalsGray(&grey);
  PenPat(&grey);
  PenMode(patXor);
  FrameRect(&r);
  PenNormal();
  SetClip(saved);
  DisposeRgn(saved);
}

}  // namespace

int16_t TreeRowsForDrag(int16_t clickV, int16_t dv) {
  const int32_t y = std::clamp<int32_t>(int32_t(dv) + clickV, -kDragLimit, kDragLimit);
  return int16_t(-y / kRowHeight);
}

// Measured from the press itself, so that mouse moves that came before
// the tracking began still count.
void COpDragPane::DoClick(Point hitPt, EventModifiers, uint32_t) {
  LongPt inFrame;
  QDToFrame(hitPt, &inFrame);
  const auto clickV = int16_t(inFrame.v - frame.top);
  Prepare();
  Point press = hitPt;
  LocalToGlobal(&press);
  Point moved{0, 0};
  bool shown = false;
  FollowMouse(this, [&](int16_t, int16_t) {
    if (shown) ToggleOutline(this, moved.v);
    Point mouse;
    GetMouse(&mouse);
    LocalToGlobal(&mouse);
    moved = Point{int16_t(std::clamp<int>(mouse.v - press.v, -kDragLimit, kDragLimit)), int16_t(mouse.h - press.h)};
    ToggleOutline(this, moved.v);
    shown = true;
  });
  if (!shown) return;
  ToggleOutline(this, moved.v);
  // Let go too far off the strip: the drag is dropped.
  if (std::abs(moved.h) > width + kSlop) return;
  const int16_t rows = TreeRowsForDrag(clickV, moved.v);
  if (rows == 0) return;
  auto* tree = static_cast<COpeningPane*>(itsEnclosure);
  static_cast<CGameWindow*>(GetWindow())->DoShowOpeningTree(int16_t(tree->visibleRows + rows));
}

void COpDragPane::AdjustCursor(Point, RgnHandle) { ShowColorCursor(kRowCursor); }
