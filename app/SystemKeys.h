// The application's system preference keys ("AllowKingCapture",
// "CloseFontsOnExit", "VyxReportUpToDate"): 16-bit numbers kept in a small
// text file of the user's Preferences folder, one "key value" a line.
#pragma once

#include <cstdint>

#include "toolbox/memory/MacTypes.h"

// out becomes the key's value, 0 when it is absent.
void ReadPrefsShortInt(const char* key, int16_t* out);
// Stores the value; with `synchronise` the file is written at once.
void WritePrefsShortInt(const char* key, int16_t value, Boolean synchronise);
// Writes what is stored but not yet written.
void SynchronisePrefsKeys();
