// The stored picture format (version 2), as far as this toolbox writes and
// reads it. Every integer is big-endian. Opcodes are 16-bit; the data of
// each opcode is padded to an even length.
//
//   offset 0  int16  picture size (low 16 bits of the byte count)
//   offset 2  Rect   frame: top, left, bottom, right
//   offset 10 0x0011 0x02FF          version 2
//             0x0C00 + 24 bytes      header: -2, 0, hRes, vRes (Fixed 72.0),
//                                    source rectangle, 0
//             opcodes ...
//             0x00FF                 end of picture
//
// Opcodes and their data:
//   0x0000 nop                       -
//   0x0001 clip region               region (stored form, see Regions.h)
//   0x0002 background pattern        8 bytes
//   0x0003 text font                 int16
//   0x0004 text face                 1 byte
//   0x0005 text mode                 int16
//   0x0007 pen size                  Point (v, h)
//   0x0008 pen mode                  int16
//   0x0009 pen pattern               8 bytes
//   0x000A fill pattern              8 bytes
//   0x000B oval size                 Point (v = height, h = width)
//   0x000C origin                    dh, dv (int16 each)
//   0x000D text size                 int16
//   0x001A foreground colour         RGB, 3 x uint16
//   0x001B background colour         RGB, 3 x uint16
//   0x001E default highlight         -
//   0x001F operation colour          RGB
//   0x0020 line                      Point from, Point to
//   0x0021 line from                 Point to (from the pen)
//   0x0022 short line                Point from, int8 dh, int8 dv
//   0x0023 short line from           int8 dh, int8 dv
//   0x0028 long text                 Point location, uint8 count, text
//   0x0029 text, h moved             uint8 dh, uint8 count, text
//   0x002A text, v moved             uint8 dv, uint8 count, text
//   0x002B text, h and v moved       uint8 dh, uint8 dv, uint8 count, text
//   0x002C font name                 int16 length, int16 font, name (skipped)
//   0x0030..0x0034 rect: frame, paint, erase, invert, fill   Rect
//   0x0038..0x003C the same on the last rectangle            -
//   0x0040..0x0044 rounded rect (with the oval size)         Rect
//   0x0048..0x004C the same on the last rectangle            -
//   0x0050..0x0054 oval                                      Rect
//   0x0058..0x005C the same on the last rectangle            -
//   0x0080..0x0084 region                                    region
//   0x0090 bits rect, 0x0091 bits region: unpacked rows
//   0x0098 packed bits rect, 0x0099 packed bits region
//   0x009A direct bits rect, 0x009B direct bits region
//   0x00A0 short comment             int16 kind
//   0x00A1 long comment              int16 kind, int16 size, data
//   0x00FF end
//   0x0C00 header                    24 bytes
//
// Bit images (0x0090..0x0099): rowBytes (int16; bit 15 set for a colour
// pixel map), bounds; for a pixel map: version, packType, packSize, hRes,
// vRes, pixelType, pixelSize, cmpCount, cmpSize, planeBytes, table,
// reserved (36 bytes), then a colour table (seed int32, flags int16, count-1
// int16, entries of value, r, g, b int16); then source rectangle,
// destination rectangle, mode, the mask region for the region forms, and the
// rows. Direct images (0x009A, 0x009B) start with a 4-byte base address,
// then the pixel map with no colour table.
//
// Rows: when rowBytes < 8 they are stored as they are; otherwise each row is
// a byte count (one byte when rowBytes <= 250, else two) followed by the row
// packed with PackBits. Direct 32-bit rows (packType 4) hold the red, green
// and blue bytes of the row one after the other (with cmpCount 4, alpha
// first) before packing; packType 1 rows are unpacked 32-bit pixels,
// packType 2 rows unpacked 24-bit ones; 16-bit rows (packType 3) are packed
// by 16-bit words.
#pragma once

#include <cstdint>

enum : uint16_t {
  kPictNop = 0x0000,
  kPictClipRgn = 0x0001,
  kPictBkPat = 0x0002,
  kPictTxFont = 0x0003,
  kPictTxFace = 0x0004,
  kPictTxMode = 0x0005,
  kPictPnSize = 0x0007,
  kPictPnMode = 0x0008,
  kPictPnPat = 0x0009,
  kPictFillPat = 0x000A,
  kPictOvSize = 0x000B,
  kPictOrigin = 0x000C,
  kPictTxSize = 0x000D,
  kPictRGBFgCol = 0x001A,
  kPictRGBBkCol = 0x001B,
  kPictDefHilite = 0x001E,
  kPictOpColor = 0x001F,
  kPictLine = 0x0020,
  kPictLineFrom = 0x0021,
  kPictShortLine = 0x0022,
  kPictShortLineFrom = 0x0023,
  kPictLongText = 0x0028,
  kPictDHText = 0x0029,
  kPictDVText = 0x002A,
  kPictDHDVText = 0x002B,
  kPictFontName = 0x002C,
  kPictBitsRect = 0x0090,
  kPictBitsRgn = 0x0091,
  kPictPackBitsRect = 0x0098,
  kPictPackBitsRgn = 0x0099,
  kPictDirectBitsRect = 0x009A,
  kPictDirectBitsRgn = 0x009B,
  kPictShortComment = 0x00A0,
  kPictLongComment = 0x00A1,
  kPictEnd = 0x00FF,
  kPictVersion = 0x0011,
  kPictHeader = 0x0C00,
};
