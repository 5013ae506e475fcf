// Colour icons. The stored form ('cicn'), big-endian:
//   0   pixel map, 50 bytes: base address (4), rowBytes (2, bit 15 set),
//       bounds (8), version (2), packType (2), packSize (4), hRes (4),
//       vRes (4), pixelType (2), pixelSize (2: 1, 2, 4 or 8), cmpCount (2),
//       cmpSize (2), planeBytes (4), table (4), reserved (4)
//   50  mask bit map, 14 bytes: base address (4), rowBytes (2), bounds (8)
//   64  black-and-white bit map, 14 bytes, the same
//   78  data handle (4)
//   82  mask rows, then black-and-white rows (rowBytes x height each), then
//       the colour table (seed 4, flags 2, count-1 2, entries of value, r,
//       g, b, 2 bytes each), then the pixel rows (rowBytes x height).
#include <algorithm>
#include <memory>
#include <new>

#include "toolbox/memory/Endian.h"
#include "toolbox/quickdraw/IconImage.h"
#include "toolbox/quickdraw/Icons.h"
#include "toolbox/memory/MacMemory.h"
#include "toolbox/quickdraw/PixelOps.h"
#include "toolbox/files/ResourceData.h"

struct CIcon {
  IconImage image;
};

namespace {

constexpr size_t kHeaderSize = 82;
constexpr int32_t kMaxSide = 256;

}  // namespace

CIconHandle CIconFromData(const void* data, size_t size) {
  auto* p = static_cast<const uint8_t*>(data);
  if (!p || size < kHeaderSize) return nullptr;
  auto word = [p](size_t at) { return int32_t(int16_t(GetBE16(p + at))); };
  int32_t pixRowBytes = word(4) & 0x3FFF, pixelSize = word(32);
  int32_t height = word(10) - word(6), width = word(12) - word(8);
  int32_t maskRowBytes = word(54), bwRowBytes = word(68);
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return nullptr;
  if (pixelSize != 1 && pixelSize != 2 && pixelSize != 4 && pixelSize != 8) return nullptr;
  if (maskRowBytes * 8 < width || bwRowBytes < 0 || pixRowBytes * 8 < width * pixelSize) return nullptr;
  size_t at = kHeaderSize + size_t(maskRowBytes + bwRowBytes) * size_t(height);
  if (at + 8 > size) return nullptr;
  int32_t entries = word(at + 6) + 1;
  bool deviceIndexed = GetBE16(p + at + 4) & 0x8000;
  if (entries < 0 || entries > 256) return nullptr;
  size_t pixelsAt = at + 8 + size_t(entries) * 8;
  if (pixelsAt + size_t(pixRowBytes) * size_t(height) > size) return nullptr;
  uint32_t palette[256];
  std::fill(palette, palette + 256, kBlackPixel);
  for (int32_t i = 0; i < entries; ++i) {
    const uint8_t* e = p + at + 8 + size_t(i) * 8;
    int32_t index = deviceIndexed ? i : GetBE16(e) & 0xFF;
    palette[index] = ToPixel(RGBColor{GetBE16(e + 2), GetBE16(e + 4), GetBE16(e + 6)});
  }
  std::unique_ptr<CIcon> icon(new (std::nothrow) CIcon{IconImage(int16_t(width), int16_t(height))});
  if (!icon) return nullptr;
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) {
      size_t i = size_t(y * width + x);
      icon->image.mask[i] = GetBit(p + kHeaderSize + size_t(y * maskRowBytes), x);
      const uint8_t* row = p + pixelsAt + size_t(y * pixRowBytes);
      int32_t bit = x * pixelSize;
      int index = (row[bit >> 3] >> (8 - pixelSize - (bit & 7))) & ((1 << pixelSize) - 1);
      icon->image.pixels[i] = palette[index];
    }
  auto* handle = new (std::nothrow) CIconPtr(icon.get());
  if (handle) icon.release();
  return handle;
}

CIconHandle GetCIcon(int16_t iconID) {
  Handle h = LoadedResource('cicn', iconID);
  return h ? CIconFromData(*h, size_t(GetHandleSize(h))) : nullptr;
}

void PlotCIcon(const Rect* rect, CIconHandle icon) {
  if (icon && *icon) PlotIconImage((*icon)->image, *rect);
}

void DisposeCIcon(CIconHandle icon) {
  if (!icon) return;
  delete *icon;
  delete icon;
}
