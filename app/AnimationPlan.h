// Animations planned as data and played by the tick clock: which pieces
// glide from where to where and which squares are drawn afterwards, and
// where a gliding piece stands at each tick.
#pragma once

#include "chess/ChessTypes.h"

// One glide of a piece's top-left corner.
struct GlidePlan {
  Point start;
  Point target;
  int16_t ticks;  // 0 or 1: the piece is drawn at its target at once
};

// The glide from start to target with the duration the preferences give a
// glide of that length on squares of `squareSize`.
GlidePlan PlanGlide(Point start, Point target, int16_t squareSize);

// Where the corner stands at step b (1..ticks) of the glide: the start moved
// by b / ticks of the way, each coordinate truncated toward the start.
Point GlideCorner(const GlidePlan& glide, int32_t step);

// One step of a move's animation: a piece glides to a square, or a square is
// drawn with a piece (kEmpty: empty).
struct AnimationStep {
  enum Kind : uint8_t { kGlide, kDraw };
  Kind kind;
  int16_t piece;
  int16_t from;  // glide start square; -1: the drop point of a dragged piece
  int16_t to;
};

struct AnimationPlan {
  AnimationStep steps[4];
  int16_t count = 0;
};

// The animation of move m played forward from `before`, or taken back to
// `before`. The rules core's board must hold the game's start position
// setting (the castling rook files). A forward move from a drop point
// glides from there.
AnimationPlan PlanMoveAnimation(const Board& before, Move m, Boolean forward, Boolean fromDropPoint);
