// Chess960 start positions by their standard number, in which 518 is the
// usual array, and the number the set-up pane takes from its field.
#pragma once

#include "chess/ChessTypes.h"

constexpr int16_t kChess960Arrays = 960;
constexpr int16_t kStandardArray = 518;

// The start position of array n (0..959): White to move, castling bits 3,
// no en-passant square. The game object derives the castling rights of such
// a position from the placement.
void Chess960Board(int16_t n, Board* out);

// The number a field holds when its whole text is a decimal number within
// 0..959; otherwise a number drawn uniformly from 0..959.
int16_t Chess960NumberFromField(ConstStr255Param text);
