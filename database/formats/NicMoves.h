// The move code of NicBase records (NicCodec.h), on the rules core's shared
// board. The mover's men are listed by kind (queen, knight, rook, bishop,
// king, pawn), each kind in file-major square order (a1, a2, ..., a8, b1,
// ..., h8), with no limit on the men of one kind. A move is the short code
// of ShortMoveCode.h over that list and the format's own generator, its
// fields written least significant bit first.
//
// In the start position White has 16 men: queen d1 is place 0, knights b1
// and g1 places 1 and 2, rooks 3 and 4, bishops 5 and 6, king 7, pawns a2
// to h2 places 8 to 15. With 16 men the short form never applies: 1.e4 is
// e2's place 12 in 4 bits, then e4's place 1 among e3, e4 in one bit,
// stored bit by bit as 0011 1.
#pragma once

#include "chess/ChessTypes.h"
#include "database/formats/NicBits.h"

// The most moves the generator gives one man (a queen in the open).
constexpr int kNicMaxManMoves = 27;

// The pseudo-legal moves of the man on `square`, in the format's order:
//   pawn: push (from the seventh rank four promotions: queen, rook,
//         bishop, knight), capture toward the a-file, toward the h-file
//         (each four promotions on the eighth rank), en passant toward the
//         a-file, toward the h-file, and last the double push;
//   rook N, E, S, W; bishop NW, NE, SE, SW; queen NW, N, NE, E, SE, S, SW,
//   W, each ray from the nearest square outward, stopping before an own
//   man and after an enemy one; knight (file, rank) jumps (-1,-2), (-2,-1),
//   (-2,+1), (-1,+2), (+1,+2), (+2,+1), (+2,-1), (+1,-2); king single
//   steps in the queen's order, then from e1 (e8) castling king side (f, g
//   empty, own rook on h) and queen side (b, c, d empty, own rook on a),
//   whatever the castling rights.
int GenNicMovesFromSq(int square, Move* moves);

// The squares of the side to move's men in list order; their number.
int ListNicMen(int16_t squares[64]);

// Codes a move of the side to move; false (nothing written) when it is not
// among its man's generated moves.
bool PutNicMove(NicBitWriter& out, Move move);

// Reads a move code of the side to move: the generated move it names, or 0
// when it names no man or no move. The move may still be illegal.
Move GetNicMove(NicBitReader& in);
