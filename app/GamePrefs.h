// The settings of the preferences record that the game document, its
// window and its panes read.
#pragma once

#include "app/PrefsRecord.h"

enum : int32_t {
  kPrefCapturedPane = 266,       // 0 none, 1 all captured pieces, 2 the difference
  kPrefTreeShown = 270,
  kPrefTreeRows = 276,
  kPrefBoardFlipped = 278,
  kPrefAskToSave = 338,          // ask to save changed games
  kPrefHideInBackground = 340,   // game windows hide while the program is in the background
  kPrefMarkDirtyTitles = 342,
  kPrefOwnNameAtBottom = 346,
  kPrefSaveAsPGN = 350,          // single games are saved and copied as PGN
  kPrefBeepOnClaims = 352,
  kPrefTypedMoves = 356,         // Space and Tab complete moves typed in the notation
  kPrefAutoForwardTicks = 358,
  kPrefShowTooltips = 362,
  kPrefOwnName = 400,            // zero-terminated, at most 32 bytes
  kPrefEcoOptions = 992,
  kPrefPrintColumns = 1044,      // printed columns per page, less one
  kPrefStyledPrint = 1050,       // justified print layout
};
constexpr int32_t kOwnNameBytes = 32;
