/*
 * Shows progress in one of two ways, chosen once in IProgressBar and kept in useSystemBar. With
 * the system bar, every override passes to CButton and the control holds the value; otherwise the
 * overrides go to CPane, barValue holds the value and Draw paints the bar. Both ways create a
 * control, and both start hidden.
 */
#include "framework/CProgressBar.h"

#include "foundation/Failure.h"
#include "framework/CApplication.h"
#include "framework/Utilities.h"
#include "toolbox/quickdraw/QuickDraw.h"

REGISTER_CLASS(CProgressBar, CButton);

namespace {

constexpr RGBColor kDoneColor{17476, 17476, 17476};
constexpr RGBColor kRemainingColor{52428, 52428, 65535};
constexpr int16_t kMaxPercent = 100;

}  // namespace

void CProgressBar::IProgressBar(CView* enclosure, CBureaucrat* supervisor, int16_t aWidth, int16_t aHeight,
                                int32_t anHEncl, int32_t aVEncl, SizingOption aHSizing, SizingOption aVSizing) {
  IPane(enclosure, supervisor, aWidth, aHeight, anHEncl, aVEncl, aHSizing, aVSizing);
  useSystemBar = (gSystem.flags & kSystemAppearance) != 0;
  barValue = 0;
  clickCmd = 0;
  Rect r;
  FrameToWindR(&frame, &r);
  static const unsigned char kNoTitle[1] = {0};
  macControl = NewControl(GetWindowFromPort(macPort), &r, kNoTitle, false, 0, 0, kMaxPercent,
                          useSystemBar ? kControlProgressBarProc : pushButProc, nullptr);
  if (!macControl) Failure(memFullErr, 0);
  // The control was created invisible, so the pane's own flag has to agree.
  visible = false;
}

void CProgressBar::SetValue(int16_t value) {
  if (useSystemBar) {
    CButton::SetValue(value);
    return;
  }
  // The value is dropped, not remembered, while the bar is hidden: call Show before SetValue.
  if (value == barValue || !visible) return;
  barValue = value;
  // The bar is drawn at once instead of waiting for an update, so the port must be prepared first.
  Prepare();
  Rect all;
  FrameToQDR(&frame, &all);
  Draw(&all);
}

void CProgressBar::Prepare() {
  if (useSystemBar)
    CButton::Prepare();
  else
    CPane::Prepare();
}

void CProgressBar::DrawAll(const Rect* area) {
  if (useSystemBar)
    CButton::DrawAll(area);
  else
    CPane::DrawAll(area);
}

void CProgressBar::Show() {
  if (useSystemBar)
    CButton::Show();
  else
    CPane::Show();
}

void CProgressBar::Hide() {
  if (useSystemBar)
    CButton::Hide();
  else
    CPane::Hide();
}

// The pane's own coordinates begin at the frame's top-left.
void CProgressBar::Draw(const Rect* area) {
  if (useSystemBar) {
    CButton::Draw(area);
    return;
  }
  Rect r;
  FrameToQDR(&frame, &r);
  const int16_t left = r.left, top = r.top;
  r.top = int16_t(r.top + 3);
  r.bottom = int16_t(r.bottom - 5);
  FrameRect(&r);
  // At width 102 and value 25, done is 25 * 100 / 100 = 25: the done part covers left + 1 to left
  // + 26, the rest left + 27 to left + 101, with a one-pixel gap between. At 0 the done part is
  // empty; at 100 the rest is.
  const auto done = int16_t(barValue * (width - 2) / kMaxPercent);
  Rect donePart{int16_t(top + 4), int16_t(left + 1), int16_t(top + height - 6), int16_t(left + done + 1)};
  Rect rest{int16_t(top + 4), int16_t(left + done + 2), int16_t(top + height - 6), int16_t(left + width - 1)};
  int16_t depth = 0;
  Boolean isColor = false;
  GetBestDepth(macPort, &depth, &isColor);
  // One-bit ports cannot tell the two colours apart, so a grey pattern marks the done part.
  if (depth < 2) {
    Pattern grey;
    FillRect(&donePart, GetQDGlobalsGray(&grey));
    EraseRect(&rest);
    return;
  }
  RGBColor fore;
  GetForeColor(&fore);
  RGBForeColor(&kDoneColor);
  PaintRect(&donePart);
  RGBForeColor(&kRemainingColor);
  PaintRect(&rest);
  RGBForeColor(&fore);
}
