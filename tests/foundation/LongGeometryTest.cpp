/*
 * Checks the 32-bit points and rectangles: conversion to and from the 16-bit QuickDraw types, hit
 * tests, pinning, intersection and moving. R and P build values in the order left, top, right,
 * bottom and h, v, which differs from the field order of Rect and Point.
 */
#include <gtest/gtest.h>

#include "foundation/LongGeometry.h"

namespace {

LongRect R(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  LongRect r;
  SetLongRect(&r, left, top, right, bottom);
  return r;
}

LongPt P(int32_t h, int32_t v) {
  LongPt p;
  SetLongPt(&p, h, v);
  return p;
}

TEST(LongGeometry, NarrowingClamps) {
  LongPt p = P(-40000, 40000);
  Point q;
  // Values outside 16 bits stop at the nearest limit instead of wrapping: 40000 becomes 32767,
  // -40000 becomes -32768.
  LongToQDPt(&p, &q);
  EXPECT_EQ(q.v, 32767);
  EXPECT_EQ(q.h, -32768);
  LongRect r = R(-70000, 5, 32768, -32769);
  Rect qr;
  LongToQDRect(&r, &qr);
  EXPECT_EQ(qr.left, -32768);
  EXPECT_EQ(qr.top, 5);
  EXPECT_EQ(qr.right, 32767);
  EXPECT_EQ(qr.bottom, -32768);
  // Rect lists top, left, bottom, right, so this is left -2, top -1, right 4, bottom 3.
  Rect wide = {-1, -2, 3, 4};
  QDToLongRect(&wide, &r);
  EXPECT_TRUE(EqualLongRect(&r, &(const LongRect&)R(-2, -1, 4, 3)));
  QDToLongPt(Point{-7, 9}, &p);
  EXPECT_TRUE(EqualLongPt(&p, &(const LongPt&)P(9, -7)));
}

TEST(LongGeometry, PointsInRectangles) {
  LongRect r = R(0, 0, 100, 50);
  struct Case {
    // Right and bottom edges lie outside: 99 is in, 100 is not.
    int32_t h, v;
    bool inside;
  } cases[] = {{0, 0, true}, {99, 49, true}, {100, 10, false}, {10, 50, false}, {-1, 10, false}};
  for (const Case& c : cases) {
    LongPt p = P(c.h, c.v);
    EXPECT_EQ(PtInLongRect(&p, &r), c.inside) << c.h << "," << c.v;
  }
  LongPt far = P(500, 500);
  PinInRect(&(const LongRect&)R(0, 0, 100, 100), &far);
  // Pinning stops on the edge itself, at 100, which the hit test counts as outside.
  EXPECT_TRUE(EqualLongPt(&far, &(const LongPt&)P(100, 100)));
  LongPt before = P(-5, 20);
  PinInRect(&r, &before);
  EXPECT_TRUE(EqualLongPt(&before, &(const LongPt&)P(0, 20)));
}

TEST(LongGeometry, Intersections) {
  LongRect a = R(0, 0, 10, 10), touching = R(10, 0, 20, 10), overlapping = R(5, -5, 15, 5), out;
  EXPECT_FALSE(SectLongRect(&a, &touching, &out));
  // Rectangles that share only the edge at 10 do not intersect, and the result has no width.
  EXPECT_EQ(out.left, out.right);
  EXPECT_TRUE(SectLongRect(&a, &overlapping, &out));
  EXPECT_TRUE(EqualLongRect(&out, &(const LongRect&)R(5, 0, 10, 5)));
  EXPECT_TRUE(SectLongRect(&a, &overlapping, &a));  // out may be an input
  EXPECT_TRUE(EqualLongRect(&a, &out));
}

TEST(LongGeometry, OffsetAndInset) {
  LongRect r = R(10, 20, 30, 40);
  OffsetLongRect(&r, 5, -5);
  EXPECT_TRUE(EqualLongRect(&r, &(const LongRect&)R(15, 15, 35, 35)));
  // A negative inset grows: left 15 - 5 = 10 and right 35 + 5 = 40, while top and bottom move in
  // by 2.
  InsetLongRect(&r, -5, 2);
  EXPECT_TRUE(EqualLongRect(&r, &(const LongRect&)R(10, 17, 40, 33)));
}

}  // namespace
