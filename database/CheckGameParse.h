// Whether a game's notation survives being written and read again.
#pragma once

#include <cstdint>

#include "toolbox/memory/MacTypes.h"

class CChessObj;
class CDatabase;

// True when the game, formatted as text and parsed again, gives the same
// main line with the same results. The game is `game` (its position kept)
// or, when null, the stored `data` of game `gameNo` of `database`. A
// mismatch is logged on the developer console.
Boolean CheckGameParse(CChessObj* game, CDatabase* database, int32_t gameNo, Handle data);
