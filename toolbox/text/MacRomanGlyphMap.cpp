#include "toolbox/text/MacRomanGlyphMap.h"

#include "toolbox/text/TextEncoding.h"

uint32_t GlyphCodeForMacRoman(uint8_t c) {
  if (c >= 0x80) return MacRomanToUnicode(c);
  switch (c) {
    case 0x11: return 0x2318;  // command key
    case 0x12: return 0x2713;  // check mark
    case 0x13: return 0x25C6;  // diamond
    case 0x14: return 0xF8FF;  // logo
    default: return c >= 0x20 && c < 0x7F ? c : 0;
  }
}

int MacRomanForCodePoint(uint32_t cp) {
  uint8_t mac;
  // Only the character's own code, not the older aliases the converter takes.
  if (!UnicodeToMacRoman(cp, &mac) || MacRomanToUnicode(mac) != cp) return -1;
  return mac;
}
