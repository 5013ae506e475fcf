/*
 * Builds small regions, combines, insets, moves and stores them, and compares the result with a
 * list of rectangles or with a second region. GetRegionRects returns horizontal bands from top to
 * bottom, and the pieces of one band from left to right, so the expected lists must follow that
 * order. The square ring serves most tests because its hole gives it inner edges as well as outer
 * ones.
 */
#include <gtest/gtest.h>

#include "DisplayTest.h"
#include "toolbox/memory/Endian.h"
#include "toolbox/quickdraw/Regions.h"

namespace {

using Rects = std::vector<Rect>;

// A square ring: (0,0)-(20,20) with a hole (5,5)-(15,15).
void MakeRing(RgnHandle ring) {
  // SetRectRgn replaces whatever the handle held, so tests can call this again to start afresh on
  // the same region.
  Rgn hole{{5, 5, 15, 15}};
  SetRectRgn(ring, 0, 0, 20, 20);
  DiffRgn(ring, hole, ring);
}

struct AlgebraCase {
  const char* name;
  void (*op)(RgnHandle, RgnHandle, RgnHandle);
  Rects expected;
};

TEST(RegionsTest, AlgebraOfTwoOverlappingSquares) {
  // Bands break where either square starts or ends. For xor, rows 5 to 9 have one square over x 0
  // to 9 and the other over 5 to 14, which leaves 0 to 4 and 10 to 14.
  const AlgebraCase cases[] = {
      {"union", UnionRgn, {{0, 0, 5, 10}, {5, 0, 10, 15}, {10, 5, 15, 15}}},
      {"sect", SectRgn, {{5, 5, 10, 10}}},
      {"diff", DiffRgn, {{0, 0, 5, 10}, {5, 0, 10, 5}}},
      {"xor", XorRgn, {{0, 0, 5, 10}, {5, 0, 10, 5}, {5, 10, 10, 15}, {10, 5, 15, 15}}},
  };
  for (const AlgebraCase& c : cases) {
    // The operands are built anew for each case, because the second call overwrites a.
    Rgn a{{0, 0, 10, 10}}, b{{5, 5, 15, 15}}, out;
    c.op(a, b, out);
    EXPECT_EQ(GetRegionRects(out), c.expected) << c.name;
    // The destination may be one of the operands.
    c.op(a, b, a);
    EXPECT_TRUE(EqualRgn(a, out)) << c.name;
  }
}

TEST(RegionsTest, InsetShrinksAndGrowsARingOnBothEdges) {
  Rgn ring;
  MakeRing(ring);
  // The outer edge moves in to 2..18 while the hole widens to 3..17, leaving a wall one pixel
  // thick.
  InsetRgn(ring, 2, 2);
  EXPECT_EQ(GetRegionRects(ring), (Rects{{2, 2, 3, 18}, {3, 2, 17, 3}, {3, 17, 17, 18}, {17, 2, 18, 18}}));

  MakeRing(ring);
  InsetRgn(ring, -2, -2);
  Rgn expected{{-2, -2, 22, 22}};
  Rgn hole{{7, 7, 13, 13}};
  DiffRgn(expected, hole, expected);
  EXPECT_TRUE(EqualRgn(ring, expected));

  // Mixed signs act per axis, like InsetRect.
  Rgn box{{0, 0, 10, 10}};
  // The horizontal amount comes first: x shrinks to 2..8 while y grows to -3..13.
  InsetRgn(box, 2, -3);
  EXPECT_EQ(GetRegionRects(box), (Rects{{-3, 2, 13, 8}}));

  Rgn small{{0, 0, 10, 10}};
  InsetRgn(small, 5, 5);
  EXPECT_TRUE(EmptyRgn(small));
}

TEST(RegionsTest, FarOffsetsAreExactAndBoundsAreClamped) {
  Rgn ring, original;
  MakeRing(ring);
  MakeRing(original);
  // The two steps add up to 60000 horizontally, past the 16-bit range. The reported left and right
  // edges both stop at 32767, so the bounds look empty though the region is not; moving back must
  // restore the exact shape.
  OffsetRgn(ring, 30000, 30000);
  OffsetRgn(ring, 30000, -30000);
  Rect bounds;
  GetRegionBounds(ring, &bounds);
  EXPECT_EQ(bounds, (Rect{0, 32767, 20, 32767}));
  EXPECT_FALSE(EmptyRgn(ring));
  OffsetRgn(ring, -30000, 0);
  OffsetRgn(ring, -30000, 0);
  EXPECT_TRUE(EqualRgn(ring, original));
}

TEST(RegionsTest, PointAndRectangleTests) {
  Rgn ring;
  MakeRing(ring);
  EXPECT_TRUE(PtInRgn(Point{0, 0}, ring));
  EXPECT_FALSE(PtInRgn(Point{10, 10}, ring));  // in the hole
  EXPECT_FALSE(PtInRgn(Point{5, 20}, ring));   // right edge excluded
  // Touching is enough for RectInRgn: the second rectangle overlaps the ring only in row 4 and
  // column 4. The third has no height, so it fails although it lies over the ring.
  Rect inHole{6, 6, 14, 14}, across{4, 4, 6, 6}, empty{3, 3, 3, 8};
  EXPECT_FALSE(RectInRgn(&inHole, ring));
  EXPECT_TRUE(RectInRgn(&across, ring));
  EXPECT_FALSE(RectInRgn(&empty, ring));
  Rgn none{{10, 10, 5, 20}};
  EXPECT_TRUE(EmptyRgn(none));
  EXPECT_FALSE(IsRegionRectangular(ring));
}

TEST(RegionsTest, StoredFormRoundTripsAndRefusesDamage) {
  Rgn ring, back;
  MakeRing(ring);
  std::vector<uint8_t> bytes = RegionToBytes(ring);
  ASSERT_TRUE(RegionFromBytes(bytes.data(), bytes.size(), back));
  EXPECT_TRUE(EqualRgn(ring, back));
  EXPECT_EQ(GetBE16(bytes.data()), bytes.size());

  Rgn rect{{1, 2, 3, 4}};
  // A plain rectangle needs only the 2-byte length and its 8-byte bounds.
  std::vector<uint8_t> rectBytes = RegionToBytes(rect);
  EXPECT_EQ(rectBytes.size(), 10u);

  // Every shortened copy is refused (10 bytes alone are a rectangle); so
  // are lines out of order.
  for (size_t n = 0; n + 2 < bytes.size(); ++n) {
    if (n == 10) continue;
    std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + long(n));
    // The stored length is made to match the cut, so the refusal has to come from the missing data
    // and not from a wrong length. Below two bytes there is no room for it.
    if (n >= 2) PutBE16(cut.data(), uint16_t(n));
    EXPECT_FALSE(RegionFromBytes(cut.data(), cut.size(), back)) << n;
    // A refused read also empties the destination, which held the ring before the loop.
    EXPECT_TRUE(EmptyRgn(back));
  }
  std::vector<uint8_t> swapped = bytes;
  PutBE16(&swapped[10], 50);  // the first line now lies below the next one
  EXPECT_FALSE(RegionFromBytes(swapped.data(), swapped.size(), back));
}

}  // namespace
