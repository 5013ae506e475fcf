/*
 * Reads raw bytes, the font map and font names from the preferences record through an installed
 * hook.
 */
#include "chess/FormatPrefs.h"

#include <cstring>

#include "toolbox/text/Fonts.h"

void (*gPrefsBytesHook)(int32_t offset, void* out, size_t size) = nullptr;

void PrefsBytes(int32_t offset, void* out, size_t size) {
  std::memset(out, 0, size);
  if (gPrefsBytesHook) gPrefsBytesHook(offset, out, size);
}

void PrefsFontMapping(char out[kPrefFontMappingBytes]) {
  PrefsBytes(kPrefFontMapping, out, kPrefFontMappingBytes);
  // A stored map that fills the field would otherwise lack its end.
  out[kPrefFontMappingBytes - 1] = 0;
}

int16_t PrefsFont(int32_t offset) {
  unsigned char name[kPrefFontNameBytes];
  PrefsBytes(offset, name, sizeof name);
  // The first byte is the length, so 1 to 31 fit the field.
  if (name[0] == 0 || name[0] >= kPrefFontNameBytes) return 0;
  int16_t family = 0;
  GetFNum(name, &family);
  return family;
}
