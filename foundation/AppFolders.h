// The application's file and folders, set once at start-up by the
// application. Each folder global is a folder reference {volume, the
// folder's own directory ID, empty name}; zeros mean not found.
#pragma once

#include "toolbox/files/Files.h"

extern FSSpec gAppSpec;  // the application's resource file
extern Str255 gAppName;
extern int16_t gAppRefNum;  // the resource file searched first for the program's resources
extern OSType gSignature;  // the application's creator code, for the files it creates
extern FSSpec gToolsFolder;
extern FSSpec gEnginesFolder;      // the program's own engines
extern FSSpec gEnginesUserFolder;  // the user's engines
extern FSSpec gSampleGamesFolder;
extern FSSpec gGamesFolder;
extern FSSpec gUserFolder;
