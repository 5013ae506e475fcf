// Recording of drawing calls into the picture open on the current port.
// Every function does nothing when no picture is being recorded there.
// State that a drawing call depends on (pen, colours, patterns, text
// settings) is written before the call whenever it changed.
#pragma once

#include "toolbox/quickdraw/QuickDrawTypes.h"

// Opcodes of the first verb (frame) of each shape; paint, erase, invert and
// fill follow at +1..+4.
enum : int16_t {
  kOpFrameRect = 0x30,
  kOpFrameRRect = 0x40,
  kOpFrameOval = 0x50,
  kOpFrameRgn = 0x80,
};

// The port's origin moved by (dh, dv): later coordinates are relative to
// the moved origin.
void RecordOrigin(int16_t dh, int16_t dv);
void RecordShape(int16_t opcode, const Rect& r, ConstPatternParam fillPat);
void RecordOvalSize(int16_t ovalWidth, int16_t ovalHeight);
void RecordRegionShape(int16_t opcode, RgnHandle rgn, ConstPatternParam fillPat);
void RecordLine(Point from, Point to);
void RecordText(const uint8_t* text, int16_t count);  // at the pen location
void RecordBits(const PixMap& src, const Rect& srcRect, const Rect& dstRect, int16_t mode, RgnHandle maskRgn);
