// Perft: the number of leaf nodes of the legal move tree of the shared
// board to a depth, the standard check of a move generator against
// published counts. The last ply is counted, not made (bulk counting); debug
// builds make it too and check the whole board at every node (boardok),
// reporting a fault through the assertion alert.
#pragma once

#include <cstdint>

uint64_t perft(int depth);
