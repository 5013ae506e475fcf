// A record writer leaves out the result on the last move of a line; the
// reader puts the header's result back.
#pragma once

#include <cstdint>

class CChessObj;

// The result (low eval-code bits) onto the main line at `plies` from its
// start (0 or past the end: the line's end), unless a move of the line
// carries a result already. The game is left on its main line's first ply.
void RestoreLineResult(CChessObj* game, int16_t result, int16_t plies);
