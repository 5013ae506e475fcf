// Game status of the shared board in one word.
#pragma once

#include <cstdint>

// Status bits; several may be set at once.
enum : int16_t {
  kStatusValid = 0x01,      // validbd; an invalid position gives 0 altogether
  kStatusCheck = 0x02,      // the side to move is in check
  kStatusNoMoves = 0x04,    // the side to move has no legal move
  kStatusRepetition = 0x08, // the position stands for the third time
  kStatusFifty = 0x10,      // fifty moves (100 plies) without capture, pawn or special move
  kStatusMaterial = 0x20,   // bare king against king, or king and one minor piece
  kStatusDrawn = 0x40,      // with stalemate, repetition, fifty moves, material
  kStatusMated = 0x80,      // with check and no moves
};

// The status word of the shared board: 0x01 normal, 0x03 check, 0x87 mate,
// 0x45 stalemate, 0x49 repetition, 0x51 fifty moves, 0x61 bare material,
// or'ed together when several hold. Repetition compares the hash with the
// positions 4, 6, 8... plies back (same side to move, within revMoves);
// two earlier occurrences make the third.
int16_t getstatus();
