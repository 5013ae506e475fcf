// Perft: the number of leaf nodes of the legal move tree of the shared
// board to a depth, the standard check of a move generator against
// published counts. The last ply is counted, not made (bulk counting).
#pragma once

#include <cstdint>

uint64_t perft(int depth);
