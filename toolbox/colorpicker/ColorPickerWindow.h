// The colour picker's window and where its parts are.
#pragma once

#include <array>

#include "toolbox/dialogs/ModalWindow.h"

class ColorPickerWindow : public ModalWindow {
 public:
  static constexpr int16_t kWidth = 400;
  static constexpr int16_t kHeight = 262;
  static constexpr int16_t kSwatchColumns = 8;
  static constexpr int16_t kSwatchRows = 4;
  static constexpr int16_t kSwatchSize = 20;
  static constexpr int16_t kSwatchPitch = 24;
  static constexpr Rect kPalette{36, 12, 36 + kSwatchRows* kSwatchPitch, 12 + kSwatchColumns* kSwatchPitch};
  static constexpr Rect kNewSample{36, 230, 76, 300};
  static constexpr Rect kOldSample{76, 230, 116, 300};
  // The red, green and blue bars, one under the other; values 0 to 255.
  static constexpr Rect kBars[3] = {{144, 64, 160, 320}, {170, 64, 186, 320}, {196, 64, 212, 320}};
  static constexpr Rect kCancel{230, 212, 250, 292};
  static constexpr Rect kOK{230, 304, 250, 384};

  // The palette's colour at (column, row).
  static RGBColor SwatchColor(int column, int row);
  static Rect SwatchBounds(int column, int row);

  ColorPickerWindow(Point where, ConstStr255Param prompt, const RGBColor& color);

  // True for OK; color() is then the colour chosen.
  bool Choose();
  const RGBColor& Color() const { return color_; }

 private:
  void Draw() override;
  bool Handle(const EventRecord& event) override;
  bool Click(Point local);
  void SetColor(const RGBColor& color);
  // The colour's components changed by the bars.
  void BarsMoved();
  void DrawNewColor();

  Str255 prompt_;
  RGBColor old_;
  RGBColor color_;
  std::array<ControlRef, 3> bars_{};
  ControlRef ok_ = nullptr;
  ControlRef cancel_ = nullptr;
  bool confirmed_ = false;
};
