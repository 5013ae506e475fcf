// Where the squares of a board lie in its squares area, with rank 8 at the
// top or, on a flipped board, rank 1. These are the only places that do the
// flipping arithmetic.
#pragma once

#include "chess/ChessTypes.h"

// Flip state used by the board drawing functions (a flipped board draws h1
// top left).
extern Boolean gReverse;

// Side of a square in a squares area: its height / 8.
inline int16_t SquareSize(const Rect& boardRect) { return int16_t((boardRect.bottom - boardRect.top) >> 3); }

inline bool SamePoint(Point a, Point b) { return a.h == b.h && a.v == b.v; }

// Square a1 and every square two files or ranks away from it are dark.
inline bool IsDarkSquare(int sq) { return ((sq + (sq >> 3)) & 1) == 0; }

// The square shown at a row and column (0..7, from the top left).
int16_t SquareAt(int16_t row, int16_t column);

// Rectangle of square sq in the squares area.
Rect SquareRect(const Rect& boardRect, int16_t sq);

// The square under a point of the squares area; -1 outside it.
int16_t WhichSquare(Point pt, const Rect& rect);
