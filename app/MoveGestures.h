// Choosing a move from a mouse gesture: a stroke that starts on the
// destination square and points toward the piece that should go there.
#pragma once

#include "chess/ChessTypes.h"

// Direction sector of a vector (y up), 0..15 in steps of 22.5 degrees
// counted from +x toward +y: 0 east, 4 north, 8 west, 12 south.
int16_t Angle(int32_t x, int32_t y);

// The candidate (moves ending on the clicked square) that a stroke of
// (dh, dv) screen pixels points at on a board of squares `squareSize`
// wide: the one nearest in direction, within one sector, and among equals
// the one whose length in pixels (plus 2) is nearest the stroke's; the
// earlier on a tie. 0 when the stroke has no length or no candidate is
// near its direction.
Move GestureMove(const Move* candidates, int16_t count, int32_t dh, int32_t dv, int16_t squareSize,
                 Boolean flipped);
