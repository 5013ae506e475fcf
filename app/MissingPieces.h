// The pieces missing from a position, as the captured-pieces pane shows
// them.
#pragma once

#include "chess/ChessTypes.h"

// Number of pieces to show by piece code 1..12 (entry 0 is 0), never
// negative.
//  - All pieces: what each side lacks against the start position. A piece a
//    side has beyond its start count was a pawn, so it is not shown as
//    missing and that pawn is not either.
//  - Difference only: per piece type, only the side that lacks more shows
//    the surplus; an extra piece from a promotion shows as missing from the
//    other side.
void CountMissing(const Board& board, Boolean differenceOnly, int16_t missing[kPieceCodes]);
