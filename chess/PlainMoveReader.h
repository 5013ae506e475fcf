// The common short algebraic move texts, read from their target square:
// "e4", "exd5", "e8=Q", "exd8Q", "Nf3", "Nbd2", "R1xa3", "Qh4e1", each
// perhaps followed by "+", "++" or "#" and then by '!' and '?'. Only the men
// that can reach the target are looked at; the side's moves are not
// generated. The reading is the general reader's own first reading of such a
// text, so a move found here is the move that reader finds.
#pragma once

#include "chess/ChessTypes.h"

struct PlainMoveText {
  bool doubleReading;  // a part begins with a file letter that is also a piece letter
};

// The one legal move that fits the text on the shared board, or 0 when the
// text has another form, when no move or more than one fits, or when the
// board or the letter set is not the plain one (the general reader decides
// those). Fills *parsed when it returns a move.
Move ReadPlainMove(const char* text, PlainMoveText* parsed);
