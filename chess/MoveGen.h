// Move generation, legality and check detection on the shared board.
//
// The ORDER of generated moves is a stored-data contract: the own database
// format stores a move as the place of the moving man in its piece list and
// the place of the move among genMovesFromSq's moves for that man.
//
// Move lists: every generator writes the moves, then a 0 after the last one,
// and returns the count (the 0 not counted). A caller may walk by the count
// or up to the 0; its buffer needs room for count + 1 words (MoveList has
// room for any list). Nothing here allocates or changes the board for longer
// than one test.
#pragma once

#include "chess/ChessTypes.h"

// Narrows genmoves, genmovelist and forallmoves. Null means no filter.
struct Filter {
  char captures;  // non-zero: only capturing moves (no castling)
  int16_t piece;  // piece code of the mover, 0 any
  int16_t from;   // from-square, -1 any
  int16_t to;     // to-square, -1 any
};

// Non-zero makes every pseudo-legal move legal (castling rights and attacked
// squares are not tested). Set by the application from the system
// preference "AllowKingCapture".
extern int16_t gPrefsKingCapture;

// Square of the slider found by the last line walk of pinned (the checker
// that a discovered check reveals).
extern thread_local constinit int16_t sweepsq;

// Pseudo-legal moves of the man on `square` (at most kMaxManMoves), no
// filter, no legality test. Order: pawn push (four promotions Q, B, N, R
// from the seventh rank), double push, capture toward the lower file, then
// toward the higher file (each four promotions, or en passant); sliders ray
// by ray in direction order from the nearest square outward; knight jumps
// +15 +17 +10 -6 -15 -17 -10 +6; king steps in queen order, then castling
// king side, then queen side (rights not consulted). An empty square gives 0.
int16_t genMovesFromSq(int16_t square, Move* moves);

// Pseudo-legal moves of the side to move, its piece list walked from the
// head (at most 16 men), each man in genMovesFromSq order, filter applied.
int16_t genmoves(const Filter* filter, Move* moves);

// Calls callback(move, context) for every legal move passing the filter, in
// generation order; a non-zero result stops the walk and is returned.
// Returns 0 when the walk ran to the end. The callback may change the board
// for a test but must restore it.
typedef int16_t (*MoveCallback)(Move move, void* context);
int16_t forallmoves(const Filter* filter, MoveCallback callback, void* context);

// Legal moves passing the filter, in generation order.
int16_t genmovelist(const Filter* filter, Move* moves);
// All legal moves of the side to move.
int16_t movelist(Move* moves);

// Number of legal moves of the side to move (a counting movelist).
int16_t countmoves();

// 1 when the side to move has no legal move (mate or stalemate). Stops at
// the first legal move found.
int16_t ismate();

// 1 when a pseudo-legal move of the side to move is legal, else 0. Tested by
// pin and check-line reasoning, without making the move.
int16_t legalmove(Move m);

// Check state (format of incheck) that a pseudo-legal move gives the
// opponent, computed on the board before the move.
int16_t checkmove(Move m);

// Whether the move gives check, cached in *flags: bit 0x20 computed, bit
// 0x10 gives check. Returns flags & 0x10.
int16_t ckmove(Move m, int16_t* flags);

// 1 when a man of code `piece` standing on `from` attacks `target`.
int16_t sqatk(int16_t piece, int16_t from, int16_t target);

// 1 when any man of `side` attacks `square`.
int16_t anyattack(int16_t square, int16_t side);

// 1 when moving the man of `side` from `from` to `to` would expose that
// side's king to a slider; sets sweepsq to the slider.
int16_t pinned(int16_t from, int16_t to, int16_t side);

// 1 when the castling move of the king on kingSquare to target is not
// allowed: in check, no castling right, or a square passed is attacked.
int16_t illegalcastle(int16_t kingSquare, int16_t target);

// Classification bits for move text: 1 capture, 8+1 en passant,
// 2 promotion, 4 castling.
int16_t moveflags(int16_t from, int16_t to, Move move);
