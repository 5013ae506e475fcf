// Edits of a whole position that the set-up pane offers.
#pragma once

#include "chess/ChessTypes.h"

// The square on the same file and the mirrored rank.
constexpr int16_t MirroredSquare(int sq) { return int16_t(sq ^ 56); }

// Mirrors the position between the ranks and swaps the colours: the side to
// move, the castling rights and the en-passant square follow.
void SwapColours(Board* board);

// Mirrors one byte per square between the ranks, as SwapColours does.
void MirrorSquareMarks(uint8_t marks[64]);

// An empty board, White to move, no castling rights, no en-passant square.
void ClearBoard(Board* board);
