// The built-in engine's search: it answers from the endgame tables only.
#pragma once

#include "chess/ChessTypes.h"

extern int32_t timeRemaining;   // set by each search
extern int16_t movesRemaining;  // set by each search

// The engine's move for the shared board: the endgame tables' best move,
// 0 when there is none. The game object calls it only when the tables
// cover the position.
Move search();
