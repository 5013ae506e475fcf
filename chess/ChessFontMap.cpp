/*
 * Chooses the string that says which font character draws which man, falling back to a built-in
 * one when a candidate is too short. UseMapping keeps the choice in gPrintFontMapping, and
 * MapAvailable tells a reader which entries may be used.
 */
#include "chess/ChessFontMap.h"

#include <cstring>

#include "chess/FormatPrefs.h"
#include "toolbox/text/Fonts.h"

const char gDefaultMapping[] =
    "\xDC\xDE\xEA\xE2\xE6\xEE\xF2\xE0\xEC\xE4\xE8\xF0\xF4\xDD\xDF\xEB\xE3\xE7\xEF\xF3\xE1\xED\xE5\xE9\xF1\xF5"
    "\x40\x97\x9B\x9C\x93\x40\x40\x40\x40\xCE\xDA\xAB\xB1\xB3\x40\xB0\xB2\xAD\xAC\x40\xAF\xAE\xC4\xC3\x40\xB5";
// 52 entries and the zero: there are none for rank numbers and file letters, so indexes from 52 up
// are unavailable here.
static_assert(sizeof(gDefaultMapping) == 53);

const char* gPrintFontMapping = nullptr;
Boolean (*gFontMappingHook)(char* map, const unsigned char* fontName) = nullptr;

namespace {
// The program's chess fonts draw White's men with "PRNBQK" and Black's with
// "prnbqk" on either square colour; they have no borders.
const char kVyxChessMapping[] = " PRNBQKprnbqk PRNBQKprnbqk@";
}  // namespace

Boolean MapAvailable(const char* map, int16_t index) {
  if (!map || index < 0) return 0;
  size_t length = std::strlen(map);
  return size_t(index) < length && (length <= size_t(kMapMarker) || map[index] != map[kMapMarker]);
}

const char* PreferenceMapping() {
  static char mapping[kPrefFontMappingBytes];
  PrefsFontMapping(mapping);
  return std::strlen(mapping) < kMapMinLength ? gDefaultMapping : mapping;
}

// Keeps the pointer, not a copy, so map must outlive its use.
void UseMapping(const char* map) {
  gPrintFontMapping = map && std::strlen(map) >= kMapMinLength ? map : gDefaultMapping;
}

void SetFontMapping(char* map, const unsigned char* fontName) {
  if (gFontMappingHook && gFontMappingHook(map, fontName)) return;
  int16_t family = 0;
  GetFNum(fontName, &family);
  if (family == kChessFontID || family == kFigurineFontID) std::strcpy(map, kVyxChessMapping);
}
