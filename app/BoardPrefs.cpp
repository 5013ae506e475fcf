/*
 * Reads board settings from the preferences record at fixed byte offsets, and halves glide times
 * while QuickGlides objects live.
 */
#include "app/BoardPrefs.h"

#include <algorithm>
#include <cstring>

#include "app/Prefs.h"

RGBColor PrefColor(int32_t offset) { return gPrefsPtr ? RecordColor(gPrefsPtr, offset) : RGBColor{0, 0, 0}; }

int16_t GlideTicks(int16_t squares) {
  // Entries are two bytes apart: 3 squares read offset 514, and lengths above 7 use the last
  // entry.
  return GetPref(kPrefGlideTicks + 2 * std::clamp<int16_t>(squares, 0, kGlideTickEntries - 1));
}

namespace {
// A count rather than a flag, so nested objects halve only once and the effect lasts until the
// last one ends.
int gQuickGlides = 0;
}  // namespace

int16_t GlidePercent() {
  const int16_t percent = GetPref(kPrefGlidePercent);
  return gQuickGlides > 0 ? int16_t(percent / 2) : percent;
}

QuickGlides::QuickGlides() { ++gQuickGlides; }
QuickGlides::~QuickGlides() { --gQuickGlides; }

void PrefPieceSet(Str255 name) {
  name[0] = 0;
  if (!gPrefsPtr) return;
  // Caps the stored length to leave room for the length byte.
  const uint8_t length = std::min<uint8_t>(gPrefsPtr[kPrefPieceSet], kPrefFontNameBytes - 1);
  std::memcpy(name + 1, gPrefsPtr + kPrefPieceSet + 1, length);
  name[0] = length;
}

uint8_t PrefPieceCharacter(int16_t piece) { return gPrefsPtr ? gPrefsPtr[kPrefPieceCharMap + piece] : 0; }
