// Chess-font character maps: which character of a diagram font draws which
// man on which square colour, the borders, and the capture, draw and
// assessment signs. A map is a zero-terminated string indexed as below; an
// entry is "available" when it lies inside the string and differs from the
// marker at index 26.
//
//   0..12   piece code 0..12 on a light square (0: empty)
//   13..25  piece code 0..12 on a dark square
//   26      marker for a character the font does not have
//   27..30  top, left, right, bottom border
//   31..34  corners top-left, top-right, bottom-left, bottom-right
//   35      capture sign;  36 draw sign;  37..51 assessment codes 5..19
//   52..59  left border with the rank numbers 1..8
//   60..67  bottom border with the file letters a..h
#pragma once

#include <cstdint>

#include "toolbox/memory/MacTypes.h"

enum : int16_t {
  kMapDark = 13,
  kMapMarker = 26,
  kMapTop = 27, kMapLeft = 28, kMapRight = 29, kMapBottom = 30,
  kMapTopLeft = 31, kMapTopRight = 32, kMapBottomLeft = 33, kMapBottomRight = 34,
  kMapCapture = 35, kMapDraw = 36, kMapAssessment = 32,  // assessment code s at 32 + s
  kMapRanks = 52, kMapFiles = 60,
  kMapMinLength = 26,
};

extern const char gDefaultMapping[];
// The map in force for figurines and diagrams, or null.
extern const char* gPrintFontMapping;

Boolean MapAvailable(const char* map, int16_t index);
// The map of the preferences, or gDefaultMapping when that is shorter than
// 26 characters; the result stays valid until the next call.
const char* PreferenceMapping();
// Makes `map` the map in force, or gDefaultMapping when it is too short.
void UseMapping(const char* map);

// Copies the map registered for a font name (at most 95 characters) into
// `map`; leaves it unchanged when the font has none. The program's own chess
// fonts are registered; the application may install further maps.
void SetFontMapping(char* map, const unsigned char* fontName);
extern Boolean (*gFontMappingHook)(char* map, const unsigned char* fontName);
