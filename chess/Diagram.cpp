/*
 * Draws a board as text rows, each square or border cell being one character looked up in the
 * chess-font map. MapChar replaces entries the font lacks, and every map character passes through
 * put, which adds the escapes RTF needs.
 */
#include "chess/Diagram.h"

#include "chess/ChessFontMap.h"
#include "chess/OutFormat.h"

namespace {

// The map's character at `index`, or at `fallback` (then index 0) when the
// map does not have it.
char MapChar(const char* map, int16_t index, int16_t fallback = -1) {
  if (MapAvailable(map, index)) return map[index];
  if (fallback >= 0 && MapAvailable(map, fallback)) return map[fallback];
  return map[0];
}

}  // namespace

void FormatDiagram(std::string* text, const Board* board, int32_t flags) {
  Boolean rtf = (flags & kFmtRTF) != 0;
  if (!rtf) UseMapping(PreferenceMapping());
  // RTF output uses the map already in force, so the caller must have set one.
  const char* map = gPrintFontMapping;
  const OutFormat& f = *gFmt;
  const char* rowEnd = flags & kFmtStyled ? f.paragraph : "\r";
  text->clear();
  if (flags & kFmtStyled) *text += f.paragraph, *text += f.diagTag;

  auto put = [&](char c) {
    if (rtf && (c == '\\' || c == '{' || c == '}')) *text += '\\';
    *text += c;
  };
  auto startRow = [&] {
    if (flags & kFmtPrintFonts) *text += f.tab1;
  };

  startRow();
  put(MapChar(map, kMapTopLeft));
  for (int file = 0; file < 8; ++file) put(MapChar(map, kMapTop));
  put(MapChar(map, kMapTopRight));
  *text += rowEnd;
  for (int rank = 7; rank >= 0; --rank) {
    startRow();
    put(MapChar(map, int16_t(kMapRanks + rank), kMapLeft));
    for (int file = 0; file < 8; ++file) {
      int16_t piece = board->square[Square(file, rank)];
      // Keeps a stray code from indexing outside the piece entries.
      if (piece < 0 || piece >= kPieceCodes) piece = kEmpty;
      // A white king on e1: file 4 plus rank 0 is even, so dark, and the index is 13 + 6 = 19.
      bool light = (file + rank) % 2 == 1;
      put(MapChar(map, int16_t(light ? piece : kMapDark + piece)));
    }
    put(MapChar(map, kMapRight));
    *text += rowEnd;
  }
  startRow();
  put(MapChar(map, kMapBottomLeft));
  for (int file = 0; file < 8; ++file) put(MapChar(map, int16_t(kMapFiles + file), kMapBottom));
  put(MapChar(map, kMapBottomRight));
  *text += rowEnd;
}
