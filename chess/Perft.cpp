#include "chess/Perft.h"

#include "chess/MoveGen.h"
#include "chess/Position.h"
#include "foundation/Failure.h"

namespace {
// Debug builds make the last ply too and check the board at every node.
#ifdef NDEBUG
constexpr bool kCheckEveryNode = false;
#else
constexpr bool kCheckEveryNode = true;
#endif
}  // namespace

uint64_t perft(int depth) {
  if (kCheckEveryNode) ASSERT(boardok());
  if (depth <= 0) return 1;
  if (depth == 1 && !kCheckEveryNode) return uint64_t(countmoves());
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
