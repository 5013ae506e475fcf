#include "foundation/AppFolders.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <string>

#include "foundation/FileUtils.h"

extern char** environ;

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
  const char* program = "/bin/cp";
  const char* argv[] = {program, "-R", "-p", "--", source.c_str(), to, nullptr};
  pid_t pid;
  int spawnErr = posix_spawn(&pid, program, nullptr, nullptr, const_cast<char**>(argv), environ);
  if (spawnErr) return ioErr;
  int status = 0;
  while (waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) return ioErr;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? OSErr(noErr) : OSErr(ioErr);
}
