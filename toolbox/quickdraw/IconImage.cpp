/*
 * Turns palette indexes into opaque 32-bit pixels and draws masked images through two temporary
 * offscreen worlds, one for colour and one for the mask. The palette functions serve code that
 * fills an IconImage. PlotIconImage then copies its two arrays into the worlds, and a single
 * CopyMask call scales them into the current port.
 */
#include "toolbox/quickdraw/IconImage.h"

#include "toolbox/quickdraw/Offscreen.h"
#include "toolbox/quickdraw/PixelOps.h"
#include "toolbox/quickdraw/QuickDraw.h"

namespace {

constexpr uint32_t kFourBit[16] = {0xFFFFFF, 0xFCF305, 0xFF6402, 0xDD0806, 0xF20884, 0x4600A5, 0x0000D4, 0x02ABEA,
                                   0x1FB714, 0x006411, 0x562C05, 0x90713A, 0xC0C0C0, 0x808080, 0x404040, 0x000000};
// The ramps after the colour cube: red, green, blue and grey, light to dark.
constexpr uint8_t kRamp[10] = {0xEE, 0xDD, 0xBB, 0xAA, 0x88, 0x77, 0x55, 0x44, 0x22, 0x11};

}  // namespace

uint32_t FourBitColour(int index) { return kBlackPixel | kFourBit[index & 15]; }

uint32_t EightBitColour(int index) {
  index &= 255;
  if (index < 215) {
    // Below 215 the index counts down from white in base 6, red being the most significant digit:
    // 1 gives 0xFFFFCC and 214 gives 0x000033. The cube's black would be 215, so the ramps begin
    // there and black sits at 255.
    uint32_t r = 5 - uint32_t(index / 36), g = 5 - uint32_t(index / 6 % 6), b = 5 - uint32_t(index % 6);
    return kBlackPixel | (r * 0x33) << 16 | (g * 0x33) << 8 | b * 0x33;
  }
  if (index == 255) return kBlackPixel;
  uint32_t level = kRamp[(index - 215) % 10];
  switch ((index - 215) / 10) {
    case 0: return kBlackPixel | level << 16;
    case 1: return kBlackPixel | level << 8;
    case 2: return kBlackPixel | level;
    default: return kBlackPixel | level << 16 | level << 8 | level;
  }
}

void PlotIconImage(const IconImage& image, const Rect& r) {
  Rect bounds{0, 0, image.height, image.width};
  GWorldPtr pixels = nullptr, mask = nullptr;
  // If either world fails, nothing is drawn. NewGWorld nulls its result first and DisposeGWorld
  // accepts null, so the cleanup below suits every outcome.
  if (NewGWorld(&pixels, 32, &bounds, nullptr, nullptr, 0) == noErr &&
      NewGWorld(&mask, 1, &bounds, nullptr, nullptr, 0) == noErr) {
    const PixMap& pm = pixels->portPixMap;
    const PixMap& mm = mask->portPixMap;
    for (int y = 0; y < image.height; ++y)
      for (int x = 0; x < image.width; ++x) {
        size_t i = size_t(y * image.width + x);
        Row32(pm, y)[x] = image.pixels[i];
        PutBit(Row1(mm, y), x, image.mask[i]);
      }
    GrafPtr port = GetQDGlobalsThePort();
    RGBColor fore, back, black{0, 0, 0}, white{0xFFFF, 0xFFFF, 0xFFFF};
    GetForeColor(&fore);
    GetBackColor(&back);
    // The copy runs with black on white, whatever colours the port had; those are put back
    // afterwards.
    RGBForeColor(&black);
    RGBBackColor(&white);
    CopyMask(&pm, &mm, GetPortBitMapForCopyBits(port), &bounds, &bounds, &r);
    RGBForeColor(&fore);
    RGBBackColor(&back);
  }
  DisposeGWorld(pixels);
  DisposeGWorld(mask);
}
