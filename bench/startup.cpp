// Start-up of the program on the headless host: from opening its resource
// file to its first drawn frame, then quitting, with a user whose games
// folder holds 20 databases (cut from the corpus's engine games). The
// first start (which makes the user's folders) is not timed. Prints the
// median and fastest start and a fingerprint: the windows and menus shown.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "BenchCorpus.h"
#include "app/CAppChess.h"
#include "foundation/AppFolders.h"
#include "foundation/Failure.h"
#include "framework/CBartender.h"
#include "toolbox/appleevents/AppleEvents.h"
#include "toolbox/events/Events.h"
#include "toolbox/files/DirectoryRegistry.h"
#include "toolbox/files/Files.h"
#include "toolbox/files/Resources.h"
#include "toolbox/hosts/HeadlessHost.h"
#include "toolbox/menus/Menus.h"
#include "toolbox/windows/Windows.h"

namespace fs = std::filesystem;

namespace {

constexpr int kDatabases = 20, kGamesEach = 50, kRuns = 15;

// A user of the benchmark's own, with the databases in its games folder.
std::string MakeUser() {
  const fs::path home = fs::temp_directory_path() / "vyx-bench" / "startup-home";
  fs::remove_all(home);
  const fs::path games = home / "Desktop" / "Vyxboard Games";
  fs::create_directories(games);
  std::ifstream in(BenchCorpusFile("engine-games.pgn"));
  std::stringstream text;
  text << in.rdbuf();
  const std::string all = text.str();
  size_t at = 0;
  for (int db = 0; db < kDatabases; ++db) {
    std::ofstream out(games / ("Engine Games " + std::to_string(db + 1) + ".pgn"));
    for (int g = 0; g < kGamesEach && at != std::string::npos; ++g) {
      const size_t next = all.find("\n[Event ", at + 1);
      out << all.substr(at, next == std::string::npos ? std::string::npos : next + 1 - at);
      at = next == std::string::npos ? 0 : next + 1;
    }
  }
  setenv("HOME", home.c_str(), 1);
  setenv("XDG_DATA_HOME", (home / ".local/share").c_str(), 1);
  setenv("XDG_CONFIG_HOME", (home / ".config").c_str(), 1);
  unsetenv("XDG_DESKTOP_DIR");
  unsetenv("XDG_DOCUMENTS_DIR");
  TBSetDirectoryRegistry("");
  return home.string();
}

struct Start {
  double ms;
  int windows;
  int menus;
};

// One start to the first frame and the quit after it.
Start StartAndQuit() {
  HeadlessHost host(1280, 800);
  SetHost(&host);
  const auto begin = std::chrono::steady_clock::now();
  FSSpec spec;
  FSPathMakeFSSpec((std::string(VYX_APP_FOLDER) + "/Vyxboard.rsrc").c_str(), &spec);
  const int16_t resources = FSpOpenDataForkResFile(&spec, fsRdPerm);
  gAppSpec = spec;
  auto* app = new CAppChess;
  gApplication = app;
  Start result{0, 0, 0};
  TRY {
    app->IApplication(10, 30000, 25000, 20000);
    FailOSErr(AEPostLaunchEvent(0, nullptr));
    app->Preload();
    app->phase = 1;
    EventRecord pending;
    do app->Process1Event();
    while (host.Frames() == 0 || EventAvail(everyEvent, &pending));
    result.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
    for (WindowRef w = GetWindowList(); w; w = GetNextWindow(w)) result.windows += IsWindowVisible(w);
    result.menus = gBartender->numMenus;
    app->Quit();
    app->phase = 2;
    app->Exit();
  }
  CATCH(code) {
    std::fprintf(stderr, "start-up failed with %d\n", code);
    std::exit(1);
  }
  ENDTRY
  app->Dispose();
  ClearMenuBar();
  CloseResFile(resources);
  SetHost(nullptr);
  return result;
}

}  // namespace

int main() {
  const std::string home = MakeUser();
  StartAndQuit();  // the first start makes the user's folders
  std::vector<double> times;
  Start last{};
  for (int i = 0; i < kRuns; ++i) {
    last = StartAndQuit();
    times.push_back(last.ms);
  }
  std::sort(times.begin(), times.end());
  std::printf("start-up to the first frame and quit, %d databases in the games folder, %d runs\n", kDatabases, kRuns);
  std::printf("median %.1f ms, fastest %.1f ms (aim: under 300 ms)\n", times[times.size() / 2], times.front());
  std::printf("fingerprint: %d windows, %d menus\n", last.windows, last.menus);
  fs::remove_all(home);
  return 0;
}
