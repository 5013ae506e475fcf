// Mac Roman characters as Unicode code points, for drawing text and for
// keyboard input, over the table of TextEncoding.
#pragma once

#include <cstdint>

// The code point drawn for a Mac Roman byte; 0 for the control characters
// that draw nothing.
uint32_t GlyphCodeForMacRoman(uint8_t c);
// The Mac Roman byte of a code point, or -1 when Mac Roman has none.
int MacRomanForCodePoint(uint32_t cp);
