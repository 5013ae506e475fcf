// The application's file and folders, set once at start-up by the
// application. Each folder global is a folder reference {volume, the
// folder's own directory ID, empty name}; zeros mean not found.
#pragma once

#include "toolbox/files/Files.h"

extern FSSpec gAppSpec;  // the application's resource file
extern OSType gSignature;  // the application's creator code, for the files it creates
extern FSSpec gToolsFolder;
extern FSSpec gEnginesFolder;      // the program's own engines
extern FSSpec gEnginesUserFolder;  // the user's engines
extern FSSpec gSampleGamesFolder;
extern FSSpec gGamesFolder;
extern FSSpec gUserFolder;

// Copies the contents of the sample-games folder, sidecars included, into
// the games folder with the system's copy program, started by its path with
// an argument vector (no shell). Waits for it: noErr when the copy
// succeeded, the folders' error when a path cannot be made, ioErr when the
// copy failed.
OSErr CopySampleGames();
