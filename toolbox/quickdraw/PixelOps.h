// Pixel access for the toolbox's own drawing code. Coordinates here are
// device coordinates: (0, 0) is the first pixel of the pixel map.
#pragma once

#include <cstdint>

#include "toolbox/quickdraw/QuickDrawTypes.h"

constexpr uint32_t kBlackPixel = 0xFF000000;
constexpr uint32_t kWhitePixel = 0xFFFFFFFF;
constexpr uint32_t kRGBMask = 0x00FFFFFF;

inline bool IsDeep(const PixMap& pm) { return pm.pixelSize == 32; }
inline int32_t PixWidth(const PixMap& pm) { return int32_t(pm.bounds.right) - pm.bounds.left; }
inline int32_t PixHeight(const PixMap& pm) { return int32_t(pm.bounds.bottom) - pm.bounds.top; }

inline uint32_t ToPixel(const RGBColor& c) {
  return kBlackPixel | uint32_t(c.red >> 8) << 16 | uint32_t(c.green >> 8) << 8 | uint32_t(c.blue >> 8);
}

inline RGBColor ToRGB(uint32_t p) {
  return RGBColor{uint16_t(((p >> 16) & 0xFF) * 0x101), uint16_t(((p >> 8) & 0xFF) * 0x101),
                  uint16_t((p & 0xFF) * 0x101)};
}

// Brightness 0..255 of a pixel.
inline uint32_t Luminance(uint32_t p) {
  return (((p >> 16) & 0xFF) * 77 + ((p >> 8) & 0xFF) * 151 + (p & 0xFF) * 28) >> 8;
}

// A 1-bit pixel is black when the colour is darker than middle grey.
inline bool IsDark(uint32_t p) { return Luminance(p) < 128; }

inline uint32_t* Row32(const PixMap& pm, int32_t y) {
  return reinterpret_cast<uint32_t*>(pm.baseAddr + int64_t(y) * pm.rowBytes);
}

inline uint8_t* Row1(const PixMap& pm, int32_t y) {
  return reinterpret_cast<uint8_t*>(pm.baseAddr) + int64_t(y) * pm.rowBytes;
}

inline bool GetBit(const uint8_t* row, int32_t x) { return (row[x >> 3] >> (7 - (x & 7))) & 1; }

inline void PutBit(uint8_t* row, int32_t x, bool black) {
  uint8_t m = uint8_t(0x80 >> (x & 7));
  row[x >> 3] = black ? (row[x >> 3] | m) : (row[x >> 3] & ~m);
}

inline uint32_t ReadPixel(const PixMap& pm, int32_t x, int32_t y) {
  if (IsDeep(pm)) return Row32(pm, y)[x] | kBlackPixel;
  return GetBit(Row1(pm, y), x) ? kBlackPixel : kWhitePixel;
}

inline void WritePixel(const PixMap& pm, int32_t x, int32_t y, uint32_t p) {
  if (IsDeep(pm))
    Row32(pm, y)[x] = p | kBlackPixel;
  else
    PutBit(Row1(pm, y), x, IsDark(p));
}

// a + (b - a) * t / 255, channel by channel.
inline uint32_t MixPixels(uint32_t a, uint32_t b, uint32_t t) {
  uint32_t out = kBlackPixel;
  for (int shift = 0; shift < 24; shift += 8) {
    int32_t ca = (a >> shift) & 0xFF, cb = (b >> shift) & 0xFF;
    int32_t step = (cb - ca) * int32_t(t);
    out |= uint32_t(ca + (step + (step >= 0 ? 127 : -127)) / 255) << shift;
  }
  return out;
}

// Minimal 32-bit row length in bytes, and a 1-bit one rounded to 4 bytes.
inline int32_t RowBytesFor(int32_t width, int16_t depth) {
  return depth == 32 ? width * 4 : ((width + 31) / 32) * 4;
}
