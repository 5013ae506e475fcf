/*
 * Converts between square numbers, rows and columns, and pixels, reading gReverse in both
 * directions so that drawing and hit testing agree.
 */
#include "app/BoardGeometry.h"

Boolean gReverse = 0;

int16_t SquareAt(int16_t row, int16_t column) {
  // The top left corner is 56 (a8) normally and 7 (h1) when flipped.
  return gReverse ? int16_t(row * 8 + (7 - column)) : int16_t((7 - row) * 8 + column);
}

Rect SquareRect(const Rect& boardRect, int16_t sq) {
  const int16_t s = SquareSize(boardRect);
  const int column = gReverse ? 7 - FileOf(sq) : FileOf(sq);
  const int row = gReverse ? RankOf(sq) : 7 - RankOf(sq);
  const auto left = int16_t(boardRect.left + column * s), top = int16_t(boardRect.top + row * s);
  return Rect{top, left, int16_t(top + s), int16_t(left + s)};
}

int16_t WhichSquare(Point pt, const Rect& rect) {
  const int16_t s = SquareSize(rect);
  if (s <= 0 || pt.h < rect.left || pt.v < rect.top || pt.h >= rect.right || pt.v >= rect.bottom) return kNoSquare;
  const int column = (pt.h - rect.left) / s, row = (pt.v - rect.top) / s;
  // Pixels left over by the rounded-down square size belong to no square: height 325 gives size
  // 40, so offset 322 gives row 8.
  if (column > 7 || row > 7) return kNoSquare;
  return SquareAt(int16_t(row), int16_t(column));
}
