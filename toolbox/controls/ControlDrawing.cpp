/*
 * Prepares a window's port for drawing one control, then picks the drawing or hit-testing routine
 * by the control's procID. DrawControlNow holds a ControlDrawing for its whole run, so the
 * routines it calls can change pen, colour and text settings freely. PartAt makes the same choice
 * for a point, and the two must agree on which kinds exist.
 */
#include "toolbox/controls/ControlDrawing.h"

#include "toolbox/quickdraw/QuickDraw.h"
#include "toolbox/text/Fonts.h"

ControlDrawing::ControlDrawing(ControlRef c) : clip_(NewRgn()) {
  // Saved before the switch; everything saved after it belongs to the control's window.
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
  // Intersecting with the existing clip keeps the control from drawing where its window's port
  // already excluded it.
  SectRgn(bounds, clip_, bounds);
  SetClip(bounds);
  DisposeRgn(bounds);
  PenNormal();
  TextFont(systemFont);
  TextSize(12);
  TextFace(normal);
  TextMode(srcOr);
}

// The settings go back while the window's port is still current; restoring the saved port first
// would apply them to the wrong one.
ControlDrawing::~ControlDrawing() {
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

RGBColor ColorFromRGB(uint32_t rgb) {
  // Multiplying by 0x101 repeats the byte, so 0x34 becomes 0x3434 and 0xFF reaches the full
  // 0xFFFF.
  return RGBColor{uint16_t((rgb >> 16 & 0xFF) * 0x101), uint16_t((rgb >> 8 & 0xFF) * 0x101),
                  uint16_t((rgb & 0xFF) * 0x101)};
}

void SetForeRGB(uint32_t rgb) {
  RGBColor c = ColorFromRGB(rgb);
  RGBForeColor(&c);
}

// The inactive code is non-zero as well, so a non-zero hilite alone does not mean pressed.
bool IsControlPressed(ControlRef c) { return c->hilite != kControlNoPart && IsControlActive(c); }

ControlPartCode PartAt(ControlRef c, Point local) {
  if (!PtInRect(local, &c->bounds)) return kControlNoPart;
  switch (c->procID) {
    case pushButProc:
      return kControlButtonPart;
    case scrollBarProc:
      return ScrollBarPartAt(c, local);
    case kControlProgressBarProc:
      return kControlNoPart;
    default:
      return IsPopupButton(c->procID) ? kControlMenuPart : kControlCheckBoxPart;
  }
}

void DrawControlNow(ControlRef c) {
  ControlDrawing drawing(c);
  EraseRect(&c->bounds);
  switch (c->procID) {
    case pushButProc:
      return DrawPushButton(c);
    case scrollBarProc:
      return DrawScrollBar(c);
    case kControlProgressBarProc:
      return DrawProgressBar(c);
    default:
      return IsPopupButton(c->procID) ? DrawPopupButton(c) : DrawCheckBoxOrRadio(c);
  }
}
