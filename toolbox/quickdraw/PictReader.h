// Bounds-checked reading of stored pictures.
#pragma once

#include <cstdint>
#include <vector>

#include "toolbox/memory/Corrupt.h"
#include "toolbox/memory/Endian.h"
#include "toolbox/quickdraw/QuickDrawTypes.h"

// Reads big-endian values; once a read runs past the end, `ok` turns false
// and every later read gives 0.
struct PictReader {
  const uint8_t* data;
  size_t size;
  size_t pos = 0;
  bool ok = true;

  PictReader(const uint8_t* d, size_t n) : data(d), size(n) {}
  bool Need(size_t n) {
    if (ok && size - pos < n) ok = VYX_CORRUPT(false);
    return ok;
  }
  uint8_t Byte() { return Need(1) ? data[pos++] : 0; }
  int16_t Word() {
    if (!Need(2)) return 0;
    pos += 2;
    return int16_t(GetBE16(data + pos - 2));
  }
  uint32_t Long() {
    if (!Need(4)) return 0;
    pos += 4;
    return GetBE32(data + pos - 4);
  }
  // A pointer to the next n bytes, or null (and !ok) when they are missing.
  const uint8_t* Take(size_t n) {
    if (!Need(n)) return nullptr;
    pos += n;
    return data + pos - n;
  }
  void Skip(size_t n) { Take(n); }
  Rect GetRect() {
    Rect r;
    r.top = Word();
    r.left = Word();
    r.bottom = Word();
    r.right = Word();
    return r;
  }
  Point GetPoint() {
    Point p;
    p.v = Word();
    p.h = Word();
    return p;
  }
  RGBColor GetRGB() {
    RGBColor c;
    c.red = uint16_t(Word());
    c.green = uint16_t(Word());
    c.blue = uint16_t(Word());
    return c;
  }
  void Align() {
    if (pos & 1) Skip(1);
  }
};

// A bit image read from a picture, ready for CopyBits.
struct DecodedBits {
  std::vector<uint8_t> pixels;
  PixMap pm{};
  Rect srcRect{}, dstRect{};
  int16_t mode = srcCopy;
  std::vector<uint8_t> maskRegion;  // stored form; empty when none
};

// Reads the data of a bit-image opcode (0x0090..0x009B); false when the
// data is damaged or not a form this toolbox reads.
bool ReadBitsOpcode(PictReader& in, uint16_t opcode, DecodedBits* bits);
