// Glyph rendering through FreeType, cached per font, size and face. A
// strike holds the 256 Mac Roman characters of one font at one size and
// face, rendered on first use as 8-bit coverage images.
#pragma once

#include <cstdint>
#include <vector>

#include "toolbox/quickdraw/QuickDrawTypes.h"

struct GlyphImage {
  int16_t left = 0;  // from the pen to the image's left edge
  int16_t top = 0;   // from the baseline up to the image's top edge
  int16_t width = 0;
  int16_t rows = 0;
  int16_t advance = 0;  // pen movement, with condense and extend applied
  std::vector<uint8_t> coverage;  // rows x width, 0..255
};

class Strike {
 public:
  virtual ~Strike() = default;
  virtual const FontInfo& Info() const = 0;
  virtual const GlyphImage& Glyph(uint8_t ch) = 0;
};

// The strike of a family, size and face (unknown families draw as applFont).
Strike& GetStrike(int16_t familyID, int16_t size, Style face);

// The family table.
struct FontFamily {
  int16_t number;
  const char* name;
  const char* files[4];  // regular, bold, italic, bold italic (under the font folder)
  bool chess;
};
// The family a number stands for (applFont and unknown numbers give the
// application font's family).
const FontFamily& FamilyFor(int16_t familyID);
const FontFamily* Families(int* count);
