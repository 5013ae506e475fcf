// The PGN tags a game was read with. The header record holds only some of
// them, and the site only inside the event text; the game object keeps the
// tags as read, so that a game written back as PGN keeps every tag.
//
// Kept tags are one block of zero-terminated texts, name then value, in
// the order they were read; values are unescaped and whole (not cut to the
// header's field sizes).
#pragma once

#include <cstdint>
#include <string>

#include "chess/GameInfo.h"

// The tag lines of a game read with the tags `kept` (size bytes), which
// gave the header `asRead`: the Seven Tag Roster first, then the others in
// the order they were read, then the header's own tags that no kept tag
// stands for (PlyCount, ...). A kept tag whose header field has not changed
// since (info against asRead) is written as it was read; one whose field
// was edited is written from the header. SetUp and FEN are left out: the
// formatter writes them from the start position.
std::string FormatKeptPGNTitle(const GameInfo* info, const GameInfo* asRead, const char* kept, int32_t size);
