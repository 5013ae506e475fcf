/*
 * Paints push buttons, check boxes and radio buttons from the control's record into the current
 * port. Callers set up the port, clip and font first, as DrawControlNow does with a ControlDrawing
 * guard, because the routines here change the pen and foreground colour without restoring them.
 * FaceColor turns the control's state into a fill, a frame or mark goes over it, and DrawLabel
 * adds the title last.
 */
#include "toolbox/controls/ControlDrawing.h"
#include "toolbox/controls/ControlLook.h"
#include "toolbox/quickdraw/QuickDraw.h"
#include "toolbox/text/Fonts.h"

namespace {

// The face: accent-coloured or plain, darker while pressed, pale when
// inactive.
uint32_t FaceColor(ControlRef c, bool accent) {
  // Inactive is decided first, so a checked box keeps a grey accent fill and still differs from an
  // unchecked one.
  if (!IsControlActive(c)) return accent ? kControlDisabledAccentColor : kControlDisabledFaceColor;
  if (accent) return IsControlPressed(c) ? kControlPressedAccentColor : kControlAccentColor;
  return IsControlPressed(c) ? kControlPressedFaceColor : kControlFaceColor;
}

// The square or round mark of a check box or radio button.
Rect MarkRect(ControlRef c) {
  const Rect& r = c->bounds;
  // Centres the mark on the control's height: for top 10 and bottom 30, (40 - 12) / 2 gives 14, so
  // it spans 14 to 26.
  auto top = int16_t((r.top + r.bottom - kCheckBoxSize) / 2);
  return Rect{top, r.left, int16_t(top + kCheckBoxSize), int16_t(r.left + kCheckBoxSize)};
}

void DrawCheckMark(const Rect& box, int16_t value) {
  SetForeRGB(kControlMarkColor);
  // The pen hangs right and down from its point. In a 12-pixel box the mixed bar therefore covers
  // columns 3 to 8, leaving three free on both sides.
  PenSize(2, 2);
  if (value == kControlCheckBoxMixedValue) {
    MoveTo(int16_t(box.left + 3), int16_t(box.top + 5));
    LineTo(int16_t(box.right - 5), int16_t(box.top + 5));
  } else {
    MoveTo(int16_t(box.left + 2), int16_t(box.top + 5));
    LineTo(int16_t(box.left + 4), int16_t(box.top + 7));
    LineTo(int16_t(box.right - 4), int16_t(box.top + 2));
  }
}

}  // namespace

void DrawLabel(ConstStr255Param text, int16_t left, const Rect& r, uint32_t rgb) {
  FontInfo info;
  GetFontInfo(&info);
  SetForeRGB(rgb);
  // With top 10, bottom 30, ascent 12 and descent 3 the baseline is 49 / 2 = 24, so the text spans
  // 12 to 27.
  MoveTo(left, int16_t((r.top + r.bottom + info.ascent - info.descent) / 2));
  DrawString(text);
}

void DrawButtonFace(ControlRef c, const Rect& r, bool accent) {
  SetForeRGB(FaceColor(c, accent));
  PaintRoundRect(&r, kButtonCornerSize, kButtonCornerSize);
  SetForeRGB(IsControlActive(c) ? kControlBorderColor : kControlDisabledBorderColor);
  FrameRoundRect(&r, kButtonCornerSize, kButtonCornerSize);
}

void DrawPushButton(ControlRef c) {
  const Rect& r = c->bounds;
  // An inactive default button loses the accent and looks like any other inactive button.
  bool accent = c->isDefault && IsControlActive(c);
  DrawButtonFace(c, r, accent);
  uint32_t text = !IsControlActive(c) ? kControlDisabledTextColor : accent ? kControlMarkColor : kControlTextColor;
  DrawLabel(c->title, int16_t((r.left + r.right - StringWidth(c->title)) / 2), r, text);
}

void DrawCheckBoxOrRadio(ControlRef c) {
  Rect box = MarkRect(c);
  // The mixed value counts as on too, so it gets the accent fill.
  bool on = c->value != 0;
  bool round = c->procID == radioButProc;
  SetForeRGB(FaceColor(c, on));
  round ? PaintOval(&box) : PaintRoundRect(&box, kCheckBoxCornerSize, kCheckBoxCornerSize);
  if (!on) {
    SetForeRGB(IsControlActive(c) ? kControlBorderColor : kControlDisabledBorderColor);
    round ? FrameOval(&box) : FrameRoundRect(&box, kCheckBoxCornerSize, kCheckBoxCornerSize);
  } else if (round) {
    Rect dot = box;
    InsetRect(&dot, 4, 4);
    SetForeRGB(kControlMarkColor);
    PaintOval(&dot);
  } else {
    DrawCheckMark(box, c->value);
  }
  // DrawCheckMark leaves a 2 by 2 pen behind.
  PenNormal();
  DrawLabel(c->title, int16_t(box.right + kCheckBoxTitleGap), c->bounds,
            IsControlActive(c) ? kControlTextColor : kControlDisabledTextColor);
}
