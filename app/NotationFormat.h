// The game formatted for the notation pane.
#pragma once

#include <cstdint>

#include "toolbox/memory/MacTypes.h"

class CChessObj;

// The pane's formatter flags for the notation options of the preferences.
int32_t NotationFlags();
// The game formatted with the flags (the styled output buffer added): a new
// text handle and a new 'styl' scrap (null without runs).
void FormatNotation(CChessObj* game, int32_t flags, Handle* text, Handle* styles);
