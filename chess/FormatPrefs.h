// Settings of the preferences record that the game and header formatters
// read (byte offsets in the stored record). Shorts go through PrefsShort;
// texts through PrefsText, whose reader the application installs.
#pragma once

#include <cstddef>
#include <cstdint>

enum : int32_t {
  kPrefNotationFont = 8,
  kPrefNotationSize = 10,
  kPrefNoCurrentMark = 248,
  kPrefMoveNumberDot = 348,
  kPrefPaneOptions = 526,
  kPrefSmallerVariations = 532,
  kPrefPrintFontName = 688,     // length-prefixed, 32 bytes
  kPrefPrintFigFontName = 720,  // length-prefixed, 32 bytes
  kPrefFontMapping = 752,       // zero-terminated, 96 bytes
  kPrefSiteInEvent = 888,
  kPrefKeepEvent = 890,
  kPrefTwoDigitRounds = 892,
  kPrefEventMode = 902,
  kPrefOpeningOptions = 992,
  kPrefPrintOptions = 1040,
  kPrefPrintSize = 1046,
  kPrefPrintDiagramSize = 1048,
  kPrefPrintSmallerVariations = 1052,
};

constexpr int32_t kPrefFontNameBytes = 32;
constexpr int32_t kPrefFontMappingBytes = 96;

// Bits of kPrefOpeningOptions.
enum : int16_t {
  kEcoInTitles = 0x8,
  kOpeningInTitles = 0x10,
  kEcoInExport = 0x20,
  kEcoFromHeader = 0x40,
  kOpeningInExport = 0x80,
};

// Copies `size` bytes of the record from `offset` into `out`; the reader
// zero-fills what it does not have. Without a reader every byte reads as 0.
extern void (*gPrefsBytesHook)(int32_t offset, void* out, size_t size);
void PrefsBytes(int32_t offset, void* out, size_t size);

// The chess-font map of the preferences (zero-terminated, at most 95
// characters).
void PrefsFontMapping(char out[kPrefFontMappingBytes]);
// The font family named by a length-prefixed name of the record, 0 when
// there is none.
int16_t PrefsFont(int32_t offset);
