// The static evaluator: scores moves of the shared board for the board
// pane's choice among candidate moves, and keeps the attack table Atk
// (Position.h) that the legality code reads while atkdataok is set.
// Scores are centipawn-like units.
#pragma once

#include "chess/ChessTypes.h"

// Evaluator state, valid during and after an evaluation.
extern thread_local constinit int16_t stage;        // 0 opening .. 7 ending
extern thread_local constinit int16_t myside;       // side being scored
extern thread_local constinit int16_t mysq;         // square of the man being scored
extern thread_local constinit int16_t eksq;         // the other side's king square
extern thread_local constinit int16_t mypiece;      // piece code of the man being scored
extern thread_local constinit int16_t mypawnCount[8];  // own pawns per file
extern thread_local constinit int16_t bishopCount;

// Smaller and larger of the file and rank distances of two squares.
extern const uint8_t (&MinDist)[64][64];
extern const uint8_t (&MaxDist)[64][64];

// Attack bits per piece type, or'ed into Atk above the attacker count.
enum : uint16_t {
  kAtkPawn = 0x4000,
  kAtkRook = 0x400,
  kAtkKnight = 0x2800,
  kAtkBishop = 0x1800,
  kAtkQueen = 0x200,
  kAtkKing = 0x100,
};

// Material balance plus positional score after the move, from the point of
// view of the side that moved; the board is restored.
int16_t evalmove3(Move move);
int16_t evalmove(Move move);

// Sets stage from the material on the board (the distance tables are
// constant data).
void evalinit();

// Positional score of the shared board from the side to move's view.
int16_t evalp();

// Fills Atk for both sides and sets atkdataok.
void calcattacks();
