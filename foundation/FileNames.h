// File-name suffixes. The suffix code of a name is its suffix (a dot and
// one to four characters at its end), upper-cased, right-aligned in a
// four-character code that starts as four blanks: ".pgn" gives '.PGN', ".db"
// ' .DB', ".html" 'HTML'. 0 means no suffix.
#pragma once

#include "toolbox/memory/MacTypes.h"

OSType FileSuffix(ConstStr255Param name);
// Replaces the suffix (from the last dot, when at most four characters
// follow it) by `suffix` (dot included), or appends it; true when the name
// changed. The stem is shortened when the result would pass 255 characters.
Boolean SetSuffix(unsigned char* name, const char* suffix);
// Splits at the last dot among the name's last eight characters: stem and
// suffix (dot included) as zero-terminated strings of up to 255 characters;
// without such a dot the suffix is empty.
void SplitName(ConstStr255Param name, char* stem, char* suffix);
// Renames oldStem + suffix to newStem + suffix in the folder.
OSErr RenameStem(int16_t volume, int32_t dirID, const char* oldStem, const char* suffix, const char* newStem);
