// Game status: validity, check, mate, stalemate and the drawing rules.
#include "chess/GameStatus.h"

#include "chess/MoveGen.h"
#include "chess/Position.h"

namespace {

// Two earlier occurrences of the current position since the last
// irreversible move; after a hit the next distance is skipped.
bool ThirdRepetition() {
  if (revMoves <= 3) return false;
  int hits = 0;
  for (int back = 4; back <= revMoves && back <= moveCount && hits < 2; back += 2) {
    const PosHash& h = savedMoves[moveCount - back].hash;
    if (h.low == hash.low && h.high == hash.high) {
      ++hits;
      back += 2;
    }
  }
  return hits == 2;
}

// One side has its king alone and the other its king alone or with one
// knight or bishop.
bool BareMaterial() {
  for (int side = 0; side < 2; ++side) {
    if (matvl[side] != 0) continue;
    const int16_t head = ListHead(side ^ 1);
    const int16_t second = next[next[head]];
    if (second == head) return true;
    const int type = Ptype[board[second]];
    if (next[second] == head && (type == 3 || type == 4)) return true;
  }
  return false;
}

}  // namespace

int16_t getstatus() {
  int16_t status = ThirdRepetition() ? kStatusRepetition | kStatusDrawn : 0;
  if (!validbd) return 0;
  if (BareMaterial()) status |= kStatusMaterial | kStatusDrawn;
  status |= incheck ? kStatusValid | kStatusCheck : kStatusValid;
  if (ismate()) status |= incheck ? kStatusMated | kStatusNoMoves : kStatusDrawn | kStatusNoMoves;
  if (revMoves >= 100) status |= kStatusFifty | kStatusDrawn;
  return status;
}
