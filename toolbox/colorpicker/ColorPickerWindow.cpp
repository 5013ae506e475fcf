/*
 * Shows a palette, three component bars and a comparison of old and new colour, and lets the user
 * settle on one. The current choice lives in color_ at 16 bits a component; the bars only display
 * it in 0 to 255. A swatch click replaces the whole colour through SetColor, while a bar changes
 * one component, and both end in DrawNewColor. Handle returns true when the dialog is finished,
 * and confirmed_ then tells OK from Cancel.
 */
#include "toolbox/colorpicker/ColorPickerWindow.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "toolbox/controls/ControlLook.h"
#include "toolbox/controls/ScrollBarClick.h"
#include "toolbox/dialogs/PascalText.h"
#include "toolbox/events/KeyCodes.h"
#include "toolbox/quickdraw/QuickDraw.h"
#include "toolbox/text/Fonts.h"

namespace {

constexpr int16_t kBarPage = 16;
constexpr int16_t kLabelLeft = 12;
constexpr int16_t kValueLeft = 328;
constexpr int16_t kSampleLabelLeft = 308;
constexpr RGBColor kFrameColor{0x8C8C, 0x8C8C, 0x8C8C};

uint16_t& Component(RGBColor& color, size_t i) { return i == 0 ? color.red : i == 1 ? color.green : color.blue; }

// 16-bit components to the bars' 0..255, rounded.
int16_t BarValue(uint16_t component) { return int16_t((uint32_t(component) * 255 + 32767) / 65535); }

// A colour of hue (degrees), saturation and value (0..1).
RGBColor FromHSV(int hue, double saturation, double value) {
  double c = value * saturation;
  double h = hue / 60.0;
  double x = c * (1 - std::abs(h - 2 * int(h / 2) - 1));
  double rgb[3] = {0, 0, 0};
  // For each 60 degree sector, the component that gets c, then the one that gets x; the third
  // stays zero until m lifts all three. Hue 45 at saturation 0.5 and value 1 gives c 0.5, x 0.375
  // and m 0.5, so red 1, green 0.875 and blue 0.5.
  const int order[6][3] = {{0, 1, 2}, {1, 0, 2}, {2, 0, 1}, {2, 1, 0}, {1, 2, 0}, {0, 2, 1}};
  const int* o = order[int(h) % 6];
  rgb[o[0]] = c;
  rgb[o[1]] = x;
  double m = value - c;
  auto to16 = [](double v) { return uint16_t(v * 65535 + 0.5); };
  return RGBColor{to16(rgb[0] + m), to16(rgb[1] + m), to16(rgb[2] + m)};
}

void FillFramed(const Rect& r, const RGBColor& color) {
  RGBForeColor(&color);
  PaintRect(&r);
  RGBForeColor(&kFrameColor);
  FrameRect(&r);
  // Back to black, or the labels drawn next would take the frame's grey.
  ForeColor(blackColor);
}

void DrawLabel(int16_t left, int16_t bottom, const char* text) {
  Str255 label = {0};
  AppendText(label, text);
  MoveTo(left, int16_t(bottom - 4));
  DrawString(label);
}

}  // namespace

RGBColor ColorPickerWindow::SwatchColor(int column, int row) {
  if (row == 0) {
    // Runs from white at column 0 to black at the last column. Multiplying before dividing keeps
    // the steps even: column 1 of 8 gives 65535 * 6 / 7 = 56172.
    uint16_t grey = uint16_t(65535 * (kSwatchColumns - 1 - column) / (kSwatchColumns - 1));
    return RGBColor{grey, grey, grey};
  }
  const double saturation[] = {1, 0.5, 1};
  const double value[] = {1, 1, 0.6};
  // Columns are 45 degrees of hue apart. Rows 1 to 3 are the full, the pale and the dark shades;
  // row 0 was the greys, hence row - 1.
  return FromHSV(column * 360 / kSwatchColumns, saturation[row - 1], value[row - 1]);
}

Rect ColorPickerWindow::SwatchBounds(int column, int row) {
  int16_t top = int16_t(kPalette.top + row * kSwatchPitch);
  int16_t left = int16_t(kPalette.left + column * kSwatchPitch);
  return Rect{top, left, int16_t(top + kSwatchSize), int16_t(left + kSwatchSize)};
}

ColorPickerWindow::ColorPickerWindow(Point where, ConstStr255Param prompt, const RGBColor& color)
    : ModalWindow(kWidth, kHeight, PascalLiteral("Colors"), where), old_(color), color_(color) {
  // The length byte and the text; at most 256 bytes, which a Str255 holds.
  std::memcpy(prompt_, prompt, size_t(prompt[0]) + 1);
  static constexpr PascalLiteral kNoTitle("");
  for (size_t i = 0; i < bars_.size(); ++i) {
    bars_[i] = AddControl(kBars[i], kNoTitle, BarValue(Component(color_, i)), 0, 255, scrollBarProc);
    // Stops at the first bar that cannot be made, leaving the later controls null.
    if (!bars_[i]) return;
  }
  cancel_ = AddControl(kCancel, PascalLiteral("Cancel"), 0, 0, 1, pushButProc);
  ok_ = AddControl(kOK, PascalLiteral("OK"), 0, 0, 1, pushButProc);
  if (ok_) SetWindowDefaultButton(Window(), ok_);
}

bool ColorPickerWindow::Choose() { return Run(nullptr) && confirmed_; }

void ColorPickerWindow::Draw() {
  MoveTo(kLabelLeft, 24);
  DrawString(prompt_);
  for (int row = 0; row < kSwatchRows; ++row)
    for (int column = 0; column < kSwatchColumns; ++column)
      FillFramed(SwatchBounds(column, row), SwatchColor(column, row));
  FillFramed(kOldSample, old_);
  DrawLabel(kSampleLabelLeft, kNewSample.bottom, "New");
  DrawLabel(kSampleLabelLeft, kOldSample.bottom, "Original");
  const char* names[] = {"Red", "Green", "Blue"};
  for (size_t i = 0; i < bars_.size(); ++i) DrawLabel(kLabelLeft, kBars[i].bottom, names[i]);
  DrawNewColor();
}

void ColorPickerWindow::DrawNewColor() {
  FillFramed(kNewSample, color_);
  for (size_t i = 0; i < bars_.size(); ++i) {
    Rect value{kBars[i].top, kValueLeft, kBars[i].bottom, kWidth};
    // The strip is cleared up to the window's right edge first, or going from 100 to 99 would
    // leave part of the old number showing.
    EraseRect(&value);
    char text[8];
    std::snprintf(text, sizeof text, "%d", GetControlValue(bars_[i]));
    DrawLabel(kValueLeft, kBars[i].bottom, text);
  }
}

void ColorPickerWindow::SetColor(const RGBColor& color) {
  color_ = color;
  // The bars follow the colour and are not read back, so a swatch keeps its exact 16-bit
  // components despite the rounding.
  for (size_t i = 0; i < bars_.size(); ++i) SetControlValue(bars_[i], BarValue(Component(color_, i)));
  DrawNewColor();
}

bool ColorPickerWindow::Handle(const EventRecord& event) {
  SetPortWindowPort(Window());
  if (event.what == keyDown || event.what == autoKey) {
    uint8_t ch = uint8_t(event.message & charCodeMask);
    if (ch == kReturnCharCode || ch == kEnterCharCode) confirmed_ = true;
    return confirmed_ || ch == kEscapeCharCode || ((event.modifiers & cmdKey) && ch == '.');
  }
  if (event.what != mouseDown) return false;
  Point local = event.where;
  GlobalToLocal(&local);
  return Click(local);
}

bool ColorPickerWindow::Click(Point local) {
  for (int row = 0; row < kSwatchRows; ++row)
    for (int column = 0; column < kSwatchColumns; ++column) {
      Rect swatch = SwatchBounds(column, row);
      if (PtInRect(local, &swatch)) {
        SetColor(SwatchColor(column, row));
        return false;
      }
    }
  ControlRef control = nullptr;
  if (!FindControl(local, Window(), &control)) return false;
  for (size_t i = 0; i < bars_.size(); ++i) {
    if (control != bars_[i]) continue;
    TrackScrollBarClick(control, local, kBarPage, [this, i] {
      // Multiplying by 257 maps 0 to 0 and 255 to 65535 exactly. Only the moved bar's component is
      // rewritten; the other two keep the precision they had.
      Component(color_, i) = uint16_t(GetControlValue(bars_[i]) * 257);
      DrawNewColor();
    });
    return false;
  }
  // Releasing the mouse outside the button counts as no click, and the window stays open.
  if (!TrackControl(control, local, nullptr)) return false;
  confirmed_ = control == ok_;
  return true;
}
