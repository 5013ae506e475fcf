// The records of QuickDraw that callers see: colours, patterns, pixel maps,
// ports, pen state, font metrics and cursors, with the classic constants.
//
// Pixel maps are 32 bits deep (one native uint32 per pixel, 0xFFRRGGBB) or
// 1 bit deep (rows of bytes, most significant bit first, 1 = black).
#pragma once

#include "toolbox/memory/MacTypes.h"

struct RGBColor {
  uint16_t red;
  uint16_t green;
  uint16_t blue;
};

struct Pattern {
  uint8_t pat[8];
};
typedef const Pattern* ConstPatternParam;

// Text face bits.
typedef uint8_t Style;
enum : Style {
  normal = 0,
  bold = 1,
  italic = 2,
  underline = 4,
  outline = 8,
  shadow = 16,
  condense = 32,
  extend = 64,
};

// Transfer modes. ditherCopy may be added to a source mode; it asks for
// averaging when an image is shrunk.
enum : int16_t {
  srcCopy = 0,
  srcOr = 1,
  srcXor = 2,
  srcBic = 3,
  notSrcCopy = 4,
  notSrcOr = 5,
  notSrcXor = 6,
  notSrcBic = 7,
  patCopy = 8,
  patOr = 9,
  patXor = 10,
  patBic = 11,
  notPatCopy = 12,
  notPatOr = 13,
  notPatXor = 14,
  notPatBic = 15,
  transparent = 36,
  grayishTextOr = 49,
  hilitetransfermode = 50,
  hilite = 50,
  ditherCopy = 64,
};

// The eight classic colours of ForeColor and BackColor.
enum : int32_t {
  whiteColor = 30,
  blackColor = 33,
  yellowColor = 69,
  magentaColor = 137,
  redColor = 205,
  cyanColor = 273,
  greenColor = 341,
  blueColor = 409,
};

// An image. bounds gives the local coordinates of its pixels: the pixel of
// local (h, v) is at row v - bounds.top, column h - bounds.left. A BitMap is
// a PixMap whose pixelSize is 1 (or left 0).
struct PixMap {
  Ptr baseAddr;
  int32_t rowBytes;
  Rect bounds;
  int16_t pixelSize;  // 32, or 1
};
typedef PixMap BitMap;
typedef PixMap* PixMapPtr;
typedef PixMap** PixMapHandle;

// A drawing port. Off-screen worlds and windows are ports; a window's port
// draws into the screen's pixels.
struct MacRegion;
typedef MacRegion* RgnHandle;
class PictureRecorder;

struct GrafPort {
  PixMap portPixMap{};  // the pixels, with bounds mapping local coordinates
  PixMap* portPixMapPtr = &portPixMap;  // master pointer of GetPortPixMap
  // The whole image drawn into and the exact local coordinates of its first
  // pixel; portPixMap is the part of it that 16-bit bounds can address.
  Ptr pixBase = nullptr;
  int32_t pixWidth = 0;
  int32_t pixHeight = 0;
  int32_t pixLeft = 0;
  int32_t pixTop = 0;
  Rect portRect{};
  RgnHandle visRgn = nullptr;
  RgnHandle clipRgn = nullptr;
  Point pnLoc{};
  Point pnSize{1, 1};
  int16_t pnMode = patCopy;
  Pattern pnPat{{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}};
  Pattern bkPat{};
  Pattern fillPat{{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}};
  int16_t pnVis = 0;  // negative: the pen is hidden
  int16_t txFont = 0;
  Style txFace = normal;
  int16_t txMode = srcOr;
  int16_t txSize = 0;  // 0: the font's default size (12)
  Fixed spExtra = 0;   // extra width of each space, 16.16
  RGBColor rgbFgColor{0, 0, 0};
  RGBColor rgbBkColor{0xFFFF, 0xFFFF, 0xFFFF};
  PictureRecorder* picSave = nullptr;  // the picture being recorded
  void* ownedPixels = nullptr;         // pixel storage of an off-screen world

  GrafPort() = default;
  GrafPort(const GrafPort&) = delete;
  GrafPort& operator=(const GrafPort&) = delete;
};
typedef GrafPort* GrafPtr;
typedef GrafPtr CGrafPtr;
typedef GrafPtr GWorldPtr;

// The screen device.
struct GDevice {
  PixMapHandle gdPMap;
  int16_t gdFlags;  // bit 0: colour device
  Rect gdRect;
};
typedef GDevice* GDPtr;
typedef GDevice** GDHandle;

struct PenState {
  Point pnLoc;
  Point pnSize;
  int16_t pnMode;
  Pattern pnPat;
};

struct FontInfo {
  int16_t ascent;
  int16_t descent;
  int16_t widMax;
  int16_t leading;
};

// A 16 x 16 black-and-white cursor; rows are big-endian bit rows.
struct Cursor {
  uint16_t data[16];
  uint16_t mask[16];
  Point hotSpot;
};
typedef Cursor* CursPtr;
typedef Cursor** CursHandle;
