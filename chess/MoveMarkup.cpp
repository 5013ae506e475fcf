/*
 * Rewrites a finished move text character by character, as piece tags or as RTF. Both formatters
 * find piece letters by searching PieceNames, so the letter set must still be the one the text was
 * written with. Each keeps its own per-thread buffer, overwritten by its next call.
 */
#include "chess/MoveMarkup.h"

#include <cstdio>
#include <cstring>

#include "chess/ChessFontMap.h"
#include "chess/ChessPrefs.h"
#include "chess/FormatPrefs.h"
#include "chess/MoveInput.h"
#include "chess/MoveOutput.h"
#include "chess/OutFormat.h"

namespace {
// The longest RTF group AppendFontChar writes, with its NUL.
constexpr size_t kFontCharMax = 24;
constexpr int16_t kNoFigurinePreset = 6;
}  // namespace

void AppendFontChar(char* out, int16_t font, unsigned char c) {
  char group[kFontCharMax];
  std::snprintf(group, sizeof group, "{\\f%d \\'%2.2x}", font, c);
  std::strcat(out, group);
}

const char* FormatStyleMove(const char* move) {
  thread_local char text[3 * kMoveTextMax];
  char* p = text;
  // The four bytes held back fit one three-character tag and the final NUL; longer input is cut
  // off.
  for (const char* m = move; *m && p < text + sizeof text - 4; ++m) {
    if (std::strchr(PieceNames, *m)) {
      *p++ = '<', *p++ = *m, *p++ = '>';
    } else {
      *p++ = *m;
    }
  }
  *p = 0;
  return text;
}

const char* FormatRTFMove(const char* move, int16_t preset) {
  thread_local char text[kFontCharMax * kMoveTextMax];
  Boolean figurines = (PrefsShort(kPrefPrintOptions) & 0x4000) && preset != kNoFigurinePreset;
  const char* map = gPrintFontMapping ? gPrintFontMapping : gDefaultMapping;
  text[0] = 0;
  for (const char* m = move; *m && std::strlen(text) < sizeof text - kFontCharMax; ++m) {
    const char* letter = std::strchr(PieceNames, *m);
    // Map slots are the letter's offset plus one: with "PRNBQK", N at offset 2 takes slot 3.
    // Without an available slot the letter is written as it is.
    if (figurines && letter && MapAvailable(map, int16_t(letter - PieceNames + 1))) {
      AppendFontChar(text, gFmt->figFont, static_cast<unsigned char>(map[letter - PieceNames + 1]));
    } else if (*m == 'x' && MapAvailable(map, kMapCapture)) {
      AppendFontChar(text, gFmt->figFont, static_cast<unsigned char>(map[kMapCapture]));
    } else if (*m == '-') {
      std::strcat(text, "\\_");
    } else {
      char one[2] = {*m, 0};
      std::strcat(text, one);
    }
  }
  return text;
}
