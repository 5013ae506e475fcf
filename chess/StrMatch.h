// Wildcard name matching, case-blind over Mac Roman.
#pragma once

#include <cstdint>

#include "toolbox/MacTypes.h"

// The lower-case twin of a Mac Roman character (itself when it has none).
unsigned char FoldCase(unsigned char c);

// True when the first `length` characters of `name` match `pattern`, compared
// through FoldCase: a pattern matches any name that begins with it, '*'
// matches any run of characters (at least the rest of the pattern must
// follow), and a final '#' demands that the name end there.
Boolean StrMatch(const char* name, const char* pattern, int16_t length);
