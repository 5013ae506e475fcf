// A move as two places on the rules core's shared board: the moving man's
// place in the mover's piece list (king first) and the move's place among
// genMovesFromSq's moves for that man. With n men (pb bits, the least b with
// 2^b >= n), man i, m moves (mb bits) and move j:
//
//   short form, when n + i < 2^pb and mb >= 1: the spare piece values carry
//   the top bit of j:  j < 2^(mb-1): i, then j in mb-1 bits;
//                      else:         n + i, then j - 2^(mb-1) in mb-1 bits;
//   plain form otherwise:            i in pb bits, then j in mb bits.
//
// In the start position White has 16 men (pb 4); the e2 pawn is man 12 with
// the moves e3, e4 (mb 1), and 16 + 12 >= 16, so 1.e4 is 1100 1. With five
// men (pb 3) a king at place 0 with 8 moves stores its move 5 as 101 01.
// Both orders belong to the rules core and are part of the stored format.
#pragma once

#include "chess/ChessTypes.h"
#include "database/formats/BitStream.h"

// The least b >= 0 with 2^b >= n.
int BitsFor(int n);

// The two fields of the code for man i of n men and move j of its m moves,
// whatever the bit order and the orders of men and moves.
struct ShortCode {
  int pieceBits;
  uint32_t piece;
  int moveBits;
  uint32_t move;
};
ShortCode ShortCodeOf(int n, int i, int m, int j);

// A piece field read back: the man's place (n or more: no such man) and
// the form of the move field that follows.
struct ShortPiece {
  int place;
  bool shortForm;
  bool top;  // the short form's top bit of the move place
};
ShortPiece ShortPieceOf(int n, uint32_t value);
// The width of the move field for a man with m moves.
int ShortMoveBits(const ShortPiece& piece, int m);
// The move place a move field gives.
int ShortMovePlace(const ShortPiece& piece, int m, uint32_t value);

// Codes a move of the side to move; false (nothing written) when the move is
// not among its man's generated moves.
bool PutShortMove(BitWriter& out, Move move);

// Reads a move code of the side to move: the generated move it names, or 0
// when it names no man or no move. The move may still be illegal.
Move GetShortMove(BitReader& in);
