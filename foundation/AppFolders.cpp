#include "foundation/AppFolders.h"


FSSpec gAppSpec;
OSType gSignature = 0x3F3F3F3F;  // four question marks: no creator yet
FSSpec gToolsFolder;
FSSpec gEnginesFolder;
FSSpec gEnginesUserFolder;
FSSpec gSampleGamesFolder;
FSSpec gGamesFolder;
FSSpec gUserFolder;
