// A small image with a mask, plotted through CopyMask; shared by the icon
// kinds.
#pragma once

#include <cstdint>
#include <vector>

#include "toolbox/quickdraw/QuickDrawTypes.h"

struct IconImage {
  int16_t width = 0, height = 0;
  std::vector<uint32_t> pixels;  // 0xFFRRGGBB, row by row
  std::vector<uint8_t> mask;     // 1: part of the icon

  IconImage(int16_t w, int16_t h) : width(w), height(h), pixels(size_t(w * h), 0xFFFFFFFF), mask(size_t(w * h), 1) {}
};

// The standard 16-colour and 256-colour palettes of icons.
uint32_t FourBitColour(int index);
uint32_t EightBitColour(int index);

// Draws the image (scaled) into r of the current port, only where the mask
// is set.
void PlotIconImage(const IconImage& image, const Rect& r);
