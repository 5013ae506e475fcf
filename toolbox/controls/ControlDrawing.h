// Drawing helpers and the parts of each kind of control, shared by the
// Control Manager's files.
#pragma once

#include <cstdint>

#include "toolbox/controls/ControlRecord.h"

// Draws in the control's window, clipped to the control, in the controls'
// font, and puts the port, its pen, colours, text settings and clip back
// afterwards.
class ControlDrawing {
 public:
  explicit ControlDrawing(ControlRef c);
  ~ControlDrawing();
  ControlDrawing(const ControlDrawing&) = delete;
  ControlDrawing& operator=(const ControlDrawing&) = delete;

 private:
  GrafPtr savedPort_ = nullptr;
  PenState pen_{};
  RGBColor fore_{};
  int16_t font_ = 0, size_ = 0, mode_ = 0;
  Style face_ = normal;
  RgnHandle clip_ = nullptr;
};

RGBColor ColorFromRGB(uint32_t rgb);  // 0xRRGGBB
void SetForeRGB(uint32_t rgb);
// Active and showing a part pressed.
bool IsControlPressed(ControlRef c);

void DrawPushButton(ControlRef c);
void DrawCheckBoxOrRadio(ControlRef c);
void DrawScrollBar(ControlRef c);
void DrawProgressBar(ControlRef c);
void DrawPopupButton(ControlRef c);
ControlPartCode TrackPopupButton(ControlRef c);
// A push button's box on r: accent-coloured or plain, darker while
// pressed, pale when inactive.
void DrawButtonFace(ControlRef c, const Rect& r, bool accent);
// Text with its baseline centred on the rectangle's height.
void DrawLabel(ConstStr255Param text, int16_t left, const Rect& r, uint32_t rgb);
ControlPartCode ScrollBarPartAt(ControlRef c, Point local);

// Where a scroll bar's thumb can go, along the bar.
struct ThumbTravel {
  int16_t first = 0;  // the thumb's start at the minimum
  int16_t last = 0;   // and at the maximum
  int16_t at = 0;     // now
};
ThumbTravel ScrollBarThumbTravel(ControlRef c);
// The coordinate of a point along the bar.
int16_t AlongScrollBar(ControlRef c, Point local);
// The value that puts the thumb's start at `start`, rounded to the nearest.
int16_t ScrollBarValueAt(ControlRef c, int16_t start);
