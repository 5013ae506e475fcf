#include "foundation/AppFolders.h"

#include <string>

#include "foundation/FileUtils.h"
#include "toolbox/processes/Process.h"

FSSpec gAppSpec;
OSType gSignature = 0x3F3F3F3F;  // four question marks: no creator yet
FSSpec gToolsFolder;
FSSpec gEnginesFolder;
FSSpec gEnginesUserFolder;
FSSpec gSampleGamesFolder;
FSSpec gGamesFolder;
FSSpec gUserFolder;

OSErr CopySampleGames() {
  char from[1024], to[1024];
  OSErr err = GetPosixPath(&gSampleGamesFolder, from, sizeof from);
  if (!err) err = GetPosixPath(&gGamesFolder, to, sizeof to);
  if (err) return err;
  // "folder/." copies what the folder holds, hidden sidecars included.
  std::string source = std::string(from) + ".";
  return RunProgram("/bin/cp", {"-R", "-p", "--", source, to}) == 0 ? OSErr(noErr) : OSErr(ioErr);
}
