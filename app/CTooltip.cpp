/*
 * Decides from repeated ShowHelp calls when a toolbar tip appears, stays and goes, with hoverTick,
 * hideTick, helpItem and the pane's visibility as its state. ShowTip and HideNow move between
 * shown and hidden, and the ticks tell a fresh hover from a move made soon after a tip.
 */
#include "app/CTooltip.h"
#include "app/GameCommands.h"
#include "app/GamePrefs.h"

#include "app/AppQuickDraw.h"
#include "app/Prefs.h"
#include "toolbox/events/Events.h"
#include "toolbox/files/Resources.h"
#include "toolbox/text/Fonts.h"

namespace {
constexpr RGBColor kPaneColor{65535, 65535, 45056};
constexpr int16_t kTipWidth = 20, kTipHeight = 17;
constexpr int16_t kTipSize = 9;
constexpr int16_t kTextLeft = 5, kTextBase = 12, kTextRoom = 8;

// A tick stamp, never 0 (which means none).
uint32_t Stamp(uint32_t tick) { return tick ? tick : 1; }
}  // namespace

void CTooltip::ITooltip(CView* view, int16_t aListID) {
  IPane(view, view, kTipWidth, kTipHeight, 0, 0, sizFixedLeft, sizFixedTop);
  helpItem = -1;
  listID = aListID;
  helpText[0] = 0;
  hoverTick = hideTick = 0;
  Hide();
}

void CTooltip::HideNow(int16_t item, uint32_t now) {
  hideTick = Stamp(now);
  hoverTick = 0;
  helpItem = item;
  Hide();
}

void CTooltip::ShowHelp(int16_t item, int16_t h, int16_t v) {
  const uint32_t now = TickCount();
  // Off the items, one call takes one step: hide the tip, let the quick period of 30 ticks lapse,
  // or give up a begun hover.
  if (item < 0) {
    if (visible)
      HideNow(item, now);
    else if (hideTick && now - hideTick > kQuickTicks)
      hideTick = 0;
    else if (hoverTick)
      hoverTick = 0;
    else if (helpItem >= 0)
      hideTick = Stamp(now);
    return;
  }
  if (visible && hoverTick && now - hoverTick > kDisplayTicks) return HideNow(item, now);
  if (!visible && !hoverTick && !hideTick) {
    hoverTick = Stamp(now);
    return;
  }
  // A first hover, with no item decided on yet, has to wait out kHoverTicks; after a tip another
  // item gets its own at once.
  const bool hoverBegun = !visible && hoverTick && !hideTick && helpItem < 0;
  if (!hoverBegun && item != helpItem) return ShowTip(item, h, v, now);
  if (!hoverBegun && visible) return;
  if (!hoverTick || now - hoverTick <= kHoverTicks) return;
  ShowTip(item, h, v, now);
}

void CTooltip::ShowTip(int16_t item, int16_t h, int16_t v, uint32_t now) {
  hideTick = 0;
  // Backdated as if the hover delay had just passed: a tip shown at tick 1000 gets 940 and is due
  // to go once 1090 is passed.
  hoverTick = Stamp(now - kHoverTicks);
  helpItem = item;
  if (GetPref(kPrefShowTooltips) == 0) {
    Hide();
    return;
  }
  Place(h, v, false);
  GetIndString(helpText, listID, int16_t(item + 1));
  Prepare();
  TextFont(applFont);
  TextSize(kTipSize);
  TextFace(0);
  // The font must be set before StringWidth measures. A text 50 wide makes the pane 58: 5 before
  // it, 3 after.
  const Rect delta{0, 0, 0, int16_t(StringWidth(helpText) + kTextRoom - width)};
  ChangeSize(&delta, false);
  Show();
  Refresh();
}

void CTooltip::Draw(const Rect*) {
  RGBColor savedBack;
  GetBackColor(&savedBack);
  RGBBackColor(&kPaneColor);
  Rect r;
  FrameToQDR(&frame, &r);
  EraseRect(&r);
  FrameRect(&r);
  TextFont(applFont);
  TextSize(kTipSize);
  TextFace(0);
  MoveTo(int16_t(r.left + kTextLeft), int16_t(r.top + kTextBase));
  DrawString(helpText);
  RGBBackColor(&savedBack);
}
