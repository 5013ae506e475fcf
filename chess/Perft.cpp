#include "chess/Perft.h"

#include "chess/MoveGen.h"
#include "chess/Position.h"

uint64_t perft(int depth) {
  if (depth <= 0) return 1;
  if (depth == 1) return uint64_t(countmoves());
  MoveList list;
  list.count = movelist(list.move);
  uint64_t nodes = 0;
  for (Move m : list) {
    mkmove(m);
    nodes += perft(depth - 1);
    unmove();
  }
  return nodes;
}
