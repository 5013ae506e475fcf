#include "app/EngineFolders.h"

#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "foundation/AppFolders.h"
#include "foundation/FileNames.h"
#include "foundation/FileUtils.h"
#include "toolbox/processes/Process.h"

namespace {

constexpr OSType kApplicationType = FourCC("APPL");
const char* const kSystemEngines[] = {"/usr/games/stockfish", "/usr/bin/stockfish"};

std::string SystemEngine() {
  std::string found = FindProgram("stockfish");
  if (!found.empty()) return found;
  for (const char* path : kSystemEngines)
    if (access(path, X_OK) == 0) return path;
  return {};
}

}  // namespace

Boolean IsEngine(const FSSpec* item, const CInfoPBRec& info) {
  if (info.ioFlAttrib & kioFlAttribDirMask) return FileSuffix(item->name) == '.APP';
  if (info.ioFlFndrInfo.fdType == kApplicationType) return true;
  char path[1024];
  return GetPosixPath(item, path, sizeof path) == noErr && access(path, X_OK) == 0;
}

void LinkSystemEngine() {
  const std::string engine = SystemEngine();
  static const unsigned char kName[] = "\x09stockfish";
  char link[1024];
  if (engine.empty() || GetPosixPath(FSpec(kName, gEnginesUserFolder.vRefNum, gEnginesUserFolder.parID), link,
                                     sizeof link))
    return;
  // An entry of that name, even a broken link, is the user's: it stays.
  struct stat st;
  if (lstat(link, &st) == 0) return;
  // A link that cannot be made leaves the built-in engine as the default.
  if (symlink(engine.c_str(), link) != 0) return;
}
