// The folders the start-up finds: those beside the application, which are
// never created (a missing one fails with the File Manager's code), and the
// user's, created when missing.
#pragma once

#include "toolbox/memory/MacTypes.h"

// gAppFolder from gAppSpec, then Tools (with Engines, Languages, Piece
// Sets, Web), Documentation, "s" and Sample Games beside it.
void FindApplicationFolders();
// The user folder (Application Support of the local domain, else of the
// user's), its Engines, Piece Sets and Web, the games folder (user folder,
// Desktop, Documents, else made on the Desktop) and Tablebases (user
// folder, else made in the games folder), and tablebaseDir. True when the
// games folder had to be made.
Boolean FindUserFolders();
