// Length-prefixed texts for the layer's dialogs: literals whose length is
// counted by the compiler, and texts built from pieces.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "toolbox/memory/MacTypes.h"

// A length-prefixed copy of a string literal: PascalLiteral kSave("Save").
template <size_t N>
struct PascalLiteral {
  static_assert(N <= 256, "a length-prefixed text holds at most 255 characters");
  unsigned char bytes[N] = {};
  constexpr PascalLiteral(const char (&text)[N]) {
    bytes[0] = uint8_t(N - 1);
    for (size_t i = 0; i + 1 < N; ++i) bytes[i + 1] = uint8_t(text[i]);
  }
  operator const unsigned char*() const { return bytes; }
};

// Appends length bytes of text to `to`, cut at 255 characters.
inline void AppendText(Str255 to, const void* text, size_t length) {
  size_t n = std::min<size_t>(length, size_t(255 - to[0]));
  std::memcpy(to + 1 + to[0], text, n);
  to[0] = uint8_t(to[0] + n);
}
inline void AppendText(Str255 to, const char* text) { AppendText(to, text, std::strlen(text)); }
inline void AppendText(Str255 to, ConstStr255Param text) { AppendText(to, text + 1, text[0]); }
