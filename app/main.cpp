// vyxboard: the chess database and toolkit on the SDL host. Files named on
// the command line open as documents.
//
//   vyxboard [--quit-after-ticks N] [FILE...]
//
// --quit-after-ticks N quits after N ticks (for tests and benchmarks).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/AppLaunch.h"
#include "toolbox/hosts/SdlHost.h"

int main(int argc, char** argv) {
  std::vector<const char*> files;
  for (int i = 1; i < argc; ++i) files.push_back(argv[i]);
  std::string error;
  std::unique_ptr<SdlHost> sdl = SdlHost::Open(InitialScreenSize, "Vyxboard", &error);
  if (!sdl) {
    std::fprintf(stderr, "vyxboard: %s\n", error.c_str());
    return 1;
  }
  SetHost(sdl.get());
  const int status = RunApplication(ExecutableFolder(), int(files.size()), files.data());
  RememberScreenSize(sdl->ScreenSize());
  SetHost(nullptr);
  return status;
}
