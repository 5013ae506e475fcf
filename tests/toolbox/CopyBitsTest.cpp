/*
 * Draws known colours into small offscreen worlds, copies between them with the QuickDraw calls
 * and reads single pixels back to compare. Fill paints through a world's port and leaves that
 * world current, so a test selects its destination again before copying. The copies use the
 * current port's colours and clip, which makes that order matter. At puts the earlier port back,
 * so checks can stand between copies. Rect lists top, left, bottom, right, while At takes column
 * before row.
 */
#include <gtest/gtest.h>

#include "DisplayTest.h"

namespace {

using CopyBitsTest = DisplayTest;

// The foreground goes back to black at the end because later copies into this world are coloured
// by its port's foreground; a leftover fill colour would tint them.
void Fill(GWorldPtr gw, Rect r, uint32_t rgb) {
  SetGWorld(gw, nullptr);
  RGBColor c = RGB(rgb);
  RGBForeColor(&c);
  PaintRect(&r);
  ForeColor(blackColor);
}

uint32_t At(GWorldPtr gw, int16_t h, int16_t v) {
  GrafPtr saved;
  GetPort(&saved);
  SetGWorld(gw, nullptr);
  RGBColor c;
  GetCPixel(h, v, &c);
  SetPort(saved);
  return PackedRGB(c);
}

// A 2 x 2 source with four colours at local (100..102, 100..102).
struct Quad {
  // The bounds start at 100 rather than 0, so a copy that ignored the source's own origin would
  // miss the pixels.
  World w{32, Rect{100, 100, 102, 102}};
  Quad() {
    Fill(w, Rect{100, 100, 101, 101}, 0xFF0000);
    Fill(w, Rect{100, 101, 101, 102}, 0x00FF00);
    Fill(w, Rect{101, 100, 102, 101}, 0x0000FF);
    Fill(w, Rect{101, 101, 102, 102}, 0x000000);
  }
};

TEST_F(CopyBitsTest, CopiesAndScalesBetweenWorlds) {
  Quad q;
  World dst(32, Rect{0, 0, 8, 8});
  // twice covers rows 0 to 3 and columns 4 to 7, so a source pixel becomes a 2 x 2 block: column
  // 6, row 1 maps back to (6 - 4) / 2 = 1, row 0, which is green.
  Rect src{100, 100, 102, 102}, same{0, 0, 2, 2}, twice{0, 4, 4, 8};
  SetGWorld(dst, nullptr);
  CopyBits(q.w.Bits(), dst.Bits(), &src, &same, srcCopy, nullptr);
  EXPECT_EQ(At(dst, 0, 0), 0xFF0000u);
  EXPECT_EQ(At(dst, 1, 0), 0x00FF00u);
  EXPECT_EQ(At(dst, 0, 1), 0x0000FFu);
  EXPECT_EQ(At(dst, 1, 1), 0x000000u);

  CopyBits(q.w.Bits(), dst.Bits(), &src, &twice, srcCopy, nullptr);
  EXPECT_EQ(At(dst, 4, 0), 0xFF0000u);
  EXPECT_EQ(At(dst, 5, 1), 0xFF0000u);
  EXPECT_EQ(At(dst, 6, 1), 0x00FF00u);
  EXPECT_EQ(At(dst, 7, 3), 0x000000u);

  // Shrinking averages: red, green, blue and black give a dark grey.
  Rect one{6, 0, 7, 1};
  // Each channel is full in one of the four pixels, so its mean is 255 / 4 = 63.75, rounded to 64,
  // or 0x40.
  CopyBits(q.w.Bits(), dst.Bits(), &src, &one, srcCopy, nullptr);
  EXPECT_EQ(At(dst, 0, 6), 0x404040u);
}

TEST_F(CopyBitsTest, OneBitSourcesTakeTheColoursAndModes) {
  // One row of two pixels, the left one black and the right one white, so each copy below shows
  // what a mode does with both.
  World bits(1, Rect{0, 0, 1, 2});
  SetGWorld(bits, nullptr);
  Rect blackHalf{0, 0, 1, 1};
  PaintRect(&blackHalf);
  World dst(32, Rect{0, 0, 4, 2});
  Fill(dst, Rect{0, 0, 4, 2}, 0x808080);
  SetGWorld(dst, nullptr);
  RGBColor red = RGB(0xFF0000), blue = RGB(0x0000FF);
  RGBForeColor(&red);
  RGBBackColor(&blue);
  Rect src{0, 0, 1, 2};
  Rect row0{0, 0, 1, 2}, row1{1, 0, 2, 2}, row2{2, 0, 3, 2}, row3{3, 0, 4, 2};
  // Against grey 0x808080, srcCopy gives red for black and blue for white. srcOr paints black as
  // the foreground, srcXor inverts under black (0x80 becomes 0x7F) and srcBic paints black as the
  // background; these three leave the grey under white.
  CopyBits(bits.Bits(), dst.Bits(), &src, &row0, srcCopy, nullptr);
  CopyBits(bits.Bits(), dst.Bits(), &src, &row1, srcOr, nullptr);
  CopyBits(bits.Bits(), dst.Bits(), &src, &row2, srcXor, nullptr);
  CopyBits(bits.Bits(), dst.Bits(), &src, &row3, srcBic, nullptr);
  EXPECT_EQ(At(dst, 0, 0), 0xFF0000u);
  EXPECT_EQ(At(dst, 1, 0), 0x0000FFu);
  EXPECT_EQ(At(dst, 0, 1), 0xFF0000u);
  EXPECT_EQ(At(dst, 1, 1), 0x808080u);
  EXPECT_EQ(At(dst, 0, 2), 0x7F7F7Fu);
  EXPECT_EQ(At(dst, 1, 2), 0x808080u);
  EXPECT_EQ(At(dst, 0, 3), 0x0000FFu);
  EXPECT_EQ(At(dst, 1, 3), 0x808080u);
}

TEST_F(CopyBitsTest, MasksAndMaskRegions) {
  Quad q;
  World dst(32, Rect{0, 0, 6, 2});
  World mask(1, Rect{0, 0, 2, 2});
  SetGWorld(mask, nullptr);
  // Just the top left mask pixel is painted, so red alone comes through and the green beside it
  // must stay out.
  Rect diagonal{0, 0, 1, 1};
  PaintRect(&diagonal);
  SetGWorld(dst, nullptr);
  Rect src{100, 100, 102, 102}, m{0, 0, 2, 2}, d0{0, 0, 2, 2}, d1{2, 0, 4, 2}, d2{4, 0, 6, 2};
  CopyMask(q.w.Bits(), mask.Bits(), dst.Bits(), &src, &m, &d0);
  EXPECT_EQ(At(dst, 0, 0), 0xFF0000u);
  EXPECT_EQ(At(dst, 1, 0), kWhite);

  World grey(32, Rect{0, 0, 2, 2});
  Fill(grey, Rect{0, 0, 2, 2}, 0x808080);
  SetGWorld(dst, nullptr);
  // A grey mask mixes source and destination: black would take the source, white the destination.
  // Red over white at 0x80 keeps red at 0xFF, while green and blue get 255 * 128 / 255 = 128, or
  // 0x80.
  CopyDeepMask(q.w.Bits(), grey.Bits(), dst.Bits(), &src, &m, &d1, srcCopy, nullptr);
  EXPECT_EQ(At(dst, 0, 2), 0xFF8080u);

  // The region is in destination coordinates: row 4, column 1, where the green source pixel lands.
  Rgn only{{4, 1, 5, 2}};
  CopyBits(q.w.Bits(), dst.Bits(), &src, &d2, srcCopy, only);
  EXPECT_EQ(At(dst, 1, 4), 0x00FF00u);
  EXPECT_EQ(At(dst, 0, 4), kWhite);
  EXPECT_EQ(At(dst, 1, 5), kWhite);
}

TEST_F(CopyBitsTest, OverlappingCopyReadsTheOldPixels) {
  World w(32, Rect{0, 0, 1, 4});
  const uint32_t colours[] = {0x110000, 0x220000, 0x330000, 0x440000};
  for (int16_t x = 0; x < 4; ++x) Fill(w, Rect{0, x, 1, int16_t(x + 1)}, colours[x]);
  SetGWorld(w, nullptr);
  Rect src{0, 0, 1, 3}, dst{0, 1, 1, 4};
  // The copy moves three pixels one column right within the same image. Going left to right in
  // place would read pixels already overwritten and smear 0x110000 across the row.
  CopyBits(w.Bits(), w.Bits(), &src, &dst, srcCopy, nullptr);
  EXPECT_EQ(At(w, 0, 0), 0x110000u);
  EXPECT_EQ(At(w, 1, 0), 0x110000u);
  EXPECT_EQ(At(w, 2, 0), 0x220000u);
  EXPECT_EQ(At(w, 3, 0), 0x330000u);
}

TEST_F(CopyBitsTest, ThePortClipAppliesOnlyToThePortsOwnPixels) {
  Quad q;
  World dst(32, Rect{0, 0, 2, 2});
  SetGWorld(dst, nullptr);
  Rect clip{0, 0, 1, 1};
  ClipRect(&clip);
  Rect src{100, 100, 102, 102}, d{0, 0, 2, 2};
  CopyBits(q.w.Bits(), dst.Bits(), &src, &d, srcCopy, nullptr);
  EXPECT_EQ(At(dst, 0, 0), 0xFF0000u);
  // The source pixel here is black, so white shows that the clip kept it out.
  EXPECT_EQ(At(dst, 1, 1), kWhite);
  // Into the screen, which is not the current port's pixels: unclipped.
  BitMap screen;
  GetQDGlobalsScreenBits(&screen);
  CopyBits(q.w.Bits(), &screen, &src, &d, srcCopy, nullptr);
  SetPort(nullptr);
  EXPECT_EQ(Probe(1, 1), 0x000000u);
  // A source rectangle beyond the source image copies only what exists.
  SetGWorld(dst, nullptr);
  Rect wide{98, 98, 102, 102}, into{0, 0, 4, 4};
  // wide begins two rows and columns before the source bounds, so at equal scale only the part of
  // into from (2, 2) on has pixels behind it.
  CopyBits(q.w.Bits(), &screen, &wide, &into, srcCopy, nullptr);
}

TEST_F(CopyBitsTest, ScrollRectMovesPixelsAndReportsTheUncoveredArea) {
  World w(32, Rect{0, 0, 20, 10});
  // A row's red value is its number, so a pixel tells which row it came from.
  for (int16_t y = 0; y < 20; ++y) Fill(w, Rect{y, 0, int16_t(y + 1), 10}, uint32_t(y) << 16);
  SetGWorld(w, nullptr);
  Rect r{0, 0, 20, 10};
  Rgn update;
  // A negative dv scrolls up: row 3 would hold old row 8 if rows moved by 5 from there, and old
  // row 19 lands at 14, leaving rows 15 to 19 uncovered.
  ScrollRect(&r, 0, -5, update);
  EXPECT_EQ(At(w, 3, 0), 5u << 16);
  EXPECT_EQ(At(w, 3, 14), 19u << 16);
  EXPECT_EQ(At(w, 3, 15), kWhite);
  EXPECT_EQ(GetRegionRects(update), (std::vector<Rect>{{15, 0, 20, 10}}));

  // Pixels that come from outside the visible region are uncovered too.
  Rgn vis{{0, 0, 20, 10}};
  Rgn hidden{{0, 0, 5, 10}};
  DiffRgn(vis, hidden, vis);
  SetPortVisibleRegion(w, vis);
  // Rows 5 to 9 would be filled from hidden rows 0 to 4, so they are reported. The result also
  // replaces what update held from the first scroll.
  ScrollRect(&r, 0, 5, update);
  EXPECT_EQ(GetRegionRects(update), (std::vector<Rect>{{5, 0, 10, 10}}));
}

}  // namespace
