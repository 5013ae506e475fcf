/*
 * Converts a game path between its host-order struct and the little-endian handle form, clamping
 * the pair count in both directions so that neither array is overrun.
 */
#include "chess/GameState.h"

#include <algorithm>
#include <cstring>

#include "foundation/MemoryUtils.h"
#include "toolbox/memory/Endian.h"
#include "toolbox/memory/MacMemory.h"

Handle NewGameStateHandle(const GameState& state) {
  Handle h = NewHandleOrFail(kGameStateSize);
  unsigned char* p = reinterpret_cast<unsigned char*>(*h);
  std::memset(p, 0, kGameStateSize);
  int n = std::clamp<int>(state.numPairs, 0, kGameStatePairs);
  PutLE16(p, uint16_t(state.ply));
  PutLE16(p + 2, uint16_t(n));
  for (int i = 0; i < n; ++i) {
    PutLE16(p + 4 + 4 * i, uint16_t(state.pairs[i].ply));
    PutLE16(p + 6 + 4 * i, state.pairs[i].move);
  }
  return h;
}

void ReadGameState(Handle h, GameState* state) {
  std::memset(state, 0, sizeof(GameState));
  Size size = h && *h ? GetHandleSize(h) : 0;
  if (size < 4) return;
  const unsigned char* p = reinterpret_cast<const unsigned char*>(*h);
  state->ply = int16_t(GetLE16(p));
  // The count is read as signed, so a stored 0xFFFF is -1 and becomes 0 pairs.
  int n = int16_t(GetLE16(p + 2));
  // Only whole pairs count: a 14-byte handle holds (14 - 4) / 4 = 2.
  int fits = std::min<int>(kGameStatePairs, (size - 4) / 4);
  n = std::clamp(n, 0, fits);
  state->numPairs = int16_t(n);
  for (int i = 0; i < n; ++i) {
    state->pairs[i].ply = int16_t(GetLE16(p + 4 + 4 * i));
    state->pairs[i].move = GetLE16(p + 6 + 4 * i);
  }
}
