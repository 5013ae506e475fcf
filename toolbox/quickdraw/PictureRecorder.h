// The picture being recorded on a port, and the byte writer it uses.
#pragma once

#include <cstdint>
#include <vector>

#include "toolbox/memory/Endian.h"
#include "toolbox/quickdraw/QuickDrawTypes.h"

// Appends big-endian values to a byte buffer.
struct PictWriter {
  std::vector<uint8_t> bytes;
  void Byte(uint8_t b) { bytes.push_back(b); }
  void Word(int32_t v) { AppendBE16(bytes, uint16_t(v)); }
  void Long(uint32_t v) { AppendBE32(bytes, v); }
  void Bytes(const void* data, size_t n) {
    auto* p = static_cast<const uint8_t*>(data);
    bytes.insert(bytes.end(), p, p + n);
  }
  void PutRect(const Rect& r) {
    Word(r.top);
    Word(r.left);
    Word(r.bottom);
    Word(r.right);
  }
  void PutPoint(Point p) {
    Word(p.v);
    Word(p.h);
  }
  void PutRGB(const RGBColor& c) {
    Word(c.red);
    Word(c.green);
    Word(c.blue);
  }
  // Pads the data of the last opcode to an even length.
  void Align() {
    if (bytes.size() & 1) Byte(0);
  }
};

class PictureRecorder {
 public:
  PictWriter out;
  Handle handle = nullptr;
  bool stateWritten = false;
  // The state as last written.
  Point pnSize{};
  int16_t pnMode = 0;
  Pattern pnPat{}, bkPat{}, fillPat{};
  RGBColor fg{}, bg{};
  Point ovSize{};
  int16_t txFont = 0, txSize = 0, txMode = 0;
  Style txFace = 0;
};

// Writes a bit-image opcode for CopyBits of srcRect of src into dstRect.
void WriteBitsOpcode(PictWriter& out, const PixMap& src, const Rect& srcRect, const Rect& dstRect, int16_t mode,
                     RgnHandle maskRgn);
