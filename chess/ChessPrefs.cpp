/*
 * Reads 16-bit preferences through an installable hook, or 0 without one.
 */
#include "chess/ChessPrefs.h"

int16_t (*gPrefsShortHook)(int32_t offset) = nullptr;

int16_t PrefsShort(int32_t offset) { return gPrefsShortHook ? gPrefsShortHook(offset) : 0; }
