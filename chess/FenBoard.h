// A plain FEN reader for tools and tests: the first four fields (placement,
// side, castling, en passant) into a Board. Strict: anything malformed is
// refused. Castling letters KQkq; clocks, when present, are ignored.
#pragma once

#include "chess/ChessTypes.h"

bool FenToBoard(const char* fen, Board* out);
