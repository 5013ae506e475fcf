// Reading a game's header: PGN tag pairs, or the free-text title of plain
// game collections (a players line, an event line and keyword lines).
#pragma once

#include <cstdint>
#include <string>

#include "chess/ChessTypes.h"
#include "chess/GameInfo.h"
#include "chess/ParseSetup.h"

class CChessObj;

// Reads the PGN tag lines at text[*pos] into a cleared header; a FEN tag
// sets flag 0x10 and fills *board (and *counters, when given). Tag values
// may escape '"' and '\' with a backslash. With `kept`, every tag read is
// put there whole as a zero-terminated name and value (see PGNTags.h). True
// when at least one tag line was read; *pos then stands behind the last one.
Boolean ParsePGNTitle(const char* text, int32_t length, int32_t* pos, GameInfo* info, Board* board,
                      std::string* kept = nullptr, SetupCounters* counters = nullptr);

// Reads a free-text title at text[*pos] ("Amber (2605) - Birch (2550),
// Springfield 1993", keyword lines such as "Event: ..."), or a set-up
// position (flag 0x10, *board). Returns 1 with the header written and *pos
// behind the title, or 0 (nothing written) when the text begins with a
// move of `game`. Without a game object (null) the event line after the
// players is not looked for.
int16_t ParseTextTitle(const char* text, int32_t length, int32_t* pos, GameInfo* info, Board* board,
                       CChessObj* game);

// True when a PGN tag line ("[Name \"") stands at text[pos].
bool PGNTagAt(const char* text, int32_t length, int32_t pos);
