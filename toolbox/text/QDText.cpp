// Text settings, measuring and drawing in the current port.
#include <algorithm>

#include "toolbox/text/FontEngine.h"
#include "toolbox/text/Fonts.h"
#include "toolbox/quickdraw/PictureRecording.h"
#include "toolbox/quickdraw/PixelOps.h"
#include "toolbox/quickdraw/QDRaster.h"
#include "toolbox/quickdraw/QuickDraw.h"
#include "toolbox/quickdraw/RegionInternals.h"

namespace {

// The strike is looked up from the port's font, size and face at each use, so the setters below
// only store a value and the next measuring or drawing call picks it up.
Strike& PortStrike(GrafPtr port) { return GetStrike(port->txFont, port->txSize, port->txFace); }

// Extra pixels after each space, from the port's 16.16 space extra.
int32_t SpaceBonus(GrafPtr port) { return (port->spExtra + 0x8000) >> 16; }

// Measuring and drawing both step by this, so the width MeasureText reports is exactly how far
// RenderText's pen travels.
int32_t Advance(Strike& strike, GrafPtr port, uint8_t ch) {
  // The space bonus is rounded to whole pixels for each space: an extra of 0x00018000 (1.5) adds
  // 2.
  return strike.Glyph(ch).advance + (ch == ' ' ? SpaceBonus(port) : 0);
}

int32_t MeasureText(Strike& strike, GrafPtr port, const uint8_t* text, int32_t count) {
  int32_t width = 0;
  for (int32_t i = 0; i < count; ++i) width += Advance(strike, port, text[i]);
  return width;
}

// Changes one pixel by a glyph coverage value in the port's text mode.
struct TextPainter {
  int16_t mode;
  uint32_t fore, back, grey;

  uint32_t Blend(uint32_t d, uint32_t cov) const {
    switch (mode) {
      case srcBic: return MixPixels(d, back, cov);
      // Inverting has no half-way state, so coverage is cut at one half instead of mixed.
      case srcXor: return cov >= 128 ? d ^ kRGBMask : d;
      case grayishTextOr: return MixPixels(d, grey, cov);
      default: return MixPixels(d, fore, cov);
    }
  }

  // Deep pixels take partial coverage as a blend. Other depths go through ReadPixel and WritePixel
  // and are changed in full or not at all, with 128 as the threshold.
  void Paint(const PixMap& pm, int32_t x, int32_t y, uint32_t cov) const {
    if (cov == 0) return;
    if (IsDeep(pm)) {
      uint32_t& p = Row32(pm, y)[x];
      // The bits of kBlackPixel are set in the result whatever the mix or the XOR left there.
      p = Blend(p, cov) | kBlackPixel;
    } else if (cov >= 128) {
      WritePixel(pm, x, y, Blend(ReadPixel(pm, x, y), 255));
    }
  }
};

// Draws text of the given width with its baseline start at the pen, clipped
// to the port.
void RenderText(GrafPtr port, Strike& strike, const uint8_t* text, int32_t count, int32_t width) {
  const FontInfo& info = strike.Info();
  int32_t x = port->pnLoc.h, y = port->pnLoc.v;
  // In srcCopy the box from ascent to descent is filled with the background first; the glyphs then
  // blend over it in the foreground through the painter's default case.
  if (port->txMode == srcCopy) {
    ScratchRegion box;
    SetPixRect(&box.r, x, y - info.ascent, x + width, y + info.descent);
    Ink ink;
    ink.back = ToPixel(port->rgbBkColor);
    PaintShape(port, &box.r, ink);
  }
  // The clip within the text's extent, in device coordinates.
  ScratchRegion scratch;
  pixman_region32_t* clip = &scratch.r;
  PortDeviceClip(port, clip);
  // PaintShape takes port coordinates, but the glyph loop writes device pixels: with pixLeft 10, a
  // pen at 30 lands in column 20.
  int32_t dx = -port->pixLeft, dy = -port->pixTop;
  // Glyphs can reach outside their advance box, so the box is widened on every side by the widest
  // advance plus 2; without this, overhanging edges would be cut off.
  int32_t slack = info.widMax + 2;
  pixman_region32_intersect_rect(clip, clip, x + dx - slack, y + dy - info.ascent - slack,
                                 uint32_t(width + 2 * slack), uint32_t(info.ascent + info.descent + 2 * slack));
  int n = 0;
  const pixman_box32_t* boxes = pixman_region32_rectangles(clip, &n);
  PixMap pm = DeviceImage(port);
  uint32_t fore = ToPixel(port->rgbFgColor), back = ToPixel(port->rgbBkColor);
  TextPainter painter{port->txMode, fore, back, MixPixels(fore, back, 128)};
  int32_t penX = x + dx;
  for (int32_t i = 0; i < count && n > 0; ++i) {
    const GlyphImage& g = strike.Glyph(text[i]);
    int32_t gx = penX + g.left, gy = y + dy - g.top;
    for (int k = 0; k < n; ++k) {
      const pixman_box32_t& b = boxes[k];
      // Each glyph is cut to each clip box. The boxes of a region do not overlap, so no pixel is
      // blended or inverted twice for one glyph.
      int32_t x1 = std::max(gx, b.x1), x2 = std::min(gx + g.width, b.x2);
      int32_t y1 = std::max(gy, b.y1), y2 = std::min(gy + g.rows, b.y2);
      for (int32_t py = y1; py < y2; ++py) {
        // Coverage is stored row by row, g.width bytes each: for a glyph 8 wide with its top at
        // 20, row 22 starts at byte 16.
        const uint8_t* cov = g.coverage.data() + size_t(py - gy) * size_t(g.width);
        for (int32_t px = x1; px < x2; ++px) painter.Paint(pm, px, py, cov[px - gx]);
      }
    }
    // The pen advances even for a glyph that was clipped away, which keeps the following ones in
    // place.
    penX += Advance(strike, port, text[i]);
  }
  // The damage noted is the bounds of the clipped text area, not the exact ink.
  if (n) NoteDamage(pm, *pixman_region32_extents(clip));
  // The underline is one pixel high, in the row just below the baseline, and spans the measured
  // width, spaces included.
  if (port->txFace & underline) {
    ScratchRegion line;
    SetPixRect(&line.r, x, y + 1, x + width, y + 2);
    Ink ink;
    GetQDGlobalsBlack(&ink.pat);
    ink.fore = fore;
    PaintShape(port, &line.r, ink);
  }
}

}  // namespace

void TextFont(int16_t familyID) { CurrentPort()->txFont = familyID; }
void TextFace(Style face) { CurrentPort()->txFace = face; }
void TextMode(int16_t mode) { CurrentPort()->txMode = mode; }
void TextSize(int16_t size) { CurrentPort()->txSize = size; }
void SpaceExtra(Fixed extra) { CurrentPort()->spExtra = extra; }

void GetFontInfo(FontInfo* info) { *info = PortStrike(CurrentPort()).Info(); }

int16_t CharWidth(int16_t ch) {
  GrafPtr port = CurrentPort();
  // Only the low byte of ch counts, and a space includes the port's space extra.
  return int16_t(Advance(PortStrike(port), port, uint8_t(ch)));
}

// A Pascal string keeps its length in byte 0 and its characters from byte 1.
int16_t StringWidth(ConstStr255Param s) { return TextWidth(s + 1, 0, s[0]); }

int16_t TextWidth(const void* textBuf, int16_t firstByte, int16_t byteCount) {
  if (byteCount <= 0) return 0;
  GrafPtr port = CurrentPort();
  auto* text = static_cast<const uint8_t*>(textBuf) + firstByte;
  // The sum is built in 32 bits and only then fitted to the 16-bit result, so long text does not
  // wrap around.
  return ClampToShort(MeasureText(PortStrike(port), port, text, byteCount));
}

void DrawChar(int16_t ch) {
  auto c = uint8_t(ch);
  DrawText(&c, 0, 1);
}

void DrawString(ConstStr255Param s) { DrawText(s + 1, 0, s[0]); }

// Text is handled in chunks that are each recorded, measured, drawn and stepped over: 600 bytes go
// as 255, 255 and 90. A count of zero or less does nothing.
void DrawText(const void* textBuf, int16_t firstByte, int16_t byteCount) {
  GrafPtr port = CurrentPort();
  Strike& strike = PortStrike(port);
  auto* text = static_cast<const uint8_t*>(textBuf) + firstByte;
  // Pictures hold at most 255 characters per text opcode.
  for (int32_t done = 0; done < byteCount;) {
    int32_t n = std::min<int32_t>(255, byteCount - done);
    // Recording comes before Move, while the pen is still at the start of the chunk.
    RecordText(text + done, int16_t(n));
    int32_t width = MeasureText(strike, port, text + done, n);
    // A negative pnVis means a hidden pen: nothing is painted, but the text is still recorded and
    // the pen still moves.
    if (port->pnVis >= 0) RenderText(port, strike, text + done, n, width);
    Move(ClampToShort(width), 0);
    done += n;
  }
}
