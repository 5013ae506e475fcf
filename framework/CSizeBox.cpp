/*
 * Places a small pane in its enclosure's lower right corner and draws the grow mark there while it
 * is active. Activate leaves the drawing to a refresh, whereas Deactivate draws the empty box at
 * once.
 */
#include "framework/CSizeBox.h"

#include "toolbox/quickdraw/QuickDraw.h"
#include "toolbox/windows/Windows.h"

REGISTER_CLASS(CSizeBox, CPane);

void CSizeBox::ISizeBox(CView* enclosure, CBureaucrat* supervisor) {
  LongRect enclFrame{};
  enclosure->GetFrame(&enclFrame);
  IPane(enclosure, supervisor, kSize, kSize, enclFrame.right - kSize, enclFrame.bottom - kSize, sizFixedRight,
        sizFixedBottom);
  wantsClicks = true;
}

void CSizeBox::Activate() {
  if (active) return;
  active = true;
  if (!ReallyVisible()) return;
  Prepare();
  Refresh();
}

void CSizeBox::Deactivate() {
  if (!active) return;
  active = false;
  if (!ReallyVisible()) return;
  Rect r;
  FrameToWindR(&aperture, &r);
  DrawAll(&r);
  // Prepared again after DrawAll, since the rectangle and the validation below depend on the port.
  // The area has just been drawn, so validating it spares a second drawing.
  Prepare();
  FrameToQDR(&aperture, &r);
  ValidWindowRect(GetWindowFromPort(macPort), &r);
}

// The grow mark: two overlapping squares, as on the window's own frame.
void CSizeBox::Draw(const Rect*) {
  Rect box;
  FrameToQDR(&frame, &box);
  PenNormal();
  FrameRect(&box);
  Rect inside = box;
  InsetRect(&inside, 1, 1);
  EraseRect(&inside);
  if (!IsActive()) return;
  // Back square first: erasing the front one then hides the corner where they overlap.
  Rect back{int16_t(box.top + 3), int16_t(box.left + 3), int16_t(box.top + 10), int16_t(box.left + 10)};
  Rect front{int16_t(box.top + 5), int16_t(box.left + 5), int16_t(box.top + 13), int16_t(box.left + 13)};
  FrameRect(&back);
  EraseRect(&front);
  FrameRect(&front);
}
