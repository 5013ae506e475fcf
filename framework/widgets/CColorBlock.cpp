/*
 * Shows a colour as a framed square beside its label and lets a click change it. DoClick tracks
 * the mouse, runs the picker and passes the result to SetColor, which stores, draws and broadcasts
 * it before the supervisor gets the click command. Draw takes its whole look from the fields, so a
 * state change is made by setting a field and drawing again.
 */
#include "framework/widgets/CColorBlock.h"

#include "foundation/Strings.h"
#include "framework/widgets/PaneMouse.h"
#include "toolbox/colorpicker/ColorPicker.h"
#include "toolbox/events/Events.h"
#include "toolbox/quickdraw/QuickDraw.h"
#include "toolbox/text/Fonts.h"

REGISTER_CLASS(CColorBlock, CPane);

namespace {

constexpr RGBColor kDefaultColor{52428, 52428, 65535};
constexpr RGBColor kWhiteFill{65535, 65535, 65535};
constexpr RGBColor kBlackFrame{0, 0, 0};
constexpr RGBColor kGreyFrame{50737, 50737, 50737};
constexpr int16_t kLabelFont = 3, kLabelSize = 10;
constexpr int16_t kLabelGap = 4, kBaseline = 12;
constexpr int32_t kPickerPrompt = 36005;

}  // namespace

void CColorBlock::IColorBlock(CView* enclosure, CBureaucrat* supervisor, int16_t aWidth, int16_t aHeight,
                              int32_t anHEncl, int32_t aVEncl, SizingOption aHSizing, SizingOption aVSizing,
                              const RGBColor* aColor, ConstStr255Param aLabel) {
  IPane(enclosure, supervisor, aWidth, aHeight, anHEncl, aVEncl, aHSizing, aVSizing);
  wantsClicks = true;
  color = aColor ? *aColor : kDefaultColor;
  CopyPString(aLabel, label);
  clickCmd = 0;
  hilited = false;
  labelFont = kLabelFont;
  labelSize = kLabelSize;
}

void CColorBlock::SetColor(const RGBColor* newColor, Boolean redraw) {
  color = *newColor;
  if (redraw)
    DrawNowIfVisible();
  else
    Refresh();
  // Sent after the colour is stored, so a listener that asks GetColor sees the new one. The info
  // points to the field itself, not to a copy.
  BroadcastChange(kColorChanged, &color);
}

void CColorBlock::DrawNowIfVisible() {
  if (!ReallyVisible()) return;
  Prepare();
  Draw(nullptr);
}

void CColorBlock::Activate() {
  CPane::Activate();
  DrawNowIfVisible();
}

void CColorBlock::Deactivate() {
  CPane::Deactivate();
  DrawNowIfVisible();
}

void CColorBlock::SetWantsClicks(Boolean wants) {
  CPane::SetWantsClicks(wants);
  DrawNowIfVisible();
}

void CColorBlock::Draw(const Rect*) {
  Rect r;
  FrameToQDR(&frame, &r);
  Rect swatch = r;
  // The width is taken from the full frame height before the top and bottom are trimmed: a frame
  // 16 high gives a swatch 16 wide and 12 high.
  swatch.right = int16_t(swatch.left + (r.bottom - r.top));
  swatch.top = int16_t(swatch.top + 2);
  swatch.bottom = int16_t(swatch.bottom - 2);
  const Boolean live = IsActive() && wantsClicks;
  RGBColor savedFore;
  GetForeColor(&savedFore);
  RGBForeColor(live ? &color : &kWhiteFill);
  PaintRect(&swatch);
  RGBForeColor(live ? &kBlackFrame : &kGreyFrame);
  int16_t pen = hilited ? 2 : 1;
  PenSize(pen, pen);
  FrameRect(&swatch);
  PenNormal();
  RGBForeColor(&savedFore);
  TextFont(labelFont);
  TextSize(labelSize);
  TextMode(srcOr);
  MoveTo(int16_t(swatch.right + kLabelGap), int16_t(r.top + kBaseline));
  DrawString(label);
  TextMode(srcCopy);
}

void CColorBlock::DoClick(Point, EventModifiers, uint32_t) {
  auto show = [&](Boolean pressed) {
    hilited = pressed;
    Prepare();
    Draw(nullptr);
  };
  show(true);
  // Redraws only when the mouse crosses the edge, which avoids flicker while it is held still.
  while (StillDown())
    if (MouseInFrame(this) != hilited) show(!hilited);
  Boolean inside = MouseInFrame(this);
  show(false);
  if (!inside) return;
  Str255 prompt;
  PStrX(prompt, kPickerPrompt);
  RGBColor picked;
  // The leading colons reach the system's picker, which the method of the same name would hide. On
  // cancel the colour stays and neither the broadcast nor the command is sent.
  if (!::GetColor(Point{-1, -1}, prompt, &color, &picked)) return;
  SetColor(&picked, true);
  itsSupervisor->DoCommand(GetClickCmd());
}
