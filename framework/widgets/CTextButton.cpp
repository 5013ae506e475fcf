/*
 * Draws a column header and follows a press on it. SetOn changes the state and Draw turns it into
 * band and arrows; alternate and descending count only while isOn is set, and SetOn does not touch
 * them. DoClick inverts the frame instead of redrawing it and leaves isOn alone: a click only
 * sends the command.
 */
#include "framework/widgets/CTextButton.h"

#include <algorithm>

#include "foundation/Strings.h"
#include "framework/Utilities.h"
#include "framework/widgets/PaneMouse.h"
#include "toolbox/controls/Appearance.h"
#include "toolbox/quickdraw/QuickDraw.h"

REGISTER_CLASS(CTextButton, CPane);

namespace {

constexpr RGBColor kOnBand{48000, 48000, 48000};
constexpr int16_t kTitleInset = 2;
constexpr int16_t kMinArrowLeft = 20;  // arrows never start left of this

// A theme pop-up arrow with its top-left at (h, v).
void Arrow(int16_t h, int16_t v, ThemeArrowOrientation orientation, ThemePopupArrowSize size) {
  Rect r{v, h, v, h};
  DrawThemePopupArrow(&r, orientation, size, kThemeStateActive, nullptr, nullptr);
}

}  // namespace

void CTextButton::ITextButton(CView* enclosure, CBureaucrat* supervisor, int16_t aWidth, int16_t aHeight,
                              int32_t anHEncl, int32_t aVEncl, SizingOption aHSizing, SizingOption aVSizing,
                              ConstStr255Param aTitle) {
  IPane(enclosure, supervisor, aWidth, aHeight, anHEncl, aVEncl, aHSizing, aVSizing);
  wantsClicks = true;
  CopyPString(aTitle, title);
  clickCmd = 0;
  isOn = alternate = descending = false;
}

void CTextButton::SetOn(Boolean on) {
  if (on == isOn) return;
  isOn = on;
  Refresh();
  if (!ReallyVisible()) return;
  Prepare();
  Draw(nullptr);
}

void CTextButton::Draw(const Rect*) {
  Rect r;
  FrameToQDR(&frame, &r);
  if (isOn) {
    Rect band = r;
    band.bottom = int16_t(band.bottom - 1);
    RGBColor savedBack;
    GetBackColor(&savedBack);
    // EraseRect fills with the background colour, so it is changed for the band and put back
    // before the title is drawn.
    RGBBackColor(&kOnBand);
    EraseRect(&band);
    RGBBackColor(&savedBack);
  }
  Rect text = r;
  text.left = int16_t(text.left + kTitleInset);
  DrawThemedPString(title, &text, kThemeSmallSystemFont);
  if (!isOn) return;
  // With left 0 and right 100 the arrows start at 97 and 88; with right 30 they start at 27 and
  // 20, the minimum.
  if (alternate)
    Arrow(std::max<int16_t>(int16_t(r.right - 3), int16_t(r.left + kMinArrowLeft)), int16_t(r.top + 5),
          kThemeArrowRight, kThemeArrow5pt);
  Arrow(std::max<int16_t>(int16_t(r.right - 12), int16_t(r.left + kMinArrowLeft)), int16_t(r.top + 4),
        descending ? kThemeArrowDown : kThemeArrowUp, kThemeArrow9pt);
}

void CTextButton::DoClick(Point, EventModifiers, uint32_t) {
  // Inverting twice restores the pixels, so the calls must stay paired; inverted keeps track of
  // that.
  auto invert = [this] {
    Prepare();
    Rect r;
    FrameToQDR(&frame, &r);
    InvertRect(&r);
  };
  invert();
  Boolean inverted = true;
  while (StillDown()) {
    if (MouseInFrame(this) == inverted) continue;
    invert();
    inverted = !inverted;
  }
  // Read again after the release, since the mouse may have moved since the loop's last look.
  Boolean inside = MouseInFrame(this);
  if (inverted) invert();
  if (inside) itsSupervisor->DoCommand(GetClickCmd());
}
