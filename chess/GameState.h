// A path to one position of a game's move tree: the ply and, for each ply
// where the path leaves the main continuation, the move chosen there.
//
// A GameState handle holds the stored form, which single-game files keep
// unchanged as their 'GPOS' resource. It is always 404 bytes and, unlike the
// rest of the system's stored data, LITTLE-endian:
//
//   offset   width  field
//   0        2      ply of the position
//   2        2      n, the number of deviation pairs that follow (0..100)
//   4 + 4i   2      ply of deviation i (ascending)
//   6 + 4i   2      move word chosen at that ply instead of the main continuation
//
// Pairs beyond n are not meaningful (written as zeros). A record read back
// is clamped: n below 0 counts as 0, and n is cut to the pairs that the
// record and the handle's actual size hold.
#pragma once

#include <cstddef>
#include <cstdint>

#include "chess/ChessTypes.h"

constexpr int kGameStatePairs = 100;
constexpr int32_t kGameStateSize = 404;

struct GameStatePair {
  int16_t ply;
  Move move;
};

// The record in host order.
struct GameState {
  int16_t ply;
  int16_t numPairs;
  GameStatePair pairs[kGameStatePairs];
};
static_assert(sizeof(GameState) == kGameStateSize);
static_assert(offsetof(GameState, numPairs) == 2 && offsetof(GameState, pairs) == 4);
static_assert(sizeof(GameStatePair) == 4);

// A new 404-byte handle holding the stored form; fails with the memory error.
Handle NewGameStateHandle(const GameState& state);

// Reads a stored form, clamping the pair count (see above). A null or short
// handle reads as ply 0 with no pairs.
void ReadGameState(Handle h, GameState* state);
