/*
 * Sets both published limits to fixed values, then returns whatever move endgame() gives.
 */
#include "chess/Search.h"

#include "chess/EndgameTables.h"

int32_t timeRemaining;
int16_t movesRemaining;

namespace {
constexpr int32_t kSearchTime = 3000;
constexpr int16_t kSearchMoves = 15;
}  // namespace

Move search() {
  timeRemaining = kSearchTime;
  movesRemaining = kSearchMoves;
  return endgame();
}
