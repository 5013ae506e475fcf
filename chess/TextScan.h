// Small readers shared by the game text parsers. Every access is bounded by
// the text's length: a position at or past the end reads as 0.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

// A table that tells the characters of a set, for scanning loops.
struct CharSet {
  std::array<bool, 256> member{};
  constexpr explicit CharSet(std::string_view chars) {
    for (char c : chars) member[uint8_t(c)] = true;
  }
  constexpr bool operator()(char c) const { return member[uint8_t(c)]; }
};

inline bool IsBlankChar(char c) { return c == ' ' || c == '\t'; }
inline bool IsWhiteChar(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
inline bool IsDigitChar(char c) { return c >= '0' && c <= '9'; }
inline bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The character at i, 0 outside the text.
inline char CharAt(const char* text, int32_t length, int32_t i) { return i >= 0 && i < length ? text[i] : 0; }

inline int32_t SkipBlanks(const char* text, int32_t length, int32_t i) {
  while (i < length && IsBlankChar(text[i])) ++i;
  return i;
}
inline int32_t SkipWhite(const char* text, int32_t length, int32_t i) {
  while (i < length && IsWhiteChar(text[i])) ++i;
  return i;
}
// The position of the next CR or LF at or after i (length when none).
inline int32_t LineEnd(const char* text, int32_t length, int32_t i) {
  while (i < length && text[i] != '\r' && text[i] != '\n') ++i;
  return i;
}
// Behind one line end (CR, LF or CR LF) at i; i when none stands there.
inline int32_t BehindLineEnd(const char* text, int32_t length, int32_t i) {
  if (CharAt(text, length, i) == '\r') ++i;
  if (CharAt(text, length, i) == '\n') ++i;
  return i;
}

// The decimal number of at most `maxDigits` digits at i (0 when none),
// moving i behind the digits read.
inline int32_t ReadNumber(const char* text, int32_t length, int32_t* i, int maxDigits = 9) {
  int32_t n = 0;
  for (int d = 0; d < maxDigits && IsDigitChar(CharAt(text, length, *i)); ++d, ++*i) n = n * 10 + (text[*i] - '0');
  return n;
}
