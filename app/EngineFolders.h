// The engines of the Engines folders: which items are engines, and the
// link to the system's engine that a first run puts into the user's
// Engines folder.
#pragma once

#include "toolbox/files/Files.h"

// An application, an ".app" folder or a file the user may run.
Boolean IsEngine(const FSSpec* item, const CInfoPBRec& info);
// Debian's stockfish, when installed and not there yet, as a link named
// "stockfish" in the user's Engines folder.
void LinkSystemEngine();
