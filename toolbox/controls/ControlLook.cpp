/*
 * Draws and hit-tests push buttons, check boxes and radio buttons with helpers private to its
 * namespace. DrawControlNow opens a ControlDrawing guard, erases the bounds and hands over to a
 * routine that fills the face, frames or marks it and writes the title. The guard's destructor
 * then restores the port. Colours follow from hilite, value and isDefault at the moment of
 * drawing, so a change to any of them needs a redraw to show.
 */
#include "toolbox/controls/ControlLook.h"

#include "toolbox/controls/ControlRecord.h"
#include "toolbox/quickdraw/QuickDraw.h"
#include "toolbox/text/Fonts.h"

namespace {

RGBColor Color(uint32_t rgb) {
  // Widens 8-bit channels to 16 bits by repeating the byte: 0x78 * 0x101 is 0x7878, and zero stays
  // zero.
  return RGBColor{uint16_t((rgb >> 16 & 0xFF) * 0x101), uint16_t((rgb >> 8 & 0xFF) * 0x101),
                  uint16_t((rgb & 0xFF) * 0x101)};
}

void Fore(uint32_t rgb) {
  RGBColor c = Color(rgb);
  RGBForeColor(&c);
}

// Draws in the control's window, clipped to the control, and puts the
// port, its pen, colours, text settings and clip back afterwards.
class ControlDrawing {
 public:
  explicit ControlDrawing(ControlRef c) {
    // Must come before SetPortWindowPort, or the caller's port would be lost.
    GetPort(&savedPort_);
    SetPortWindowPort(c->window);
    GetPenState(&pen_);
    GetForeColor(&fore_);
    GrafPtr port = GetWindowPort(c->window);
    font_ = GetPortTextFont(port);
    size_ = GetPortTextSize(port);
    face_ = GetPortTextFace(port);
    mode_ = GetPortTextMode(port);
    GetClip(clip_);
    RgnHandle bounds = NewRgn();
    RectRgn(bounds, &c->bounds);
    // The result may be empty when the control lies outside the window's clip; drawing then leaves
    // no pixels.
    SectRgn(bounds, clip_, bounds);
    SetClip(bounds);
    DisposeRgn(bounds);
    // Known pen and text settings make the look independent of what the window's owner last set,
    // and StringWidth and GetFontInfo measure in the font that is drawn.
    PenNormal();
    TextFont(systemFont);
    TextSize(12);
    TextFace(normal);
    TextMode(srcOr);
  }
  // SetPort comes last because the calls before it act on the current port, which must still be
  // the control's window.
  ~ControlDrawing() {
    SetClip(clip_);
    DisposeRgn(clip_);
    TextFont(font_);
    TextSize(size_);
    TextFace(face_);
    TextMode(mode_);
    RGBForeColor(&fore_);
    SetPenState(&pen_);
    SetPort(savedPort_);
  }
  ControlDrawing(const ControlDrawing&) = delete;
  ControlDrawing& operator=(const ControlDrawing&) = delete;

 private:
  GrafPtr savedPort_ = nullptr;
  PenState pen_{};
  RGBColor fore_{};
  int16_t font_ = 0, size_ = 0, mode_ = 0;
  Style face_ = normal;
  // Created before the constructor's body runs, so GetClip has a region to fill; the destructor
  // disposes of it.
  RgnHandle clip_ = NewRgn();
};

bool Active(ControlRef c) { return c->hilite != kControlInactivePart; }
// An inactive control has a non-zero hilite too, hence the second test.
bool Pressed(ControlRef c) { return c->hilite != kControlNoPart && Active(c); }

// The title with its baseline centred on the rectangle's height.
void DrawTitle(ControlRef c, int16_t left, const Rect& r, uint32_t rgb) {
  FontInfo info;
  GetFontInfo(&info);
  Fore(rgb);
  // QuickDraw draws text up from the baseline, so half the difference of ascent and descent is
  // added to the middle. For a height from 0 to 20 with ascent 12 and descent 4, the baseline is
  // 28 / 2 = 14.
  MoveTo(left, int16_t((r.top + r.bottom + info.ascent - info.descent) / 2));
  DrawString(c->title);
}

void DrawPushButton(ControlRef c) {
  const Rect& r = c->bounds;
  // Being active is part of accent, so the text colour below can't turn white on the pale inactive
  // face.
  bool accent = c->isDefault && Active(c);
  uint32_t face = !Active(c) ? kControlDisabledFaceColor
                  : accent   ? (Pressed(c) ? kControlPressedAccentColor : kControlAccentColor)
                             : (Pressed(c) ? kControlPressedFaceColor : kControlFaceColor);
  Fore(face);
  PaintRoundRect(&r, kButtonCornerSize, kButtonCornerSize);
  Fore(Active(c) ? kControlBorderColor : kControlDisabledBorderColor);
  FrameRoundRect(&r, kButtonCornerSize, kButtonCornerSize);
  uint32_t text = !Active(c) ? kControlDisabledTextColor : accent ? kControlMarkColor : kControlTextColor;
  // Centres the title across the button: edges 20 and 100 with a 40-pixel title start it at 40. A
  // title wider than the button starts left of it and is clipped at both sides.
  DrawTitle(c, int16_t((r.left + r.right - StringWidth(c->title)) / 2), r, text);
}

// The square or round mark of a check box or radio button.
Rect MarkRect(ControlRef c) {
  const Rect& r = c->bounds;
  // The mark sits at the left edge, centred on the height; bounds from 0 to 20 put it from 4 to
  // 16.
  auto top = int16_t((r.top + r.bottom - kCheckBoxSize) / 2);
  return Rect{top, r.left, int16_t(top + kCheckBoxSize), int16_t(r.left + kCheckBoxSize)};
}

void DrawCheckMark(const Rect& box, int16_t value) {
  Fore(kControlMarkColor);
  PenSize(2, 2);
  // A level bar stands for mixed; other non-zero values get the tick, a short stroke down and a
  // longer one up.
  if (value == kControlCheckBoxMixedValue) {
    MoveTo(int16_t(box.left + 3), int16_t(box.top + 5));
    LineTo(int16_t(box.right - 5), int16_t(box.top + 5));
  } else {
    MoveTo(int16_t(box.left + 2), int16_t(box.top + 5));
    LineTo(int16_t(box.left + 4), int16_t(box.top + 7));
    LineTo(int16_t(box.right - 4), int16_t(box.top + 2));
  }
}

void DrawCheckBoxOrRadio(ControlRef c) {
  Rect box = MarkRect(c);
  bool on = c->value != 0;
  bool round = c->procID == radioButProc;
  // Here an inactive control keeps its on state visible through the grey accent fill, unlike the
  // push button's single inactive face.
  uint32_t face = !Active(c) ? (on ? kControlDisabledAccentColor : kControlDisabledFaceColor)
                  : on       ? (Pressed(c) ? kControlPressedAccentColor : kControlAccentColor)
                             : (Pressed(c) ? kControlPressedFaceColor : kControlFaceColor);
  Fore(face);
  round ? PaintOval(&box) : PaintRoundRect(&box, 4, 4);
  if (!on) {
    Fore(Active(c) ? kControlBorderColor : kControlDisabledBorderColor);
    round ? FrameOval(&box) : FrameRoundRect(&box, 4, 4);
  } else if (round) {
    Rect dot = box;
    // Four pixels off each side of the 12-pixel mark leave a dot 4 pixels across.
    InsetRect(&dot, 4, 4);
    Fore(kControlMarkColor);
    PaintOval(&dot);
  } else {
    DrawCheckMark(box, c->value);
  }
  PenNormal();
  DrawTitle(c, int16_t(box.right + kCheckBoxTitleGap), c->bounds,
            Active(c) ? kControlTextColor : kControlDisabledTextColor);
}

}  // namespace

ControlPartCode PartAt(ControlRef c, Point local) {
  // The whole bounds count, so a click on the title works like one on the mark.
  if (!PtInRect(local, &c->bounds)) return kControlNoPart;
  return c->procID == pushButProc ? kControlButtonPart : kControlCheckBoxPart;
}

void DrawControlNow(ControlRef c) {
  // Must outlive the drawing below, since its destructor takes the clip and settings away.
  ControlDrawing drawing(c);
  EraseRect(&c->bounds);
  if (c->procID == pushButProc)
    DrawPushButton(c);
  else
    DrawCheckBoxOrRadio(c);
}
