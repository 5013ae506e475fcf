/*
 * Paints the track, then the done part over it, and frames the whole last so that the border stays
 * on top of both.
 */
#include "toolbox/controls/ControlDrawing.h"
#include "toolbox/controls/ControlLook.h"
#include "toolbox/quickdraw/QuickDraw.h"

void DrawProgressBar(ControlRef c) {
  const Rect& r = c->bounds;
  SetForeRGB(kScrollTrackColor);
  PaintRoundRect(&r, kProgressCornerSize, kProgressCornerSize);
  int32_t range = c->max - c->min;
  if (range > 0 && c->value > c->min) {
    Rect done = r;
    // Multiplying before dividing keeps the precision: value 30 in 0..120 on a bar 200 wide fills
    // 30 * 200 / 120 = 50.
    done.right = int16_t(r.left + int32_t(c->value - c->min) * (r.right - r.left) / range);
    SetForeRGB(IsControlActive(c) ? kControlAccentColor : kControlDisabledAccentColor);
    PaintRoundRect(&done, kProgressCornerSize, kProgressCornerSize);
  }
  SetForeRGB(kControlDisabledBorderColor);
  FrameRoundRect(&r, kProgressCornerSize, kProgressCornerSize);
}
