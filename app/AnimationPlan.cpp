/*
 * Turns a move into an ordered list of glides and square drawings, and a glide into a duration and
 * a corner position per step. Pieces are read from the board before the move in both directions,
 * so a promotion taken back glides as a pawn.
 */
#include "app/AnimationPlan.h"

#include <algorithm>
#include <cstdlib>

#include "app/BoardPrefs.h"
#include "chess/Position.h"

namespace {

// There is no bounds check: four entries suffice because a plan has at most three steps, castling
// needing a king and the other extras a pawn.
void Add(AnimationPlan* plan, AnimationStep::Kind kind, int16_t piece, int from, int to) {
  plan->steps[plan->count++] = AnimationStep{kind, piece, int16_t(from), int16_t(to)};
}

}  // namespace

GlidePlan PlanGlide(Point start, Point target, int16_t squareSize) {
  const int32_t distance = std::max(std::abs(target.h - start.h), std::abs(target.v - start.v));
  // With 40-pixel squares, 120 across and 40 down count as 3 squares. The inner max prevents a
  // division by zero.
  const int32_t squares = std::min<int32_t>(distance / std::max<int16_t>(squareSize, 1), kGlideTickEntries - 1);
  return GlidePlan{start, target, int16_t(GlideTicks(int16_t(squares)) * GlidePercent() / 100)};
}

Point GlideCorner(const GlidePlan& glide, int32_t step) {
  if (glide.ticks <= 0) return glide.target;
  const int32_t dh = glide.target.h - glide.start.h, dv = glide.target.v - glide.start.v;
  // Step 3 of 8 from 10 to 50 gives 10 + 40 * 3 / 8 = 25.
  return Point{int16_t(glide.start.v + dv * step / glide.ticks), int16_t(glide.start.h + dh * step / glide.ticks)};
}

AnimationPlan PlanMoveAnimation(const Board& before, Move m, Boolean forward, Boolean fromDropPoint) {
  AnimationPlan plan;
  const int from = MoveFrom(m), to = MoveTo(m), side = before.side;
  const int16_t piece = before.square[from];
  const bool enPassant = to == before.enpas && piece == PawnOf(side);
  const bool castling = piece == KingOf(side) && IsSpecial(m);
  const bool promotion = piece == PawnOf(side) && RankOf(to) == (side == kWhite ? 7 : 0);
  const int rookFrom = castling ? CastleRookFrom(side, to) : 0, rookTo = castling ? CastleRookTo(to) : 0;
  if (forward) {
    Add(&plan, AnimationStep::kGlide, piece, fromDropPoint ? kNoSquare : from, to);
    if (enPassant) Add(&plan, AnimationStep::kDraw, kEmpty, 0, EnPassantVictim(side, to));
    if (castling) Add(&plan, AnimationStep::kGlide, RookOf(side), rookFrom, rookTo);
    if (promotion) Add(&plan, AnimationStep::kDraw, PromotedPiece(MovePromo(m), side), 0, to);
  } else {
    Add(&plan, AnimationStep::kGlide, piece, to, from);
    // An en passant victim does not stand on the target square, and in castling that square may
    // hold the king's own rook, which was not captured.
    if (enPassant)
      Add(&plan, AnimationStep::kDraw, PawnOf(side ^ 1), 0, EnPassantVictim(side, to));
    else if (!castling && before.square[to] != kEmpty)
      Add(&plan, AnimationStep::kDraw, before.square[to], 0, to);
    if (castling) Add(&plan, AnimationStep::kGlide, RookOf(side), rookTo, rookFrom);
  }
  // In Chess960 the king may end on the square the rook glides from; the
  // rook floating away leaves it empty, so the king is drawn there again.
  const int kingEnd = forward ? to : from;
  // King f1 and rook g1 castling short swap squares, so the king is redrawn on g1, or on f1 when
  // taken back.
  if (castling && kingEnd == (forward ? rookFrom : rookTo)) Add(&plan, AnimationStep::kDraw, piece, 0, kingEnd);
  return plan;
}
