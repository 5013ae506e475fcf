/*
 * Draws a push button with an icon and turns presses into commands. The drawing goes through
 * DrawIcon, which is told whether to look engaged, so Track can show the opposite look during a
 * press without touching the engaged field. Track also measures how long the button was held, and
 * DoClick uses that time to choose between the click command and the hold command. The enabled
 * look depends on both wantsClicks and the pane being active.
 */
#include "framework/widgets/CIconButton.h"

#include "framework/widgets/PaneMouse.h"

#include "toolbox/events/Events.h"
#include "toolbox/quickdraw/Icons.h"
#include "toolbox/quickdraw/QDGeometry.h"
#include "toolbox/quickdraw/QuickDraw.h"
#include "toolbox/windows/Windows.h"

REGISTER_CLASS(CIconButton, CPane);

namespace {

constexpr RGBColor kBlackFrame{0, 0, 0};
constexpr RGBColor kDarkEdge{26214, 26214, 26214};
constexpr RGBColor kFace{59000, 59000, 65535};
constexpr RGBColor kEngagedFace{46000, 46000, 50000};
constexpr RGBColor kLightEdge{65535, 65535, 65535};
constexpr RGBColor kDisabledShadow{39321, 39321, 39321};
constexpr RGBColor kWhiteBack{65535, 65535, 65535};

constexpr int16_t kCorner = 4;
constexpr int16_t kIconSize = 16;
constexpr uint32_t kSimulatedPressTicks = 8;

}  // namespace

void CIconButton::IIconButton(CView* enclosure, CBureaucrat* supervisor, int16_t aWidth, int16_t aHeight,
                              int32_t anHEncl, int32_t aVEncl, SizingOption aHSizing, SizingOption aVSizing,
                              int16_t anIconID) {
  IPane(enclosure, supervisor, aWidth, aHeight, anHEncl, aVEncl, aHSizing, aVSizing);
  wantsClicks = true;
  iconID = anIconID;
  clickCmd = holdCmd = 0;
  pressTicks = 0;
  engaged = thickBevel = false;
  framed = beveled = true;
}

void CIconButton::DrawIcon(Boolean asEngaged) {
  Prepare();
  Rect r;
  FrameToQDR(&frame, &r);
  const int16_t left = r.left, top = r.top, w = int16_t(r.right - r.left), h = int16_t(r.bottom - r.top);
  // Lines and dots in coordinates relative to the top-left.
  auto line = [&](int x1, int y1, int x2, int y2) {
    MoveTo(int16_t(left + x1), int16_t(top + y1));
    LineTo(int16_t(left + x2), int16_t(top + y2));
  };
  auto dot = [&](int x, int y) { line(x, y, x, y); };

  const Boolean enabled = wantsClicks && IsActive();
  RGBColor savedFore, savedBack;
  GetForeColor(&savedFore);
  GetBackColor(&savedBack);
  // Erased before the colours change, so the corners outside the rounded frame keep the port's own
  // background.
  EraseRect(&r);
  if (framed) {
    RGBForeColor(enabled ? &kBlackFrame : &kDarkEdge);
    FrameRoundRect(&r, kCorner, kCorner);
    Rect face = r;
    InsetRect(&face, 1, 1);
    RGBBackColor(&kWhiteBack);
    RGBForeColor(asEngaged ? &kEngagedFace : &kFace);
    PaintRect(&face);
  }
  if (framed && beveled) {
    // Light above and dark below look raised; when engaged the top and left turn dark and the
    // button looks pressed in.
    const RGBColor& highlight = asEngaged ? kDarkEdge : kLightEdge;
    const RGBColor& shadow = asEngaged ? kFace : enabled ? kDarkEdge : kDisabledShadow;
    if (thickBevel) {
      // A 2-pixel pen hangs to the right of and below its point, so the lower and right lines
      // start at 3 from the edge. At width 20 the right line fills columns 17 and 18, just inside
      // the frame in column 19. The single dots finish the corners where light and shadow meet.
      PenSize(2, 2);
      RGBForeColor(&highlight);
      line(w - 5, 1, 1, 1);
      line(1, 1, 1, h - 5);
      PenSize(1, 1);
      dot(w - 3, 1);
      dot(1, h - 3);
      PenSize(2, 2);
      RGBForeColor(&shadow);
      line(2, h - 3, w - 3, h - 3);
      line(w - 3, h - 3, w - 3, 2);
      PenSize(1, 1);
      dot(1, h - 2);
      dot(w - 2, 1);
    } else {
      RGBForeColor(&highlight);
      line(w - 2, 1, 1, 1);
      line(1, 1, 1, h - 2);
      RGBForeColor(&shadow);
      line(w - 2, 1, w - 2, h - 2);
      line(w - 2, h - 2, 1, h - 2);
    }
    PenNormal();
  }
  Rect icon;
  SetRect(&icon, 0, 0, kIconSize, kIconSize);
  // A framed button moves its icon one pixel right and down when engaged. In a button of 24 by 24
  // the icon starts 3 across and 4 down, or 4 and 5 when engaged.
  int16_t shift = asEngaged && framed ? 1 : 0;
  OffsetRect(&icon, int16_t(left + (w - 1) / 2 - kIconSize / 2 + shift),
             int16_t(top + (h + 1) / 2 - kIconSize / 2 + shift));
  // Disabled wins over engaged, so a disabled button that is engaged still gets the dimmed icon.
  IconTransformType transform = !enabled ? kTransformDisabled : asEngaged ? kTransformSelected : kTransformNone;
  RGBForeColor(&kBlackFrame);
  PlotIconID(&icon, kAlignNone, transform, iconID);
  RGBForeColor(&savedFore);
  RGBBackColor(&savedBack);
}

void CIconButton::SetEnable(Boolean enabled, Boolean redraw) {
  if (enabled == wantsClicks) return;
  // Set before drawing, since DrawIcon reads wantsClicks to choose its colours.
  SetWantsClicks(enabled);
  if (redraw) DrawIcon(engaged);
}

void CIconButton::SetEngaged(Boolean isEngaged, Boolean redraw) {
  if (isEngaged == engaged) return;
  engaged = isEngaged;
  if (redraw) DrawIcon(engaged);
}

void CIconButton::SetIconID(int16_t anIconID, Boolean redraw) {
  if (anIconID == iconID) return;
  iconID = anIconID;
  if (redraw) DrawIcon(engaged);
}

void CIconButton::SetClickCmd(int32_t command, int32_t longPressCommand) {
  clickCmd = command;
  holdCmd = longPressCommand;
}

// Shows a press without sending a command; that is left to the caller. When gLastViewHit is this
// button, the flash and its wait of 8 ticks, about an eighth of a second, are skipped.
void CIconButton::SimulateClick() {
  if (!IsActive()) return;
  if (gLastViewHit != this) {
    DrawIcon(!engaged);
    uint32_t ignored;
    Delay(kSimulatedPressTicks, &ignored);
  }
  DrawIcon(engaged);
}

Boolean CIconButton::Track() {
  uint32_t pressStart = TickCount();
  DrawIcon(!engaged);
  Boolean inside = true;
  while (StillDown()) {
    Boolean now = MouseInFrame(this);
    if (now == inside) continue;
    inside = now;
    DrawIcon(inside ? !engaged : engaged);
    // Coming back inside starts the time again, so only the last unbroken stay counts. Pressed at
    // tick 0, left at 10, entered again at 40 and released at 65, the button was held for 25.
    if (inside) pressStart = TickCount();
  }
  inside = MouseInFrame(this);
  DrawIcon(engaged);
  // A release outside leaves pressTicks as it was; DoClick does not read it in that case.
  if (inside) pressTicks = int32_t(TickCount() - pressStart);
  return inside;
}

void CIconButton::DoClick(Point, EventModifiers, uint32_t) {
  if (!Track()) return;
  // Tested after the release, so a long press acts when the button is let go, not while it is
  // held. Without a hold command any press counts as a click.
  if (holdCmd != 0 && pressTicks >= kHoldTicks) {
    // Engaged before the command is sent, so the button already looks pressed while the command
    // runs. DoClick does not release it afterwards.
    SetEngaged(true, true);
    itsSupervisor->DoCommand(holdCmd);
  } else {
    itsSupervisor->DoCommand(GetClickCmd());
  }
}

void CIconButton::Draw(const Rect*) { DrawIcon(engaged); }

void CIconButton::DrawNowIfVisible() {
  if (!ReallyVisible()) return;
  DrawIcon(engaged);
  Rect r;
  FrameToQDR(&frame, &r);
  // Takes the button out of the window's update area, since it has just been drawn whole and need
  // not be drawn again at the next update.
  ValidWindowRect(GetWindowFromPort(macPort), &r);
}

void CIconButton::Activate() {
  // The base class goes first, because DrawIcon asks IsActive for the look; Deactivate keeps the
  // same order.
  CPane::Activate();
  DrawNowIfVisible();
}

void CIconButton::Deactivate() {
  CPane::Deactivate();
  DrawNowIfVisible();
}
