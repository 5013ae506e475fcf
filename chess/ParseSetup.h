// Reading a set-up position: FEN, or the slash form that FormatSetup writes
// ("/rnbqkbnr,pppppppp,8,8,8,8,PPPPPPPP,RNBQKBNR,white/").
#pragma once

#include <cstdint>

#include "chess/ChessTypes.h"

// The two numbers that end a FEN: the half-move clock (plies since the
// last capture or pawn move) and the number of the move to be played.
struct SetupCounters {
  int16_t halfMoves = 0;
  int16_t moveNumber = 1;
};

// Reads a position at text[*pos] (the text has `length` characters) into
// *board, which is cleared first. A FEN is read with the standard letters
// "PRNBQK", the slash form with the current letter set. Castling rights are
// limited to those the placement allows; an en-passant square is kept only
// when a pawn of the side to move can take there. With `counters`, a FEN's
// two numbers go there (the defaults where they are missing). True when a
// position with 64 squares and one king of each colour was read; *pos then
// stands behind it.
Boolean ParseSetup(const char* text, int32_t length, int32_t* pos, Board* board, SetupCounters* counters = nullptr);

// Castling rights that the placement allows: king on e1 (e8) with the rook
// in its corner. The slash form writes rights only where they differ.
int16_t PlacementCastling(const Board& b);

// The marks of the castling bits of a letter set ("PRNBQK" gives "KQkq"):
// its king and queen letters, White upper case, Black lower case.
void CastlingMarks(const char* letters, char marks[4]);
