/*
 * Fits the frame's height to the text whenever the bounds are adjusted. AdjustBounds resizes the
 * pane, which comes back through ResizeFrame; the adjusting flag stops that from starting a second
 * adjustment and selects a cheaper resize.
 */
#include "framework/CGrowText.h"

#include <algorithm>

#include "toolbox/quickdraw/QuickDraw.h"

REGISTER_CLASS(CGrowText, CEditText);

void CGrowText::AdjustBounds() {
  if (adjusting) return;
  // Cleared however the resize ends.
  struct Adjusting {
    Boolean& flag;
    explicit Adjusting(Boolean& f) : flag(f) { flag = true; }
    ~Adjusting() { flag = false; }
  } scope(adjusting);
  CEditText::AdjustBounds();
  int32_t hPixels, vPixels;
  GetPixelExtent(&hPixels, &vPixels);
  // An empty text still gets one line.
  const int32_t wanted = std::max<int32_t>(vPixels, (**macTE).lineHeight);
  const int32_t difference = wanted - (frame.bottom - frame.top);
  if (difference == 0) return;
  Rect delta{0, 0, int16_t(difference), 0};
  ChangeSize(&delta, true);
  BroadcastChange(kHeightChanged, &delta);
}

void CGrowText::ResizeFrame(const Rect* delta) {
  if (!adjusting) {
    CEditText::ResizeFrame(delta);
    return;
  }
  // The width is unchanged here, so line breaks hold and only the view rectangle must follow the
  // frame.
  CPanorama::ResizeFrame(delta);
  FrameToQDR(&frame, &(**macTE).viewRect);
  CalcAperture();
  if (delta->bottom <= 0 || !ReallyVisible()) return;
  LongRect gained = frame;
  // If the bottom moved from 32 to 48, the strip from 32 to 48 is drawn.
  gained.top = frame.bottom - delta->bottom;
  Rect qd, window;
  FrameToQDR(&gained, &qd);
  EraseRect(&qd);
  FrameToWindR(&gained, &window);
  DrawAll(&window);
}
