/*
 * Rewrites piece letters in styled text one byte for one byte, so the length and the run offsets
 * stay valid. Both conversions walk the style runs through ForEachRun and look letters up by their
 * place in a six-letter set; the caller's set must hold six letters in the order PRNBQK.
 */
#include "app/Figurines.h"

#include <algorithm>
#include <cstring>

#include "toolbox/memory/Endian.h"
#include "toolbox/text/Fonts.h"

namespace {

constexpr int32_t kRunBytes = 20;
constexpr int32_t kFontAt = 8, kFaceAt = 10;
constexpr char kFigurineLetters[] = "PRNBQK";
constexpr int kPieceLetters = 6;

int32_t RunCount(const uint8_t* styles, int32_t size) {
  // The stored count is capped by the runs that fit: 45 bytes have room for 2, whatever the count
  // says.
  return styles && size >= 2 ? std::min<int32_t>(GetBE16(styles), (size - 2) / kRunBytes) : 0;
}

// Calls visit(run, start, end) for each run of the scrap within the text.
template <typename Visit>
void ForEachRun(const uint8_t* styles, int32_t size, int32_t length, Visit visit) {
  const int32_t count = RunCount(styles, size);
  for (int32_t k = 0; k < count; ++k) {
    const uint8_t* run = styles + 2 + k * kRunBytes;
    const int32_t start = std::clamp<int32_t>(int32_t(GetBE32(run)), 0, length);
    // A run ends where the next begins, and the last one ends with the text. Clamping to start
    // makes a run empty when the next offset lies before it.
    const int32_t end = k + 1 < count ? std::clamp<int32_t>(int32_t(GetBE32(run + kRunBytes)), start, length) : length;
    visit(k, start, end);
  }
}

int PieceIndex(const char* letters, char c) {
  for (int i = 0; i < kPieceLetters; ++i)
    if (letters[i] == c) return i;
  return -1;
}

}  // namespace

void FigurinesToParserBytes(char* text, int32_t length, const uint8_t* styles, int32_t stylesSize,
                            const char* letters) {
  ForEachRun(styles, stylesSize, length, [&](int32_t k, int32_t start, int32_t end) {
    const uint8_t* run = styles + 2 + k * kRunBytes;
    const char* set = GetBE16(run + kFontAt) == kFigurineFont ? kFigurineLetters
                      : (run[kFaceAt] & kUnderlineFace)        ? letters
                                                               : nullptr;
    if (!set) return;
    // In the figurine font N has index 2 and becomes 0xFA.
    for (int32_t at = start; at < end; ++at)
      if (int i = PieceIndex(set, text[at]); i >= 0) text[at] = char(kFirstFigurineByte + i);
  });
}

void FigurinesToLetters(char* text, int32_t length, uint8_t* styles, int32_t stylesSize, const char* letters) {
  ForEachRun(styles, stylesSize, length, [&](int32_t k, int32_t start, int32_t end) {
    uint8_t* run = styles + 2 + k * kRunBytes;
    if (GetBE16(run + kFontAt) != kFigurineFont) return;
    // The underline replaces the font as the sign of a piece, and FigurinesToParserBytes
    // recognises it on the way back.
    PutBE16(run + kFontAt, applFont);
    run[kFaceAt] |= kUnderlineFace;
    for (int32_t at = start; at < end; ++at)
      if (int i = PieceIndex(kFigurineLetters, text[at]); i >= 0) text[at] = letters[i];
  });
}
