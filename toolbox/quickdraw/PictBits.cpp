// Bit images inside pictures: writing what CopyBits recorded and reading
// the packed, unpacked, indexed and direct forms.
#include <algorithm>
#include <cstring>

#include "toolbox/memory/Corrupt.h"
#include "toolbox/memory/Endian.h"
#include "toolbox/quickdraw/PackBits.h"
#include "toolbox/quickdraw/PictFormat.h"
#include "toolbox/quickdraw/QDGeometry.h"
#include "toolbox/quickdraw/PictReader.h"
#include "toolbox/quickdraw/PictureRecorder.h"
#include "toolbox/quickdraw/PixelOps.h"
#include "toolbox/quickdraw/Regions.h"

namespace {

// Limits both sides of an image being read, before its buffer is sized from them.
constexpr int32_t kMaxImageSide = 8192;
constexpr int32_t kMaxDirectWidth = 2048;  // keeps rowBytes below 0x4000

// h and v are in the coordinates of src.bounds. Points outside the image read as white, so a
// source rectangle larger than the image is padded instead of reading beyond the pixels.
uint32_t SourcePixel(const PixMap& src, int32_t h, int32_t v) {
  int32_t x = h - src.bounds.left, y = v - src.bounds.top;
  if (x < 0 || y < 0 || x >= PixWidth(src) || y >= PixHeight(src)) return kWhitePixel;
  PixMap pm = src;
  if (pm.pixelSize != 32) pm.pixelSize = 1;
  return ReadPixel(pm, x, y);
}

void WriteRow(PictWriter& out, const std::vector<uint8_t>& row, int32_t rowBytes) {
  if (rowBytes < 8) {
    out.Bytes(row.data(), row.size());
    return;
  }
  std::vector<uint8_t> packed;
  PackRow(row.data(), row.size(), &packed);
  // The width of the count depends on rowBytes, not on the packed length, because the reader must
  // know it before reading. One byte is enough up to 250: a row of 250 bytes without runs packs to
  // 252, two literal stretches with a count byte each.
  if (rowBytes > 250)
    out.Word(int32_t(packed.size()));
  else
    out.Byte(uint8_t(packed.size()));
  out.Bytes(packed.data(), packed.size());
}

// The mask region is written only when present, so the caller must have chosen the matching region
// opcode.
void WriteTail(PictWriter& out, const Rect& srcRect, const Rect& dstRect, int16_t mode, RgnHandle maskRgn) {
  out.PutRect(srcRect);
  out.PutRect(dstRect);
  out.Word(mode);
  if (maskRgn) {
    std::vector<uint8_t> rgn = RegionToBytes(maskRgn);
    out.Bytes(rgn.data(), rgn.size());
  }
}

void WriteBitMap(PictWriter& out, const PixMap& src, const Rect& r, const Rect& dstRect, int16_t mode,
                 RgnHandle maskRgn) {
  int32_t w = int32_t(r.right) - r.left;
  // Rows are rounded up to whole 16-bit words: 17 pixels take 4 bytes. Bit 15 stays clear in the
  // written value, since ReadHeader takes it as the mark of a pixel map.
  int32_t rowBytes = ((w + 15) / 16) * 2;
  out.Word(maskRgn ? kPictPackBitsRgn : kPictPackBitsRect);
  out.Word(rowBytes);
  out.PutRect(r);
  WriteTail(out, r, dstRect, mode, maskRgn);
  std::vector<uint8_t> row(static_cast<size_t>(rowBytes), 0);
  for (int32_t v = r.top; v < r.bottom; ++v) {
    // The row buffer is reused and only dark pixels are set below, so it must be cleared or bits
    // of the previous row would remain.
    std::fill(row.begin(), row.end(), 0);
    for (int32_t h = r.left; h < r.right; ++h)
      if (IsDark(SourcePixel(src, h, v))) PutBit(row.data(), h - r.left, true);
    WriteRow(out, row, rowBytes);
  }
  out.Align();
}

void WriteDirect(PictWriter& out, const PixMap& src, const Rect& r, const Rect& dstRect, int16_t mode,
                 RgnHandle maskRgn) {
  int32_t w = int32_t(r.right) - r.left;
  int32_t rowBytes = w * 4;
  // Only a one-pixel-wide image has rowBytes below 8; its rows are stored as plain 4-byte pixels,
  // because WriteRow does not pack them.
  int16_t packType = rowBytes < 8 ? 1 : 4;
  out.Word(maskRgn ? kPictDirectBitsRgn : kPictDirectBitsRect);
  out.Long(0xFF);
  // rowBytes describes 4 bytes a pixel even though the packed planes hold 3. For width 100 it is
  // 400 while each row has 300 bytes before packing, and the 400 selects the two-byte count.
  out.Word(rowBytes | 0x8000);
  out.PutRect(r);
  out.Word(0);         // version
  out.Word(packType);  // 4: red, green and blue planes, packed
  // The fields from here to the tail must keep the order and sizes of the stored pixel map, which
  // ReadHeader skips by position: packSize, the two resolutions, pixelType, pixelSize, cmpCount,
  // cmpSize, planeBytes, table and reserved.
  out.Long(0);
  out.Long(0x00480000);
  out.Long(0x00480000);
  out.Word(16);  // direct RGB
  out.Word(32);
  out.Word(3);
  out.Word(8);
  out.Long(0);
  out.Long(0);
  out.Long(0);
  WriteTail(out, r, dstRect, mode, maskRgn);
  std::vector<uint8_t> row;
  for (int32_t v = r.top; v < r.bottom; ++v) {
    row.assign(size_t(packType == 1 ? rowBytes : w * 3), 0);
    for (int32_t h = r.left; h < r.right; ++h) {
      uint32_t p = SourcePixel(src, h, v);
      size_t x = size_t(h - r.left);
      if (packType == 1) {
        uint8_t px[4] = {0, uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p)};
        std::memcpy(&row[x * 4], px, 4);
      } else {
        // Each colour has its own plane of w bytes, so for width 100 the red, green and blue of
        // pixel 3 are at 3, 103 and 203. The top byte of the pixel is dropped; the reader sets it
        // to opaque.
        row[x] = uint8_t(p >> 16);
        row[size_t(w) + x] = uint8_t(p >> 8);
        row[2 * size_t(w) + x] = uint8_t(p);
      }
    }
    WriteRow(out, row, rowBytes);
  }
  out.Align();
}

}  // namespace

void WriteBitsOpcode(PictWriter& out, const PixMap& src, const Rect& srcRect, const Rect& dstRect, int16_t mode,
                     RgnHandle maskRgn) {
  if (EmptyRect(&srcRect) || EmptyRect(&dstRect)) return;
  if (src.pixelSize != 32) return WriteBitMap(out, src, srcRect, dstRect, mode, maskRgn);
  // Wide images go in strips, each with its share of the destination.
  int32_t sw = int32_t(srcRect.right) - srcRect.left, dw = int32_t(dstRect.right) - dstRect.left;
  // Each strip becomes an opcode of its own with the same mode and mask region. With a source 5000
  // wide and a destination 2500 wide, the strips end at 2048, 4096 and 5000, and their
  // destinations at 1024, 2048 and 2500. Neighbours compute their common edge from the same x, so
  // rounding leaves no gap or overlap. The product is taken in 64 bits because two wide sides can
  // overflow int32.
  for (int32_t x = 0; x < sw; x += kMaxDirectWidth) {
    int32_t x2 = std::min(sw, x + kMaxDirectWidth);
    Rect s = srcRect, d = dstRect;
    s.left = int16_t(srcRect.left + x);
    s.right = int16_t(srcRect.left + x2);
    d.left = int16_t(dstRect.left + int64_t(x) * dw / sw);
    d.right = int16_t(dstRect.left + int64_t(x2) * dw / sw);
    WriteDirect(out, src, s, d, mode, maskRgn);
  }
}

// ---- Reading ----

namespace {

// The defaults describe a plain bit map, whose stored header has none of the later fields. The
// palette stays empty unless ReadPalette fills it.
struct PixMapHeader {
  bool isPixMap = false;
  int32_t rowBytes = 0;
  Rect bounds{};
  int16_t packType = 0, pixelSize = 1, cmpCount = 1;
  std::vector<uint32_t> palette;
};

bool ReadPalette(PictReader& in, PixMapHeader* h) {
  in.Long();
  uint16_t flags = uint16_t(in.Word());
  // The stored number is one less than the count: 15 means 16 entries.
  int32_t count = in.Word() + 1;
  if (!in.ok || count < 0 || count > 256) return VYX_CORRUPT(false);
  // The table is filled to 256 entries even when fewer are stored, so an index of up to 8 bits
  // stays in range; those not listed give black.
  h->palette.assign(256, kBlackPixel);
  for (int32_t i = 0; i < count; ++i) {
    int32_t value = in.Word();
    RGBColor c = in.GetRGB();
    // With bit 15 of the flags set, entries go by position and their value field is ignored;
    // otherwise the low byte of the value names the slot.
    int32_t index = (flags & 0x8000) ? i : (value & 0xFF);
    h->palette[size_t(index)] = ToPixel(c);
  }
  return in.ok;
}

bool ReadHeader(PictReader& in, bool direct, PixMapHeader* h) {
  if (direct) in.Long();
  uint16_t raw = uint16_t(in.Word());
  h->isPixMap = direct || (raw & 0x8000);
  // The mask removes the pixel map mark in bit 15 and also bit 14, leaving at most 0x3FFF bytes a
  // row.
  h->rowBytes = raw & 0x3FFF;
  h->bounds = in.GetRect();
  if (h->isPixMap) {
    in.Word();
    h->packType = in.Word();
    // Passes over packSize and both resolutions, 4 bytes each. The later skip of 12 covers
    // planeBytes, table and reserved.
    in.Skip(12);
    in.Word();
    h->pixelSize = in.Word();
    h->cmpCount = in.Word();
    in.Word();
    in.Skip(12);
    if (!direct && !ReadPalette(in, h)) return false;
  }
  return in.ok;
}

// Unpacks a row packed by 16-bit words.
bool UnpackWords(const uint8_t* data, size_t size, uint8_t* row, size_t length) {
  size_t in = 0, out = 0;
  while (out < length) {
    if (in >= size) return VYX_CORRUPT(false);
    auto n = int8_t(data[in++]);
    // The count byte works as in PackBits but counts two-byte units: 2 means three literal words,
    // 6 bytes, and -3 means one word repeated four times, 8 bytes.
    size_t words = n >= 0 ? size_t(n) + 1 : size_t(1 - n);
    if (out + words * 2 > length) return VYX_CORRUPT(false);
    if (n >= 0) {
      if (in + words * 2 > size) return VYX_CORRUPT(false);
      std::memcpy(row + out, data + in, words * 2);
      in += words * 2;
    } else {
      if (in + 2 > size) return VYX_CORRUPT(false);
      for (size_t k = 0; k < words; ++k) std::memcpy(row + out + k * 2, data + in, 2);
      in += 2;
    }
    out += words * 2;
  }
  return true;
}

// The bytes of one stored row, unpacked into `row` (length bytes).
bool ReadRow(PictReader& in, const PixMapHeader& h, bool packed, size_t length, std::vector<uint8_t>& row) {
  row.assign(length, 0);
  if (!packed) {
    const uint8_t* p = in.Take(length);
    if (p) std::memcpy(row.data(), p, length);
    return in.ok;
  }
  // The count must be read with the same 250 limit that WriteRow uses, or every later row would be
  // misplaced.
  size_t count = h.rowBytes > 250 ? size_t(uint16_t(in.Word())) : in.Byte();
  const uint8_t* p = in.Take(count);
  if (!p) return false;
  if (h.pixelSize == 16) return UnpackWords(p, count, row.data(), length);
  // Take has already moved past the whole packed row, so bytes left over after the row is full do
  // not disturb the next one. The length is never zero for a packed row, so a result of 0 means
  // failure.
  return UnpackRow(p, count, row.data(), length) != 0;
}

uint32_t Expand16(uint16_t v) {
  // Repeats the top three bits at the bottom so that 5 bits span the full range of 8: 31 becomes
  // 255, 16 becomes 132 and 0 stays 0.
  auto c = [](uint32_t x) { return (x << 3) | (x >> 2); };
  return kBlackPixel | c((v >> 10) & 31) << 16 | c((v >> 5) & 31) << 8 | c(v & 31);
}

void StoreRow(const PixMapHeader& h, const std::vector<uint8_t>& row, int32_t width, DecodedBits* bits, int32_t y) {
  if (!h.isPixMap) {
    // The stored row may be padded differently from the buffer's row, so the copy takes the
    // shorter of the two lengths.
    std::memcpy(Row1(bits->pm, y), row.data(), std::min(row.size(), size_t(bits->pm.rowBytes)));
    return;
  }
  uint32_t* out = Row32(bits->pm, y);
  for (int32_t x = 0; x < width; ++x) {
    size_t i = size_t(x);
    switch (h.pixelSize) {
      case 32:
        if (h.packType == 1 || h.packType == 2) {
          // Type 1 pixels take 4 bytes, the first of them unused, so pixel 2 is read from byte 9;
          // type 2 pixels take 3, so it is read from byte 6.
          size_t step = h.packType == 1 ? 4 : 3, at = i * step + (step - 3);
          out[x] = kBlackPixel | GetBE24(row.data() + at);
        } else {
          // The planes are width bytes long, not rowBytes. With four components an alpha plane
          // comes first and is passed over.
          size_t plane = size_t(width), skip = h.cmpCount == 4 ? plane : 0;
          out[x] = kBlackPixel | uint32_t(row[skip + i]) << 16 | uint32_t(row[skip + plane + i]) << 8 |
                   row[skip + 2 * plane + i];
        }
        break;
      case 16: out[x] = Expand16(GetBE16(row.data() + i * 2)); break;
      default: {
        int32_t bitPos = x * h.pixelSize;
        // The leftmost pixel is in the highest bits. At 4 bits, pixel 3 starts at bit 12, so it is
        // the low half of byte 1, with a shift of 0.
        int32_t index = (row[size_t(bitPos >> 3)] >> (8 - h.pixelSize - (bitPos & 7))) & ((1 << h.pixelSize) - 1);
        out[x] = h.palette[size_t(index)];
      }
    }
  }
}

// Bytes of one unpacked row as stored.
size_t StoredRowLength(const PixMapHeader& h, int32_t width) {
  // This length sizes the row buffer that StoreRow indexes, so the two must agree on each layout.
  // A type 2 row is measured from the width, and so is a row of planes; the others include
  // whatever padding rowBytes has.
  if (h.pixelSize == 32 && h.packType == 2) return size_t(width) * 3;
  if (h.pixelSize == 32 && h.packType != 1 && h.rowBytes >= 8) return size_t(width) * size_t(h.cmpCount);
  return size_t(h.rowBytes);
}

}  // namespace

bool ReadBitsOpcode(PictReader& in, uint16_t opcode, DecodedBits* bits) {
  bool direct = opcode == kPictDirectBitsRect || opcode == kPictDirectBitsRgn;
  // The region forms are the odd opcodes, each one above its rectangle form.
  bool withRegion = opcode & 1;
  PixMapHeader h;
  if (!ReadHeader(in, direct, &h)) return false;
  bits->srcRect = in.GetRect();
  bits->dstRect = in.GetRect();
  bits->mode = in.Word();
  if (withRegion) {
    size_t start = in.pos;
    auto size = size_t(uint16_t(in.Word()));
    // The region begins with its own byte size. Reading starts over from that word so that
    // maskRegion keeps the complete stored form.
    in.pos = start;
    const uint8_t* rgn = in.Take(size);
    if (!rgn) return false;
    bits->maskRegion.assign(rgn, rgn + size);
  }
  int32_t width = int32_t(h.bounds.right) - h.bounds.left, height = int32_t(h.bounds.bottom) - h.bounds.top;
  bool knownDepth = h.pixelSize == 1 || h.pixelSize == 2 || h.pixelSize == 4 || h.pixelSize == 8 ||
                    h.pixelSize == 16 || h.pixelSize == 32;
  // StoreRow relies on these checks: another depth would give wrong shifts, and another component
  // count would put the planes outside the row.
  if (!in.ok || width <= 0 || height <= 0 || width > kMaxImageSide || height > kMaxImageSide || !knownDepth ||
      (h.pixelSize == 32 && h.cmpCount != 3 && h.cmpCount != 4))
    return VYX_CORRUPT(false);
  if (h.isPixMap && h.pixelSize < 16 && h.palette.empty()) return VYX_CORRUPT(false);
  // A row must hold width pixels at the given depth, or StoreRow would read past its end: 100
  // pixels of 4 bits need at least 50 bytes.
  if (int64_t(h.rowBytes) * 8 < int64_t(width) * h.pixelSize && !(h.pixelSize == 32 && h.packType == 2)) return VYX_CORRUPT(false);
  // Rows shorter than 8 bytes are never packed; 32-bit ones are then plain
  // pixels.
  if (h.pixelSize == 32 && h.rowBytes < 8 && h.packType != 2) h.packType = 1;
  bool packed = h.rowBytes >= 8 && opcode != kPictBitsRect && opcode != kPictBitsRgn && h.packType != 1 &&
                h.packType != 2;
  // Every row takes at least its count byte, or its full length unpacked:
  // damaged sizes are refused before anything is allocated.
  size_t leastPerRow = packed ? (h.rowBytes > 250 ? 2 : 1) : StoredRowLength(h, width);
  if (size_t(height) * leastPerRow > in.size - in.pos) return VYX_CORRUPT(false);
  // Bit maps stay at depth 1; every pixel map is widened to 32, so drawing code meets two depths.
  int16_t depth = h.isPixMap ? 32 : 1;
  bits->pm.rowBytes = RowBytesFor(width, depth);
  bits->pixels.assign(size_t(bits->pm.rowBytes) * size_t(height), 0);
  // The pixel map borrows the memory of bits->pixels, so that vector must not be resized while the
  // map is in use.
  bits->pm.baseAddr = reinterpret_cast<Ptr>(bits->pixels.data());
  bits->pm.bounds = h.bounds;
  bits->pm.pixelSize = depth;
  std::vector<uint8_t> row;
  for (int32_t y = 0; y < height; ++y) {
    // A failure here leaves bits partly filled, so its contents count only when the result is
    // true.
    if (!ReadRow(in, h, packed, StoredRowLength(h, width), row)) return false;
    StoreRow(h, row, width, bits, y);
  }
  in.Align();
  return in.ok;
}
