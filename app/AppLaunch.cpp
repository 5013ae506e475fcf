/*
 * Finds the executable's folder, chooses and stores the host window's size, and runs the
 * application from opening its resource file to closing it. The resource file is opened before the
 * application object exists and outlives it.
 */
#include "app/AppLaunch.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "app/CAppChess.h"
#include "app/SystemKeys.h"
#include "foundation/AppFolders.h"
#include "foundation/Failure.h"
#include "toolbox/appleevents/AppleEvents.h"
#include "toolbox/files/Files.h"
#include "toolbox/files/Resources.h"

namespace {
constexpr int16_t kMinWidth = 640, kMinHeight = 480;
constexpr int16_t kWishWidth = 1280, kWishHeight = 800;
}  // namespace

std::string ExecutableFolder() {
  // The error code overload reports failure without throwing; the current directory then stands
  // in.
  std::error_code err;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", err);
  return err ? std::string(".") : self.parent_path().string();
}

// Most of the desktop leaves room for the desktop's own panels and the
// window's frame; a desktop smaller than the wish gets that part of it.
Point InitialScreenSize(Point desktop) {
  int16_t width = 0, height = 0;
  ReadPrefsShortInt("ScreenWidth", &width);
  ReadPrefsShortInt("ScreenHeight", &height);
  auto fit = [](int32_t wanted, int32_t room, int16_t least) {
    // Sorting the two limits keeps the clamp's lower bound at or below its upper one even on a
    // small desktop: least 480 and room 400 give 400 to 480.
    return int16_t(std::clamp<int32_t>(wanted, std::min<int32_t>(least, room), std::max<int32_t>(least, room)));
  };
  // A remembered size counts only when both sides are positive.
  if (width > 0 && height > 0) return Point{fit(height, desktop.v, kMinHeight), fit(width, desktop.h, kMinWidth)};
  // A desktop 1920 wide gives 1728; one 1366 wide gives 1280, since nine tenths would be only
  // 1229; one 1024 wide gives 1024.
  const int32_t mostWidth = std::max<int32_t>(desktop.h * 9 / 10, std::min<int32_t>(kWishWidth, desktop.h));
  const int32_t mostHeight = std::max<int32_t>(desktop.v * 9 / 10, std::min<int32_t>(kWishHeight, desktop.v));
  return Point{fit(mostHeight, desktop.v, kMinHeight), fit(mostWidth, desktop.h, kMinWidth)};
}

void RememberScreenSize(Point size) {
  WritePrefsShortInt("ScreenWidth", size.h, false);
  WritePrefsShortInt("ScreenHeight", size.v, true);
}

int RunApplication(const std::string& folder, int argc, const char* const* argv) {
  FSSpec spec;
  const std::string path = folder + "/Vyxboard.rsrc";
  if (FSPathMakeFSSpec(path.c_str(), &spec) != noErr) {
    std::fprintf(stderr, "vyxboard: %s is missing\n", path.c_str());
    return 1;
  }
  const int16_t resources = FSpOpenDataForkResFile(&spec, fsRdPerm);
  if (resources <= 0) {
    std::fprintf(stderr, "vyxboard: %s cannot be opened (%d)\n", path.c_str(), ResError());
    return 1;
  }
  gAppSpec = spec;
  auto* app = new CAppChess;
  // Must be a CAppChess, because the application hooks cast this global to it without a check.
  gApplication = app;
  TRY {
    app->IApplication(10, 30000, 25000, 20000);
    FailOSErr(AEPostLaunchEvent(argc, argv));
    AEQuitOnTermination(true);
    app->Run();
    app->Exit();
  }
  // A failure skips the rest of the block, including Exit, but the cleanup below still runs and
  // the status stays 0.
  CATCH(code) { FailureError(); }
  ENDTRY
  AEQuitOnTermination(false);
  // Disposed while the resource file is still open, so its teardown can still reach resources.
  app->Dispose();
  CloseResFile(resources);
  return 0;
}
