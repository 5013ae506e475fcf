// Reading evaluation symbols, move marks, NAGs and results written behind a
// move or as a comment.
#pragma once

#include <cstdint>

#include "chess/GameInfo.h"

// PGN NAG numbers 0..21 to eval-code parts: entries 1..6 are move marks,
// 7..21 assessment codes.
extern const int16_t nageval[22];

// Reads, at text[*pos] with `length` characters available from there, an
// optional move mark ("!!", "!?", "!", "?!", "??", "?") and an optional
// symbol or result, or else '*' or NAGs ("$1 $14"). Returns the eval code
// (0 when none) and moves *pos past what it read, and the blanks behind.
EvalCode ParseEval(const char* text, int32_t length, int32_t* pos);
