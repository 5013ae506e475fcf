// The old ChessBase format's move order: a move is stored as its place,
// from 1, among the candidate moves of the side to move enumerated as the
// format does. Squares are visited a1, a2, ..., a8, b1, ..., h8, and the own
// man on each adds its pseudo-legal moves:
//
//   king    steps (file, rank) (-1,-1) (-1,0) (-1,+1) (0,-1) (0,+1) (+1,-1)
//           (+1,0) (+1,+1); then, from e1 (e8), castling king side when f and
//           g are empty and an own rook stands on h, then queen side when b,
//           c and d are empty and an own rook stands on a (no rights asked)
//   queen   rays SW, SE, NE, NW, W, S, E, N
//   rook    rays W, S, E, N
//   bishop  rays SW, SE, NE, NW
//   knight  jumps (-2,-1) (-2,+1) (+2,-1) (+2,+1) (-1,-2) (-1,+2) (+1,-2) (+1,+2)
//   pawn    double push; single push (from the seventh rank the promotions
//           Q, R, B, N); capture toward the a-file, then toward the h-file
//           (promotions likewise); en passant toward the a-file, then the
//           h-file, onto the en-passant square. Without one, a pawn on a5
//           (a4 for Black) adds one placeholder that names no move.
//
// Rays stop before an own man and after an enemy one.
#pragma once

#include "chess/ChessTypes.h"

struct CBCandidate {
  int16_t from;
  int16_t to;
  int16_t promoted;  // piece code of a promotion, kEmpty for none
  bool placeholder;  // names no move (from and to are kNoSquare)
};

// The largest place a move byte holds.
constexpr int kCBMaxOrdinal = 127;

// The place of the first candidate with these squares and promotion in the
// position `b` (its enpas the format's en-passant square); 0 when none.
int CBOrdinalOf(const Board& b, int from, int to, int16_t promoted);
// The candidate at `ordinal`; false when there are fewer.
bool CBCandidateAt(const Board& b, int ordinal, CBCandidate* out);

// The shared board's position with the format's en-passant square: at the
// set position its own; else the square a pawn's double step passed over in
// the last move. After a castling (two moves made at least) the move before
// it is taken instead, its square moved three ranks on; when that was a
// castling too (three moves made at least), the move before that counts as
// the last move.
Board CBSharedPosition();
// The place of a move of the shared position; 0 when it is no candidate.
int PutCBMove(Move move);
// The move word of the shared position at `ordinal`; 0 when there is none
// or it is the placeholder or no move of the rules core.
Move GetCBMove(int ordinal);
