// Wildcard name match of the databases, used by the game model on player
// names and opening names.
#pragma once

#include <array>
#include <cstdint>

#include "toolbox/memory/MacTypes.h"

// The fold table: every byte maps to the character it is compared as
// (letters to their base capitals, separators and unknown marks to blank).
extern const std::array<unsigned char, 256> ematch;

// The lower-case twin of a Mac Roman character (itself when it has none).
unsigned char FoldCase(unsigned char c);

// True when the first `length` characters of `name` match the zero-terminated
// pattern. A pattern matches every name that begins with it; '*' matches any
// run of characters (at least one of those left); a final '#' demands that
// the name ends there.
Boolean StrMatch(const char* name, const char* pattern, int16_t length);
