/*
 * Fills a region with an ink inside a port's image. PaintShape clips the shape in device
 * coordinates, passes each row of each remaining box to the 32-bit or 1-bit filler, then reports
 * the damage once. The fillers depend on that clip to stay within the image.
 */
#include "toolbox/quickdraw/QDRaster.h"

#include <algorithm>

#include "toolbox/quickdraw/PixelOps.h"
#include "toolbox/quickdraw/RegionInternals.h"
#include "toolbox/hosts/Screen.h"

namespace {

// The 8 x 8 pattern repeats from device (0, 0), not from the shape, so adjoining shapes join
// without a seam. Pixel (10, 9) uses bit 2 of row 1.
bool PatternBit(const Pattern& pat, int32_t x, int32_t y) { return GetBit(&pat.pat[y & 7], x & 7); }

bool IsSolid(const Pattern& pat, uint8_t value) {
  return std::all_of(pat.pat, pat.pat + 8, [value](uint8_t b) { return b == value; });
}

// Both sides of each comparison get the kBlackPixel bits, so a difference there cannot hide a
// match. Colours other than the two swapped stay, and a second pass swaps them back.
uint32_t SwapHilite(uint32_t dst, const Ink& ink) {
  dst |= kBlackPixel;
  if (dst == (ink.back | kBlackPixel)) return ink.hiliteColor;
  if (dst == (ink.hiliteColor | kBlackPixel)) return ink.back;
  return dst;
}

// The new value of one pixel under a pattern ink.
uint32_t ApplyPattern(uint32_t dst, bool bit, const Ink& ink) {
  int16_t mode = ink.mode;
  // Each not-mode lies 4 above its plain one, so flipping the bit leaves four cases to handle.
  if (mode >= notPatCopy) {
    bit = !bit;
    mode = int16_t(mode - 4);
  }
  switch (mode) {
    case patCopy: return bit ? ink.fore : ink.back;
    case patOr: return bit ? ink.fore : dst;
    case patXor: return bit ? dst ^ kRGBMask : dst;
    default: return bit ? ink.back : dst;  // patBic
  }
}

void FillSpan32(const PixMap& pm, int32_t y, int32_t x0, int32_t x1, const Ink& ink) {
  uint32_t* row = Row32(pm, y);
  switch (ink.kind) {
    case Ink::invert:
      for (int32_t x = x0; x < x1; ++x) row[x] ^= kRGBMask;
      return;
    case Ink::hilite:
      for (int32_t x = x0; x < x1; ++x)
        if (PatternBit(ink.pat, x, y)) row[x] = SwapHilite(row[x], ink);
      return;
    case Ink::pattern:
      break;
  }
  // A solid pattern gives the same result as the loop below without testing each pixel.
  if (ink.mode == patCopy && IsSolid(ink.pat, 0xFF)) {
    std::fill(row + x0, row + x1, ink.fore | kBlackPixel);
    return;
  }
  if (ink.mode == patCopy && IsSolid(ink.pat, 0)) {
    std::fill(row + x0, row + x1, ink.back | kBlackPixel);
    return;
  }
  for (int32_t x = x0; x < x1; ++x) row[x] = ApplyPattern(row[x], PatternBit(ink.pat, x, y), ink) | kBlackPixel;
}

void FillSpan1(const PixMap& pm, int32_t y, int32_t x0, int32_t x1, const Ink& ink) {
  uint8_t* row = Row1(pm, y);
  for (int32_t x = x0; x < x1; ++x) {
    bool black = GetBit(row, x);
    // One bit cannot hold a highlight colour, so inverting and highlighting both flip the pixel.
    if (ink.kind != Ink::pattern) {
      if (PatternBit(ink.pat, x, y)) black = !black;
    } else {
      // The bit is widened to a full pixel to share ApplyPattern, then reduced to dark or light.
      black = IsDark(ApplyPattern(black ? kBlackPixel : kWhitePixel, PatternBit(ink.pat, x, y), ink));
    }
    PutBit(row, x, black);
  }
}

}  // namespace

void NoteDamage(const PixMap& pm, const pixman_box32_t& box) {
  if (IsScreenPixMap(pm)) NoteScreenDamage(box.x1, box.y1, box.x2, box.y2);
}

void PaintShape(GrafPtr port, pixman_region32_t* shape, const Ink& ink) {
  ScratchRegion scratch;
  pixman_region32_t* clip = &scratch.r;
  PortDeviceClip(port, clip);
  pixman_region32_translate(shape, -port->pixLeft, -port->pixTop);
  pixman_region32_intersect(clip, clip, shape);
  // The caller's shape was shifted in place and is put back here.
  pixman_region32_translate(shape, port->pixLeft, port->pixTop);
  PixMap pm = DeviceImage(port);
  int n = 0;
  const pixman_box32_t* boxes = pixman_region32_rectangles(clip, &n);
  for (int i = 0; i < n; ++i) {
    const pixman_box32_t& b = boxes[i];
    for (int32_t y = b.y1; y < b.y2; ++y) {
      if (IsDeep(pm))
        FillSpan32(pm, y, b.x1, b.x2, ink);
      else
        FillSpan1(pm, y, b.x1, b.x2, ink);
    }
  }
  // One box around all the painted parts is reported, so it can include untouched pixels between
  // them.
  if (n) NoteDamage(pm, *pixman_region32_extents(clip));
}
