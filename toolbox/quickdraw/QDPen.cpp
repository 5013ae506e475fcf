// The pen, colours, patterns and the highlight settings of the current port.
#include "toolbox/quickdraw/PixelOps.h"
#include "toolbox/quickdraw/QDRaster.h"
#include "toolbox/quickdraw/QuickDraw.h"

namespace {

// A set pattern bit takes the ink's foreground and a clear bit its background, so under patCopy
// this paints solid foreground, whatever colour the port has set.
constexpr Pattern kBlack{{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}};
constexpr Pattern kWhite{{0, 0, 0, 0, 0, 0, 0, 0}};
constexpr Pattern kGray{{0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55}};
constexpr Pattern kLightGray{{0x88, 0x22, 0x88, 0x22, 0x88, 0x22, 0x88, 0x22}};
constexpr Pattern kDarkGray{{0x77, 0xDD, 0x77, 0xDD, 0x77, 0xDD, 0x77, 0xDD}};

// The highlight colour and mode are shared by all ports, unlike the pen and the colours, which
// live in the port.
RGBColor gHiliteRGB{0xB5B5, 0xD5D5, 0xFFFF};
// Bit 7 starts set, so InvertInk plainly inverts until LMSetHiliteMode clears the bit.
uint8_t gHiliteMode = 0x80;

// Any value without a case here, blackColor included, gives black.
RGBColor ClassicColor(int32_t color) {
  switch (color) {
    case whiteColor: return RGBColor{0xFFFF, 0xFFFF, 0xFFFF};
    case redColor: return RGBColor{0xDD6B, 0x08C2, 0x06A2};
    case greenColor: return RGBColor{0x0000, 0x8000, 0x11B0};
    case blueColor: return RGBColor{0x0000, 0x0000, 0xD400};
    case cyanColor: return RGBColor{0x0241, 0xAB54, 0xEAFF};
    case magentaColor: return RGBColor{0xF2D7, 0x0856, 0x84EC};
    case yellowColor: return RGBColor{0xFC00, 0xF37D, 0x052F};
    default: return RGBColor{0, 0, 0};
  }
}

}  // namespace

// ---- Pen ----

void HidePen() { --CurrentPort()->pnVis; }
// pnVis is a nesting count, not a flag: shapes and lines draw while it is 0 or more, so two
// HidePen calls need two ShowPen calls.
void ShowPen() { ++CurrentPort()->pnVis; }
void GetPen(Point* pt) { *pt = CurrentPort()->pnLoc; }

// The hide count pnVis is not part of the state, so saving and restoring the pen leaves its
// visibility alone.
void GetPenState(PenState* state) {
  GrafPtr port = CurrentPort();
  *state = PenState{port->pnLoc, port->pnSize, port->pnMode, port->pnPat};
}

void SetPenState(const PenState* state) {
  GrafPtr port = CurrentPort();
  port->pnLoc = state->pnLoc;
  port->pnSize = state->pnSize;
  port->pnMode = state->pnMode;
  port->pnPat = state->pnPat;
}

// Point holds the vertical part first, hence the swapped order. With a zero or negative side,
// lines and frames draw nothing.
void PenSize(int16_t width, int16_t height) { CurrentPort()->pnSize = Point{height, width}; }

// The mode is stored as given; PenInk turns it into a pattern mode when something is drawn.
void PenMode(int16_t mode) { CurrentPort()->pnMode = mode; }

void PenPat(ConstPatternParam pat) { CurrentPort()->pnPat = *pat; }

// The pen's location, hide count and colours are left as they were.
void PenNormal() {
  PenSize(1, 1);
  PenMode(patCopy);
  PenPat(&kBlack);
}

void MoveTo(int16_t h, int16_t v) { CurrentPort()->pnLoc = Point{v, h}; }

// The sum is made in 32 bits and then clamped: from h = 32760, a move by 20 ends at 32767 instead
// of wrapping to a negative position.
void Move(int16_t dh, int16_t dv) {
  Point& p = CurrentPort()->pnLoc;
  MoveTo(ClampToShort(int32_t(p.h) + dh), ClampToShort(int32_t(p.v) + dv));
}

void Line(int16_t dh, int16_t dv) {
  Point p = CurrentPort()->pnLoc;
  LineTo(ClampToShort(int32_t(p.h) + dh), ClampToShort(int32_t(p.v) + dv));
}

// ---- Colours ----

void RGBForeColor(const RGBColor* color) { CurrentPort()->rgbFgColor = *color; }

void RGBBackColor(const RGBColor* color) { CurrentPort()->rgbBkColor = *color; }

void GetForeColor(RGBColor* color) { *color = CurrentPort()->rgbFgColor; }
void GetBackColor(RGBColor* color) { *color = CurrentPort()->rgbBkColor; }

void ForeColor(int32_t color) {
  RGBColor c = ClassicColor(color);
  RGBForeColor(&c);
}

void BackColor(int32_t color) {
  RGBColor c = ClassicColor(color);
  RGBBackColor(&c);
}

void BackPat(ConstPatternParam pat) { CurrentPort()->bkPat = *pat; }

Pattern* GetQDGlobalsBlack(Pattern* pat) { return &(*pat = kBlack); }
Pattern* GetQDGlobalsWhite(Pattern* pat) { return &(*pat = kWhite); }
Pattern* GetQDGlobalsGray(Pattern* pat) { return &(*pat = kGray); }
Pattern* GetQDGlobalsLightGray(Pattern* pat) { return &(*pat = kLightGray); }
Pattern* GetQDGlobalsDarkGray(Pattern* pat) { return &(*pat = kDarkGray); }

void HiliteColor(const RGBColor* color) { gHiliteRGB = *color; }
void LMGetHiliteRGB(RGBColor* color) { *color = gHiliteRGB; }
void LMSetHiliteRGB(const RGBColor* color) { gHiliteRGB = *color; }
uint8_t LMGetHiliteMode() { return gHiliteMode; }
void LMSetHiliteMode(uint8_t mode) { gHiliteMode = mode; }

// ---- Inks ----

int16_t PatternModeFor(int16_t mode) { return mode == hilite ? int16_t(hilite) : int16_t(patCopy + (mode & 7)); }

Ink PenInk(GrafPtr port) {
  Ink ink;
  int16_t mode = PatternModeFor(port->pnMode);
  // Highlighting is a kind of its own, for which the rasteriser ignores the mode; patCopy just
  // keeps the field within the range Ink allows.
  if (mode == hilite) {
    ink.kind = Ink::hilite;
    mode = patCopy;
  }
  ink.mode = mode;
  ink.pat = port->pnPat;
  ink.fore = ToPixel(port->rgbFgColor);
  ink.back = ToPixel(port->rgbBkColor);
  ink.hiliteColor = ToPixel(gHiliteRGB);
  return ink;
}

Ink EraseInk(GrafPtr port) { return FillInk(port, &port->bkPat); }

// The pen's mode plays no part here, and kind keeps its default, a pattern ink. EraseInk relies on
// this to lay down bkPat in patCopy.
Ink FillInk(GrafPtr port, ConstPatternParam pat) {
  Ink ink;
  ink.mode = patCopy;
  ink.pat = *pat;
  ink.fore = ToPixel(port->rgbFgColor);
  ink.back = ToPixel(port->rgbBkColor);
  return ink;
}

// This call can change gHiliteMode, so it must be made once for each shape drawn. The black
// pattern lets the highlight swap reach every pixel of the shape.
Ink InvertInk(GrafPtr port) {
  Ink ink;
  ink.pat = kBlack;
  ink.back = ToPixel(port->rgbBkColor);
  ink.hiliteColor = ToPixel(gHiliteRGB);
  if (gHiliteMode & (1 << hiliteBit)) {
    ink.kind = Ink::invert;
  } else {
    ink.kind = Ink::hilite;
    // Clearing the bit asks for one highlight: mode 0x00 gives a hilite ink and becomes 0x80, so
    // the next call inverts. The request is used up even if the shape is then clipped away.
    gHiliteMode |= 1 << hiliteBit;
  }
  return ink;
}
