// The application's folders that the board reads.
#pragma once

#include "foundation/AppFolders.h"

extern FSSpec gPiecesFolder;      // "Piece Sets" in Tools
extern FSSpec gPiecesUserFolder;  // "Piece Sets" in the user folder
