// Texts of 5-bit codes, as the own game format stores names and comments:
//
//   0-25  'a'-'z'       27  '.'    29  end of text
//   26    blank         28  ','    30  then 5 bits k: 'A' + k
//                                  31  then 8 bits: that byte (Mac Roman)
//
// So "Tal, M." is 30 19 | 0 | 11 | 28 | 26 | 30 12 | 27 | 29.
#pragma once

#include <cstddef>
#include <cstdint>

#include "database/formats/BitStream.h"

constexpr uint32_t kTextEnd = 29;

// Codes the bytes of text as they stand (no end code).
void PutFiveBitChars(BitWriter& out, const char* text, size_t length);

// A zero-terminated text with limit L: at most L characters, then the end
// code when the text is shorter than L.
void PutFiveBitText(BitWriter& out, const char* text, size_t limit);

// Reads at most `limit` codes into out (room for limit + 1 bytes), stopping
// after an end code, and zero-terminates what it read. An end code also
// drops the blanks in front of it. Returns the number of bytes kept.
size_t GetFiveBitText(BitReader& in, char* out, size_t limit);
