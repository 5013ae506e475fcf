// Moving pieces over the board: a piece floating above the squares without
// flicker, and glides of a piece from square to square timed by the tick
// clock.
#pragma once

#include "chess/ChessTypes.h"

enum FloatStage : int16_t {
  kFloatStart = 0,  // the piece lifts off square sq
  kFloatMove = 1,   // it moves from corner `current` to corner `next`
  kFloatEnd = 2,    // it is put down (its last place is left as drawn)
};

// Draws a floating piece of square size `size` in the current port: the
// piece is composed off-screen in a buffer three squares wide around it,
// over a copy of the screen, and each move copies the changed area to the
// screen at once. Corners are top-left corners in the port's coordinates;
// `start` is where the float began. The cache must be prepared.
void FloatShape(FloatStage stage, int16_t size, int16_t sq, int16_t piece, Point start, Point current, Point next);

// Glides `piece` from square oldsq (or from trackPoint, the corner of a
// piece already floating, when given) to square newsq of the board whose
// squares area is boardRect, then draws it there. Nothing when the squares
// are the same.
void GlidePiece(const Rect& boardRect, int16_t piece, const Point* trackPoint, int16_t oldsq, int16_t newsq);
