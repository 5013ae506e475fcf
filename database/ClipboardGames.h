// The 'OFSD' flavour of copied games: one 32-bit word per game, bits 28-31
// the game-data type (1..6) of its data, bits 0-27 the offset of its data
// in 'GAME'; a game's data ends where the next begins, the last at the end
// of 'GAME'. Words are written big-endian; words in the other byte order
// (written by older copies of the program) are read as well.
#pragma once

#include <cstdint>
#include <vector>

#include "toolbox/memory/MacTypes.h"

struct ClipboardGame {
  int16_t type;
  uint32_t start;  // its data is [start, end) of 'GAME'
  uint32_t end;
};

// Stores the word of a game (type, data offset) as word k of `offsets`,
// which has room for it.
void PutClipboardGameWord(Handle offsets, int32_t k, int16_t type, uint32_t offset);

// The games the words describe in data of `gameSize` bytes. The first game
// starts at offset 0, which tells the byte order; the offsets never go down
// nor past the data, and every type is known. Fails with kFailBadClipboard
// otherwise.
std::vector<ClipboardGame> ClipboardGames(Handle offsets, Size gameSize);
