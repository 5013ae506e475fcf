// The chess fonts' character maps, read once from the Tools folder's
// mapping file (message 30009), or from the application's 'TEXT' 200 when
// that file does not open: lines in pairs, a font's name and then its map.
// Installed behind the chess layer's SetFontMapping, they are read on first
// use.
#pragma once

#include "toolbox/memory/MacTypes.h"

// The table put behind SetFontMapping, to be read on first use.
void InstallFontMappings();
// Reads the table unless it is loaded.
void LoadFontMappings();
// True when the table has a map for the font.
bool HasFontMapping(ConstStr255Param fontName);
// The table forgotten and taken from behind SetFontMapping.
void ForgetFontMappings();
