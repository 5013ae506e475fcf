#include "chess/StrMatch.h"

#include <array>

#include "toolbox/TextEncoding.h"

namespace {

// Lower case of the Latin letters that Mac Roman can show.
char32_t LowerLatin(char32_t u) {
  if ((u >= 'A' && u <= 'Z') || (u >= 0xC0 && u <= 0xDE && u != 0xD7)) return u + 0x20;
  if (u == 0x152) return 0x153;  // OE ligature
  if (u == 0x178) return 0xFF;   // Y with diaeresis
  return u;
}

const std::array<unsigned char, 256> kFold = [] {
  std::array<unsigned char, 256> table{};
  for (int c = 0; c < 256; ++c) {
    uint8_t lower = uint8_t(c);
    if (!UnicodeToMacRoman(LowerLatin(MacRomanToUnicode(uint8_t(c))), &lower)) lower = uint8_t(c);
    table[size_t(c)] = lower;
  }
  return table;
}();

}  // namespace

unsigned char FoldCase(unsigned char c) { return kFold[c]; }

Boolean StrMatch(const char* name, const char* pattern, int16_t length) {
  int16_t i = 0;
  for (; i < length && *pattern && FoldCase(uint8_t(name[i])) == FoldCase(uint8_t(*pattern)); ++i)
    ++pattern;
  if (*pattern == 0) return 1;
  if (*pattern == '#' && pattern[1] == 0) return i == length;
  if (*pattern != '*') return 0;
  for (int16_t skip = 0; skip < length - i; ++skip)
    if (StrMatch(name + i + skip, pattern + 1, int16_t(length - i - skip))) return 1;
  return 0;
}
