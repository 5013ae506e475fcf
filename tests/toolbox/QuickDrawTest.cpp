/*
 * Draws through the toolbox calls and then compares single pixels with the colour each shape
 * should leave there. Probe reads a pixel by the current port's local coordinates, while
 * ScreenPixel goes straight to the screen's pixel map, which lets the origin tests check where
 * local drawing really landed. Pen size, colours, pen mode, clip and origin belong to the port and
 * carry over from one block to the next inside a test, so the order of the blocks matters. Probes
 * come mostly in pairs, one on the last covered pixel and one just past it.
 */
#include <gtest/gtest.h>

#include "DisplayTest.h"
#include "toolbox/hosts/Screen.h"

namespace {

using QuickDrawTest = DisplayTest;

// The row offset is counted in bytes, so it is added before the cast, and x then steps in whole
// 32-bit pixels. The mask drops the top byte, which holds no colour. Nothing checks the range: x
// and y must lie on the screen.
uint32_t ScreenPixel(int32_t x, int32_t y) {
  const PixMap& s = ScreenPixMap();
  return reinterpret_cast<const uint32_t*>(s.baseAddr + y * s.rowBytes)[x] & 0xFFFFFF;
}

TEST_F(QuickDrawTest, PaintAndFrameCoverExactlyTheirPixels) {
  // Rect lists top, left, bottom, right, but Probe takes x before y. This one covers x 10 to 29
  // and y 10 to 19, as the right and bottom edges are excluded.
  Rect r{10, 10, 20, 30};
  PaintRect(&r);
  EXPECT_EQ(Probe(10, 10), kBlack);
  EXPECT_EQ(Probe(29, 19), kBlack);
  EXPECT_EQ(Probe(30, 19), kWhite);
  EXPECT_EQ(Probe(29, 20), kWhite);
  EXPECT_EQ(Probe(9, 10), kWhite);

  // A 3 x 2 pen: sides 3 pixels wide, top and bottom 2 pixels high.
  Rect f{40, 10, 60, 40};
  // The frame stays inside the rectangle: x 10 to 12 and 37 to 39 for the sides, y 40 to 41 and 58
  // to 59 for top and bottom.
  PenSize(3, 2);
  FrameRect(&f);
  EXPECT_EQ(Probe(12, 50), kBlack);
  EXPECT_EQ(Probe(13, 50), kWhite);
  EXPECT_EQ(Probe(37, 50), kBlack);
  EXPECT_EQ(Probe(36, 50), kWhite);
  EXPECT_EQ(Probe(20, 41), kBlack);
  EXPECT_EQ(Probe(20, 42), kWhite);
  EXPECT_EQ(Probe(20, 58), kBlack);
  EXPECT_EQ(Probe(20, 57), kWhite);
}

TEST_F(QuickDrawTest, OvalsAndRoundRectsAreSymmetric) {
  // Odd sizes give the oval one middle pixel, (15, 10), so column x mirrors to 30 - x and row y to
  // 20 - y.
  Rect r{0, 0, 21, 31};
  PaintOval(&r);
  EXPECT_EQ(Probe(15, 10), kBlack);
  EXPECT_EQ(Probe(0, 0), kWhite);
  EXPECT_EQ(Probe(30, 20), kWhite);
  for (int16_t y = 0; y < 21; ++y)
    for (int16_t x = 0; x < 31; ++x) {
      // ASSERT stops at the first mismatch; a lopsided oval could otherwise report hundreds of
      // pixels.
      ASSERT_EQ(Probe(x, y), Probe(int16_t(30 - x), y)) << x << "," << y;
      ASSERT_EQ(Probe(x, y), Probe(x, int16_t(20 - y))) << x << "," << y;
    }
  // Corner ovals of 20 by 20 take 10 pixels off each end of a side, so the corners stay white
  // while (30, 40) and (0, 60) lie on straight edges.
  Rect rr{40, 0, 80, 60};
  PaintRoundRect(&rr, 20, 20);
  EXPECT_EQ(Probe(0, 40), kWhite);
  EXPECT_EQ(Probe(59, 79), kWhite);
  EXPECT_EQ(Probe(30, 40), kBlack);
  EXPECT_EQ(Probe(0, 60), kBlack);

  Rect ring{100, 100, 140, 140};
  FrameOval(&ring);
  EXPECT_EQ(Probe(120, 120), kWhite);
  EXPECT_EQ(Probe(120, 100), kBlack);
  EXPECT_EQ(Probe(100, 120), kBlack);
}

TEST_F(QuickDrawTest, LinesDragThePen) {
  // Both ends of a line are drawn, hence ten pixels from 0 to 9.
  MoveTo(0, 0);
  LineTo(9, 9);
  for (int16_t k = 0; k <= 9; ++k) EXPECT_EQ(Probe(k, k), kBlack) << k;
  EXPECT_EQ(Probe(1, 0), kWhite);

  // The pen hangs right of and below its point: from h 5 to 10 at v 20, a 2 x 2 pen covers x 5 to
  // 11 and y 20 to 21.
  PenSize(2, 2);
  MoveTo(5, 20);
  LineTo(10, 20);
  EXPECT_EQ(Probe(5, 21), kBlack);
  EXPECT_EQ(Probe(11, 21), kBlack);
  EXPECT_EQ(Probe(12, 20), kWhite);
  EXPECT_EQ(Probe(5, 22), kWhite);

  // A hidden pen leaves no pixels, yet LineTo still moves it to h 60. ShowPen has to balance
  // HidePen, or later lines would not show either.
  HidePen();
  MoveTo(50, 50);
  LineTo(60, 50);
  ShowPen();
  EXPECT_EQ(Probe(55, 50), kWhite);
  Point pen;
  GetPen(&pen);
  EXPECT_EQ(pen.h, 60);
}

TEST_F(QuickDrawTest, PatternsColoursAndModes) {
  Pattern gray;
  GetQDGlobalsGray(&gray);
  Rect r{0, 0, 8, 8};
  FillRect(&r, &gray);
  for (int16_t y = 0; y < 8; ++y)
    for (int16_t x = 0; x < 8; ++x) EXPECT_EQ(Probe(x, y), ((x + y) & 1) ? kWhite : kBlack) << x << "," << y;

  Rect red{10, 0, 20, 10};
  // PaintRect uses the foreground colour and EraseRect the background colour, so the same
  // rectangle can show both in turn.
  ForeColor(redColor);
  PaintRect(&red);
  EXPECT_EQ(Probe(5, 15), 0xDD0806u);

  RGBColor blue = RGB(0x0000FF);
  RGBBackColor(&blue);
  EraseRect(&red);
  EXPECT_EQ(Probe(5, 15), 0x0000FFu);

  // Black must replace red first, since exclusive-or with black inverts every bit: white turns
  // black and a second pass restores it. The rectangle lies on pixels nothing has drawn on yet.
  ForeColor(blackColor);
  PenMode(patXor);
  Rect x{30, 0, 40, 10};
  PaintRect(&x);
  EXPECT_EQ(Probe(5, 35), kBlack);
  PaintRect(&x);
  EXPECT_EQ(Probe(5, 35), kWhite);
}

TEST_F(QuickDrawTest, InvertAndHighlight) {
  Rect r{0, 0, 10, 10};
  RGBColor grey = RGB(0x336699);
  RGBForeColor(&grey);
  PaintRect(&r);
  // Each component is complemented: 0x33 becomes 0xCC, 0x66 becomes 0x99 and 0x99 becomes 0x66.
  InvertRect(&r);
  EXPECT_EQ(Probe(5, 5), 0xCC9966u);

  // With the highlight bit clear, one inversion swaps background and
  // highlight colour, then the bit is set again.
  RGBColor hi = RGB(0xFFCC00);
  HiliteColor(&hi);
  Rect w{20, 0, 30, 10};
  EraseRect(&w);
  LMSetHiliteMode(uint8_t(LMGetHiliteMode() & ~(1 << hiliteBit)));
  InvertRect(&w);
  EXPECT_EQ(Probe(5, 25), 0xFFCC00u);
  EXPECT_TRUE(LMGetHiliteMode() & (1 << hiliteBit));
  // The bit has to be cleared before each highlight. Left set, this call would be a plain
  // inversion and turn 0xFFCC00 into 0x0033FF instead of white.
  LMSetHiliteMode(uint8_t(LMGetHiliteMode() & ~(1 << hiliteBit)));
  InvertRect(&w);
  EXPECT_EQ(Probe(5, 25), kWhite);
}

TEST_F(QuickDrawTest, ClipAndVisibleRegionsLimitDrawing) {
  Rect clip{5, 5, 10, 10};
  ClipRect(&clip);
  Rect all{0, 0, 20, 20};
  PaintRect(&all);
  EXPECT_EQ(Probe(5, 5), kBlack);
  EXPECT_EQ(Probe(9, 9), kBlack);
  EXPECT_EQ(Probe(10, 9), kWhite);
  EXPECT_EQ(Probe(4, 5), kWhite);

  // The small clip has to be opened again, because drawing is limited by clip and visible region
  // together and the ring lies wholly outside the old clip.
  Rect open{-32768, -32768, 32767, 32767};
  ClipRect(&open);
  Rgn ring{{30, 30, 50, 50}};
  Rgn hole{{35, 35, 45, 45}};
  DiffRgn(ring, hole, ring);
  SetPortVisibleRegion(GetQDGlobalsThePort(), ring);
  Rect big{0, 0, 100, 100};
  PaintRect(&big);
  EXPECT_EQ(Probe(31, 31), kBlack);
  EXPECT_EQ(Probe(40, 40), kWhite);
  EXPECT_EQ(Probe(60, 60), kWhite);
}

TEST_F(QuickDrawTest, OriginMovesLocalCoordinatesNotTheClip) {
  // The port's top left pixel now has local coordinates (100, 100), so the rectangle below lands
  // on screen pixels 0 to 9. Converting to global takes the origin off again: 105 becomes 5.
  SetOrigin(100, 100);
  Rect r{100, 100, 110, 110};
  PaintRect(&r);
  EXPECT_EQ(ScreenPixel(0, 0), kBlack);
  EXPECT_EQ(ScreenPixel(9, 9), kBlack);
  EXPECT_EQ(ScreenPixel(10, 10), kWhite);
  Point p{105, 105};
  LocalToGlobal(&p);
  EXPECT_EQ(p.h, 5);
  GlobalToLocal(&p);
  EXPECT_EQ(p.h, 105);
  Rect bounds;
  GetPortBounds(GetQDGlobalsThePort(), &bounds);
  EXPECT_EQ(bounds, (Rect{100, 100, 340, 420}));
}

// Ports parked far away and coordinates at the ends of the 16-bit range
// draw where they should or not at all, and never out of bounds.
TEST_F(QuickDrawTest, ExtremeCoordinatesAreSafe) {
  SetOrigin(32000, 32000);
  // Screen pixel (319, 239) is local (32319, 32239), so this rectangle covers the whole screen and
  // still fits in 16 bits.
  Rect edge{32000, 32000, 32767, 32767};
  PaintRect(&edge);
  EXPECT_EQ(ScreenPixel(0, 0), kBlack);
  EXPECT_EQ(ScreenPixel(319, 239), kBlack);

  SetOrigin(0, 0);
  // The width is 65535, more than a signed 16-bit difference can hold.
  Rect huge{-32768, -32768, 32767, 32767};
  FrameOval(&huge);
  PaintRoundRect(&huge, 30000, 30000);
  EXPECT_EQ(ScreenPixel(100, 100), kBlack);
  EraseRect(&huge);
  // Both axes run over the same range, so the line has slope 1 and passes through (100, 100) but
  // not (101, 100). The erase before it makes sure the black comes from the line.
  MoveTo(-32768, -32768);
  LineTo(32767, 32767);
  EXPECT_EQ(ScreenPixel(100, 100), kBlack);
  EXPECT_EQ(ScreenPixel(101, 100), kWhite);

  // A port whose local -32768 lies left of the screen's left edge.
  GrafPort far;
  OpenPort(&far);
  SetOrigin(-32768, -32768);
  // With local -32768 at screen column 100, the screen's left edge would be local -32868, which 16
  // bits cannot express.
  MovePortTo(100, 50);
  Rect mark{-32768, -32768, -32758, -32758};
  EraseRect(&huge);
  PaintRect(&mark);
  EXPECT_EQ(ScreenPixel(100, 50), kBlack);
  EXPECT_EQ(ScreenPixel(109, 59), kBlack);
  EXPECT_EQ(ScreenPixel(110, 50), kWhite);
  EXPECT_EQ(ScreenPixel(99, 50), kWhite);
  EXPECT_EQ(Probe(-32768, -32768), kBlack);
  ClosePort(&far);
}

TEST_F(QuickDrawTest, OneBitWorldsDrawInBlackAndWhite) {
  World bits(1, Rect{0, 0, 20, 20});
  SetGWorld(bits, nullptr);
  Rect r{0, 0, 20, 20};
  // With one bit per pixel a colour ends up as white or black: 0xC0C0C0 gives white and 0x404040
  // gives black. The corner (0, 0) lies outside the oval and keeps the light fill.
  RGBColor light = RGB(0xC0C0C0), dark = RGB(0x404040);
  RGBForeColor(&light);
  PaintRect(&r);
  EXPECT_FALSE(GetPixel(5, 5));
  RGBForeColor(&dark);
  PaintOval(&r);
  EXPECT_TRUE(GetPixel(10, 10));
  EXPECT_FALSE(GetPixel(0, 0));
  EXPECT_FALSE(GetPixel(100, 100));  // outside the world reads white

  GWorldPtr gw = nullptr;
  Rect empty{0, 0, 0, 10};
  EXPECT_EQ(NewGWorld(&gw, 32, &empty, nullptr, nullptr, 0), paramErr);
  EXPECT_EQ(gw, nullptr);
  World deep(0, Rect{0, 0, 4, 4});
  EXPECT_EQ(GetPixDepth(GetGWorldPixMap(deep)), 32);
}

}  // namespace
