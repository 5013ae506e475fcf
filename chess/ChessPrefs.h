// The settings of the application's preferences record that the chess layer
// reads. The record belongs to the application; it installs the reader at
// start-up. Until then (and in tests) every setting reads as 0.
#pragma once

#include <cstdint>

// Byte offsets of the settings in the stored preferences record.
enum : int32_t {
  kPrefMoveStyle = 250,  // preset into gMoveStyle that new game objects take
  kPrefLetterSet = 252,  // piece-letter set that new game objects take
  kPrefBookWindow = 260,  // plies past the last opening-book hit that classification looks on
  kPrefTimeControlItem = 264,  // the chosen item of the time-control menu
  kPrefBracesOpenVariations = 386,  // '{' opens a variation in game text (parse modes 2 and 3)
};

// Returns the 16-bit setting at a byte offset of the preferences record.
extern int16_t (*gPrefsShortHook)(int32_t offset);

int16_t PrefsShort(int32_t offset);
