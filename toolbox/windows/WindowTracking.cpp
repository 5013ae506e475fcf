/*
 * Finds which window part lies under a global point and follows the mouse until the button is
 * released. FindWindow takes the first visible window in the shared front-to-back list whose
 * structure holds the point. The trackers block in one polling loop and keep their state in
 * captured locals. Dragging moves the real window at once, while growing only inverts an outline
 * and returns a size for the caller to apply.
 */
#include <algorithm>

#include "toolbox/hosts/Screen.h"
#include "toolbox/quickdraw/QuickDraw.h"
#include "toolbox/windows/WindowRecord.h"

namespace {

// Calls follow(mouse) on every poll while the button is down, and once more
// for where it was released; each poll moves the host's clock on.
template <typename Follow>
void TrackMouse(Follow follow) {
  Point mouse;
  while (WaitMouseUpAt(&mouse)) follow(mouse);
  follow(mouse);
}

Point PinInRect(Point p, const Rect& r) {
  // The right edge is exclusive, so the largest result is right - 1. The inner max keeps the upper
  // bound from falling below the lower one, as std::clamp requires: left 10 and right 10 give 10.
  p.h = std::clamp(p.h, r.left, int16_t(std::max(r.left, int16_t(r.right - 1))));
  p.v = std::clamp(p.v, r.top, int16_t(std::max(r.top, int16_t(r.bottom - 1))));
  return p;
}

WindowPartCode PartOf(WindowRef w, Point where) {
  if (w->kind < 0) return inSysWindow;
  Rect grow = GrowBoxRect(w), goAway = GoAwayBoxRect(w), zoom = ZoomBoxRect(w);
  // The boxes count only while the window is highlighted; otherwise the same point is content or
  // drag area.
  if (PtInRect(where, &w->content)) return w->hilited && PtInRect(where, &grow) ? inGrow : inContent;
  if (w->hilited && PtInRect(where, &goAway)) return inGoAway;
  if (w->hilited && PtInRect(where, &zoom)) return EqualRect(&w->content, &w->standardState) ? inZoomIn : inZoomOut;
  return HasTitleBar(w) ? inDrag : inContent;
}

}  // namespace

WindowPartCode FindWindow(Point where, WindowRef* window) {
  *window = nullptr;
  const Rect& screen = ScreenPixMap().bounds;
  Rect menuBar{screen.top, screen.left, int16_t(screen.top + kMenuBarHeight), screen.right};
  if (PtInRect(where, &menuBar)) return inMenuBar;
  for (WindowRef w : WindowList()) {
    if (!w->visible || !PtInRgn(where, w->structure)) continue;
    *window = w;
    return PartOf(w, where);
  }
  return inDesk;
}

void DragWindow(WindowRef w, Point startPt, const Rect* boundsRect) {
  if (!(GetCurrentKeyModifiers() & cmdKey) && w != FrontWindow()) SelectWindow(w);
  Point start = PinInRect(startPt, *boundsRect);
  Point origin{w->content.top, w->content.left};
  TrackMouse([&](Point mouse) {
    Point p = PinInRect(mouse, *boundsRect);
    // The position is measured from the start of the drag, not from the last poll: origin 100,
    // start 150 and mouse 170 give 120.
    auto h = int16_t(origin.h + p.h - start.h), v = int16_t(origin.v + p.v - start.v);
    if (h != w->content.left || v != w->content.top) MoveWindow(w, h, v, false);
  });
}

int32_t GrowWindow(WindowRef w, Point startPt, const Rect* sizeRect) {
  const Rect& content = w->content;
  int32_t startWidth = content.right - content.left, startHeight = content.bottom - content.top;
  int32_t width = startWidth, height = startHeight;
  // The outline of the window at the new size follows the mouse.
  Rect outline = StructureRect(w);
  InvertOutline(outline);
  TrackMouse([&](Point mouse) {
    // The minimum is applied last, so it wins over a smaller maximum.
    width = std::max<int32_t>(std::min<int32_t>(startWidth + mouse.h - startPt.h, sizeRect->right), sizeRect->left);
    height =
        std::max<int32_t>(std::min<int32_t>(startHeight + mouse.v - startPt.v, sizeRect->bottom), sizeRect->top);
    Rect sized{content.top, content.left, ClampToShort(content.top + height), ClampToShort(content.left + width)};
    Rect next = StructureRectFor(w, sized);
    if (EqualRect(&next, &outline)) return;
    // Inverting the old outline again erases it, so this must come before outline is replaced.
    InvertOutline(outline);
    outline = next;
    InvertOutline(outline);
  });
  InvertOutline(outline);
  if (width == startWidth && height == startHeight) return 0;
  return height << 16 | width;
}

Boolean TrackBox(WindowRef w, Point thePt, WindowPartCode part) {
  Rect box = part == inGoAway ? GoAwayBoxRect(w) : ZoomBoxRect(w);
  bool inside = PtInRect(thePt, &box);
  DrawWindowFrame(w, inside ? part : 0);
  TrackMouse([&](Point mouse) {
    bool now = PtInRect(mouse, &box);
    if (now != inside) DrawWindowFrame(w, now ? part : 0);
    inside = now;
  });
  // A release inside leaves the box drawn pressed, so the frame is drawn once more without it.
  if (inside) DrawWindowFrame(w);
  return inside;
}

Boolean TrackGoAway(WindowRef w, Point thePt) { return TrackBox(w, thePt, inGoAway); }
