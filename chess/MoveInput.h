// Move text input: one move written as text becomes the move word it denotes
// in the position on the shared board.
//
// Reads short algebraic (Nf3, exd5, e8=Q, O-O), long and coordinate forms
// (Ng1-f3, e2e4), pawn captures as two files (ed), figurines, the national
// piece-letter sets and English descriptive notation (P-K4, NxP, N/K5-B3).
// Text becomes a move only by matching the legal moves, narrowed first by
// piece and squares: no match, or two, is an error; nothing is guessed.
#pragma once

#include <cstdint>

#include "chess/ChessTypes.h"

struct MoveErr {
  int16_t code;  // kMoveOK, kNotAMove, kNoLegalMove, kAmbiguousMove
  Move first;    // the two candidates of an ambiguous text
  Move second;
};
enum : int16_t { kMoveOK = 0, kNotAMove = 1, kNoLegalMove = 2, kAmbiguousMove = 3 };

// MoveInf.flags: what the text wrote.
enum : uint16_t {
  kTextCapture = 0x1,
  kTextPromotion = 0x2,
  kTextCastling = 0x4,
  kTextEnPassant = 0x8,
  kTextCheck = 0x10,
};

// A parsed move text. Masks: low byte the allowed files (bit f), high byte
// the allowed ranks (bit r); 0 means the square is given exactly.
struct MoveInf {
  int16_t unused;
  int16_t from;      // -1 open
  int16_t to;        // -1 open
  int16_t piece;     // code of the moving man, 0 any
  int16_t captured;  // code of the captured man, 0 none named
  int16_t promotion; // kPromoQueen.. kPromoRook
  uint16_t flags;    // kText... bits
  uint16_t fromMask;
  uint16_t toMask;
  Move found;         // 0 none
  int16_t foundFlags; // moveflags bits of the found move plus ckmove's cache bits
  MoveErr* err;       // may be null
};

// The twelve piece-letter sets (pawn, rook, knight, bishop, queen, king) and
// the current one. Set 0 is "PRNBQK".
constexpr int kLetterSets = 12;
extern const char gPieceNames[kLetterSets][7];
extern thread_local constinit const char* PieceNames;

// Parser state: algebraic (1) or descriptive (0) mode, left in the mode
// that succeeded last; lower-case letters a..h may name pieces.
extern thread_local constinit Boolean algin;
extern thread_local constinit Boolean gLowerCasePieces;

// The move `text` denotes in the shared position, or 0; fills err (may be
// null) with kMoveOK, kNotAMove, kNoLegalMove or kAmbiguousMove (and the
// two candidates).
Move getmove(const char* text, MoveErr* err);

// As getmove; with checkDecides false a check sign never tells two fitting
// moves apart. The move writer tests its texts with this.
Move readmove(const char* text, MoveErr* err, Boolean checkDecides);

// Parses one move text without looking at the legal moves; 1 when it has
// the form of a move. Works in the mode `algin` and the retry state.
int16_t parsemove(const char* text, MoveInf* info);

// Resets the retry state (algebraic, one try, no lower-case pieces), then
// parsemove.
int16_t parseonemove(const char* text, MoveInf* info);

// 1 when a legal move fits a parsed text (squares, piece, then the matcher's
// tests); used to verify stored moves.
int16_t matchonemove(Move move, MoveInf* info);

// 1 when the first word of the text (up to white space, at most 255
// characters) parses as an algebraic move; two file letters are never one.
int16_t IsMove(const char* text, int32_t length);

// Piece code for a letter of the current set or a figurine byte, for side
// 0 White or 1 Black; 0 when none.
int16_t getpiece(unsigned char c, int16_t side);

// When the text ends with the suffix, cuts it off and returns 1.
int16_t suff(char* text, const char* suffix);

// The man a move captures on the shared board: the man on the target, or
// the pawn behind it for en passant; 0 for a non-capture.
int16_t capturedpiece(Move move);
