// Reading a set-up position: FEN, or the slash form that FormatSetup writes
// ("/rnbqkbnr,pppppppp,8,8,8,8,PPPPPPPP,RNBQKBNR,white/").
#pragma once

#include <cstdint>

#include "chess/ChessTypes.h"

// Reads a position at text[*pos] (the text has `length` characters) into
// *board, which is cleared first. A FEN is read with the standard letters
// "PRNBQK", the slash form with the current letter set. Castling rights are
// limited to those the placement allows; an en-passant square is kept only
// when a pawn of the side to move can take there. True when a position with
// 64 squares and one king of each colour was read; *pos then stands behind
// it.
Boolean ParseSetup(const char* text, int32_t length, int32_t* pos, Board* board);
