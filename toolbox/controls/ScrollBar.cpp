/*
 * Lays out, hit-tests and draws a scroll bar along the longer side of its bounds. A square arrow
 * box sits at each end and a square thumb moves between them. ScrollBarThumbTravel turns the value
 * into a thumb position and ScrollBarValueAt turns a position back into a value. Hit-testing and
 * drawing share the thumb's position, so a click lands on the part that is seen there.
 */
#include <algorithm>

#include "toolbox/controls/ControlDrawing.h"
#include "toolbox/controls/ControlLook.h"
#include "toolbox/quickdraw/QuickDraw.h"

namespace {

constexpr int16_t kArrowHalfWidth = 3;

// A bar with equal sides counts as horizontal.
bool IsVertical(ControlRef c) {
  const Rect& r = c->bounds;
  return r.bottom - r.top > r.right - r.left;
}

// The side of the square arrows and thumb.
int16_t Thickness(ControlRef c) {
  const Rect& r = c->bounds;
  return IsVertical(c) ? int16_t(r.right - r.left) : int16_t(r.bottom - r.top);
}

int16_t Start(ControlRef c) { return IsVertical(c) ? c->bounds.top : c->bounds.left; }
int16_t End(ControlRef c) { return IsVertical(c) ? c->bounds.bottom : c->bounds.right; }

bool HasRange(ControlRef c) { return c->max > c->min; }
// Two arrows and the thumb need three squares; at exactly three the thumb fits but cannot travel.
bool HasRoomForThumb(ControlRef c) { return End(c) - Start(c) >= 3 * Thickness(c); }

// The bar's full thickness from `from` to `to` along it.
Rect Span(ControlRef c, int16_t from, int16_t to) {
  Rect r = c->bounds;
  if (IsVertical(c)) {
    r.top = from;
    r.bottom = to;
  } else {
    r.left = from;
    r.right = to;
  }
  return r;
}

// A small triangle pointing to the start of the bar (`back`) or its end.
void DrawArrow(ControlRef c, const Rect& box, bool back) {
  auto ch = int16_t((box.left + box.right) / 2), cv = int16_t((box.top + box.bottom) / 2);
  for (int16_t i = 0; i <= kArrowHalfWidth; ++i) {
    // Row i is 2i wide, so i = 0 is the tip. Pointing back, the rows run from -2 to 1; pointing
    // forward, from 1 down to -2.
    auto row = int16_t(back ? i - 2 : 1 - i);
    if (IsVertical(c)) {
      MoveTo(int16_t(ch - i), int16_t(cv + row));
      LineTo(int16_t(ch + i), int16_t(cv + row));
    } else {
      MoveTo(int16_t(ch + row), int16_t(cv - i));
      LineTo(int16_t(ch + row), int16_t(cv + i));
    }
  }
}

void DrawArrowBox(ControlRef c, const Rect& box, ControlPartCode part) {
  // Without a range the arrows look disabled even in an active control, in step with
  // ScrollBarPartAt, which then reports no part.
  bool live = IsControlActive(c) && HasRange(c);
  if (live && c->hilite == part) {
    SetForeRGB(kControlPressedFaceColor);
    PaintRect(&box);
  }
  SetForeRGB(kControlDisabledBorderColor);
  FrameRect(&box);
  SetForeRGB(live ? kScrollArrowColor : kControlDisabledTextColor);
  DrawArrow(c, box, part == kControlUpButtonPart);
}

}  // namespace

ThumbTravel ScrollBarThumbTravel(ControlRef c) {
  ThumbTravel t;
  t.first = int16_t(Start(c) + Thickness(c));
  // This is the thumb's leading edge at its far end, so both the thumb and the arrow box are taken
  // off: a bar from 0 to 100 with thickness 16 has first = 16 and last = 68.
  t.last = int16_t(End(c) - 2 * Thickness(c));
  int32_t range = c->max - c->min;
  // Adding half the range rounds to the nearest position: value 1 in 0..3 over a travel of 52
  // gives (52 + 1) / 3 = 17, so the thumb is at 33.
  t.at = range > 0 ? int16_t(t.first + (int32_t(c->value - c->min) * (t.last - t.first) + range / 2) / range) : t.first;
  return t;
}

int16_t AlongScrollBar(ControlRef c, Point local) { return IsVertical(c) ? local.v : local.h; }

int16_t ScrollBarValueAt(ControlRef c, int16_t start) {
  ThumbTravel t = ScrollBarThumbTravel(c);
  int32_t travel = t.last - t.first;
  if (travel <= 0) return c->min;
  // Positions beyond either end give the minimum or maximum. With the same bar, 33 is 17 along,
  // and (17 * 3 + 26) / 52 = 1 returns the value it came from.
  int32_t moved = std::clamp<int32_t>(start - t.first, 0, travel);
  return int16_t(c->min + (moved * (c->max - c->min) + travel / 2) / travel);
}

ControlPartCode ScrollBarPartAt(ControlRef c, Point local) {
  if (!HasRange(c)) return kControlNoPart;
  // Only the position along the bar counts; whether the point lies within its thickness is not
  // tested here.
  int16_t p = AlongScrollBar(c, local), side = Thickness(c);
  if (p < Start(c) + side) return kControlUpButtonPart;
  if (p >= End(c) - side) return kControlDownButtonPart;
  // In a bar too short for a thumb the arrows still work, but the gap between them is no part.
  if (!HasRoomForThumb(c)) return kControlNoPart;
  ThumbTravel t = ScrollBarThumbTravel(c);
  if (p < t.at) return kControlPageUpPart;
  if (p < t.at + side) return kControlIndicatorPart;
  return kControlPageDownPart;
}

void DrawScrollBar(ControlRef c) {
  SetForeRGB(kScrollTrackColor);
  PaintRect(&c->bounds);
  int16_t side = Thickness(c);
  DrawArrowBox(c, Span(c, Start(c), int16_t(Start(c) + side)), kControlUpButtonPart);
  DrawArrowBox(c, Span(c, int16_t(End(c) - side), End(c)), kControlDownButtonPart);
  SetForeRGB(kControlDisabledBorderColor);
  FrameRect(&c->bounds);
  if (!IsControlActive(c) || !HasRange(c) || !HasRoomForThumb(c)) return;
  ThumbTravel t = ScrollBarThumbTravel(c);
  Rect thumb = Span(c, t.at, int16_t(t.at + side));
  InsetRect(&thumb, 2, 2);
  SetForeRGB(c->hilite == kControlIndicatorPart ? kScrollPressedThumbColor : kScrollThumbColor);
  PaintRoundRect(&thumb, 6, 6);
}
