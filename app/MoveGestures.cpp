/*
 * Reduces the stroke and each candidate's path, taken from destination back to origin, to one of
 * 16 sectors, then picks the closest by direction and next by length.
 */
#include "app/MoveGestures.h"

#include <algorithm>
#include <cstdlib>

int16_t Angle(int32_t x, int32_t y) {
  const int32_t ax = std::abs(x), ay = std::abs(y);
  if (ax == 0 && ay == 0) return 0;
  // The shorter side in sixteenths of the longer: (2, 1) gives 8 and sector 1, and (1, 2) mirrors
  // to 3.
  const int32_t t = ax > ay ? ay * 16 / ax : ax * 16 / ay;
  int16_t r = t <= 4 ? 0 : t <= 12 ? 1 : 2;
  if (ax < ay) r = int16_t(4 - r);
  if (x < 0) r = int16_t(8 - r);
  if (y < 0 && r > 0) r = int16_t(16 - r);
  return r;
}

Move GestureMove(const Move* candidates, int16_t count, int32_t dh, int32_t dv, int16_t squareSize,
                 Boolean flipped) {
  const int32_t length = std::abs(dh) > std::abs(dv) ? std::abs(dh) : std::abs(dv);
  if (length == 0) return kNoMove;
  int16_t direction = Angle(dh, -dv);  // screen up counts positive
  if (flipped) direction = int16_t(direction > 7 ? direction - 8 : direction + 8);
  Move chosen = kNoMove;
  int32_t bestSectors = 2, bestDistance = 0;
  for (int16_t i = 0; i < count; ++i) {
    const Move m = candidates[i];
    const int df = FileOf(MoveFrom(m)) - FileOf(MoveTo(m)), dr = RankOf(MoveFrom(m)) - RankOf(MoveTo(m));
    int32_t sectors = std::abs(direction - Angle(df, dr));
    // Sectors wrap around: 15 and 1 differ by 14, which becomes 2.
    if (sectors > 8) sectors = 16 - sectors;
    const int32_t squares = std::max(std::abs(df), std::abs(dr));
    const int32_t distance = std::abs(length - (squares * squareSize + 2));
    // Testing chosen keeps a candidate exactly two sectors off from winning as a tie before one is
    // accepted.
    if (sectors < bestSectors || (chosen && sectors == bestSectors && distance < bestDistance)) {
      chosen = m;
      bestSectors = sectors;
      bestDistance = distance;
    }
  }
  return chosen;
}
