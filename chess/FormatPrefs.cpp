#include "chess/FormatPrefs.h"

#include <cstring>

void (*gPrefsBytesHook)(int32_t offset, void* out, size_t size) = nullptr;

void PrefsBytes(int32_t offset, void* out, size_t size) {
  std::memset(out, 0, size);
  if (gPrefsBytesHook) gPrefsBytesHook(offset, out, size);
}

void PrefsFontMapping(char out[kPrefFontMappingBytes]) {
  PrefsBytes(kPrefFontMapping, out, kPrefFontMappingBytes);
  out[kPrefFontMappingBytes - 1] = 0;
}
