// The 'GVEW' resource of a single-game file: how its window showed the
// game. 16 bytes, LITTLE-endian (as written by the program's first
// platform, and kept so that its files stay readable):
//
//   offset  size  field
//   0       2     version, always 1
//   2       8     window content rectangle, global: top, left, bottom, right
//   10      2     move-style preset of the game
//   12      2     0
//   14      2     board flipped (1) or not (0)
//
// Only the flipped field is read back.
#pragma once

#include <cstdint>

#include "toolbox/memory/MacTypes.h"
#include "toolbox/quickdraw/QuickDrawTypes.h"

constexpr int32_t kGameViewSize = 16;

struct GameView {
  int16_t version = 1;
  Rect bounds{};
  int16_t stylePreset = 0;
  int16_t flipped = 0;
};

// A new 16-byte handle; fails with the memory error.
Handle NewGameViewHandle(const GameView& view);
// The record of a handle; false for a null or short one.
bool ReadGameView(Handle h, GameView* view);
