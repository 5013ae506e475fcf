#include "foundation/AppFolders.h"


FSSpec gAppSpec;
Str255 gAppName;
int16_t gAppRefNum = 0;
OSType gSignature = 0x3F3F3F3F;  // four question marks: no creator yet
FSSpec gToolsFolder;
FSSpec gEnginesFolder;
FSSpec gEnginesUserFolder;
FSSpec gSampleGamesFolder;
FSSpec gGamesFolder;
FSSpec gUserFolder;
