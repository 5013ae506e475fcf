/*
 * Compares names with wildcard patterns byte by byte: two characters agree when they are identical
 * or have the same entry in ematch. StrMatch calls itself to try the rest of the pattern behind a
 * '*'. FoldCase reads a separate table, which is filled at start-up by way of Unicode and plays no
 * part in the matching.
 */
#include "chess/StrMatch.h"

#include "toolbox/text/TextEncoding.h"

namespace {

constexpr std::array<unsigned char, 256> MakeFoldTable() {
  std::array<unsigned char, 256> t{};
  for (int c = 0; c < 256; ++c) t[c] = ' ';
  for (int c = 0x21; c < 0x7F; ++c) t[c] = static_cast<unsigned char>(c >= 'a' && c <= 'z' ? c - 32 : c);
  // Makes "Caro-Kann" and "Caro Kann" match each other.
  t['-'] = t['_'] = ' ';
  auto set = [&t](int from, int to, char base) {
    for (int c = from; c <= to; ++c) t[c] = static_cast<unsigned char>(base);
  };
  set(0x80, 0x81, 'A'), set(0x87, 0x8C, 'A');
  set(0x82, 0x82, 'C'), set(0x8D, 0x8D, 'C');
  set(0x83, 0x83, 'E'), set(0x8E, 0x91, 'E');
  set(0x84, 0x84, 'N'), set(0x96, 0x96, 'N');
  set(0x85, 0x85, 'O'), set(0x97, 0x9B, 'O');
  set(0x86, 0x86, 'U'), set(0x9C, 0x9F, 'U');
  set(0x92, 0x95, 'I');
  for (int c : {0xAE, 0xBE, 0xCE, 0xDE}) t[c] = 'A';
  for (int c : {0xAF, 0xBF, 0xCF, 0xDF}) t[c] = 'O';
  t[0xE8] = 'Y';
  return t;
}

// Lower case of the Latin letters that Mac Roman can show.
char32_t LowerLatin(char32_t u) {
  if ((u >= 'A' && u <= 'Z') || (u >= 0xC0 && u <= 0xDE && u != 0xD7)) return u + 0x20;
  if (u == 0x152) return 0x153;  // OE ligature
  if (u == 0x178) return 0xFF;   // Y with diaeresis
  return u;
}

const std::array<unsigned char, 256> kLower = [] {
  std::array<unsigned char, 256> table{};
  for (int c = 0; c < 256; ++c) {
    uint8_t lower = uint8_t(c);
    // A character whose lower case has no Mac Roman code stays as it is.
    if (!UnicodeToMacRoman(LowerLatin(MacRomanToUnicode(uint8_t(c))), &lower)) lower = uint8_t(c);
    table[size_t(c)] = lower;
  }
  return table;
}();

}  // namespace

const std::array<unsigned char, 256> ematch = MakeFoldTable();

unsigned char FoldCase(unsigned char c) { return kLower[c]; }

Boolean StrMatch(const char* name, const char* pattern, int16_t length) {
  const auto* n = reinterpret_cast<const unsigned char*>(name);
  const auto* p = reinterpret_cast<const unsigned char*>(pattern);
  int16_t i = 0;
  while (i < length && *p && (n[i] == *p || ematch[n[i]] == ematch[*p])) ++i, ++p;
  if (*p == 0) return 1;
  if (*p == '#' && p[1] == 0) return i == length;
  if (*p != '*') return 0;
  // Tries each remaining start in turn. "K*v" on "Karpov" succeeds after skipping "arpo"; "Kas*"
  // on "Kas" fails because no character is left for the '*'.
  for (int16_t skip = 0; skip < length - i; ++skip)
    if (StrMatch(name + i + skip, reinterpret_cast<const char*>(p + 1), int16_t(length - i - skip))) return 1;
  return 0;
}
