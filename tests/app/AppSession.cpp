/*
 * Sets up and drives one run of the application for a test, and finds pixels, titles and menu
 * positions on its screen. The constructor lays out the application folder and installs the host,
 * Start opens the resources and launches, RunSteps handles events until none wait, and Quit tears
 * the application down. The host, gApplication and gAppSpec are shared by the whole process, so
 * sessions must not overlap.
 */
#include "AppSession.h"

#include <filesystem>

#include "foundation/AppFolders.h"
#include "foundation/Failure.h"
#include "framework/CBartender.h"
#include "toolbox/appleevents/AppleEvents.h"
#include "toolbox/events/Events.h"
#include "toolbox/files/Resources.h"
#include "toolbox/menus/MenuDrawing.h"
#include "toolbox/menus/Menus.h"
#include "toolbox/hosts/Screen.h"
#include "toolbox/windows/Windows.h"

std::string BuildAppFolder() { return VYX_APP_FOLDER; }

AppSession::AppSession(TempHome& home, int16_t width, int16_t height, int16_t capacityWidth,
                       int16_t capacityHeight)
    : host(width, height, capacityWidth, capacityHeight), appFolder(home.root + "/app"), home_(home) {
  namespace fs = std::filesystem;
  // A folder already there is kept, so a second session on the same home sees what the first one
  // changed.
  if (!fs::exists(appFolder)) {
    fs::create_directories(appFolder);
    for (const char* item : {"Vyxboard.rsrc", "Tools", "Documentation", "s", "Sample Games"})
      fs::copy(BuildAppFolder() + "/" + item, appFolder + "/" + item, fs::copy_options::recursive);
  }
  SetHost(&host);
}

AppSession::~AppSession() {
  // The application quits while its resource file and host are still there; both go only
  // afterwards.
  if (app) Quit();
  if (resources_ > 0) CloseResFile(resources_);
  SetHost(nullptr);
}

void AppSession::Start(const std::vector<std::string>& files) {
  FSSpec spec;
  const std::string path = appFolder + "/Vyxboard.rsrc";
  ASSERT_EQ(FSPathMakeFSSpec(path.c_str(), &spec), noErr);
  resources_ = FSpOpenDataForkResFile(&spec, fsRdPerm);
  ASSERT_GT(resources_, 0);
  gAppSpec = spec;
  app = new CAppChess;
  gApplication = app;
  std::vector<const char*> args;
  for (const std::string& f : files) args.push_back(f.c_str());
  const int16_t failed = CaughtCode([&] {
    app->IApplication(10, 30000, 25000, 20000);
    FailOSErr(AEPostLaunchEvent(int(args.size()), args.data()));
    app->Preload();
    app->phase = 1;
  });
  ASSERT_EQ(failed, 0);
  RunSteps();
}

void AppSession::RunSteps() {
  constexpr int kMaxSteps = 400;
  EventRecord pending;
  int steps = 0;
  // One step runs even with nothing waiting. EventAvail looks without removing the event, so the
  // next step still gets it.
  do {
    const int16_t failed = CaughtCode([&] { app->Process1Event(); });
    EXPECT_EQ(failed, 0);
  } while ((host.InputPending() || EventAvail(everyEvent, &pending)) && ++steps < kMaxSteps);
  EXPECT_LT(steps, kMaxSteps) << "events keep coming";
}

bool AppSession::Quit() {
  bool quit = false;
  const int16_t failed = CaughtCode([&] {
    quit = app->Quit();
    app->phase = 2;
    app->Exit();
  });
  EXPECT_EQ(failed, 0);
  // Reached even when app->Quit returned false; the null app then keeps the destructor from
  // quitting again.
  app->Dispose();
  app = nullptr;
  ClearMenuBar();
  return quit;
}

const char kAnnotatedGameTitle[] =
    "4ku 4.0 - moonfish d7b5af5c, https://tcec-chess.com: TCEC Season 26 - 4k III (10) 2024";

uint32_t ScreenPixel(int16_t h, int16_t v) {
  const PixMap& screen = ScreenPixMap();
  // Rows are rowBytes apart, which can be more than the visible width; the mask drops the top
  // byte.
  return reinterpret_cast<const uint32_t*>(screen.baseAddr + int64_t(v) * screen.rowBytes)[h] & 0xFFFFFF;
}

std::vector<std::string> VisibleTitles() {
  std::vector<std::string> titles;
  for (WindowRef w = GetWindowList(); w; w = GetNextWindow(w)) {
    if (!IsWindowVisible(w)) continue;
    Str255 title;
    GetWTitle(w, title);
    titles.emplace_back(reinterpret_cast<char*>(title + 1), title[0]);
  }
  return titles;
}

std::string CopySample(const char* name, const std::string& folder) {
  const std::string path = folder + "/" + name;
  std::filesystem::create_directories(folder);
  std::filesystem::copy_file(BuildAppFolder() + "/Sample Games/" + name, path,
                             std::filesystem::copy_options::overwrite_existing);
  return path;
}

Point MenuTitlePoint(size_t menuIndex) {
  MenuPort port;
  const Rect r = TitleRect(menuIndex);
  return Point{int16_t((r.top + r.bottom) / 2), int16_t((r.left + r.right) / 2)};
}

Point MenuItemPoint(size_t menuIndex, int16_t menuID, int16_t item) {
  MenuPort port;
  // The menu is laid out hanging from the bar at its title's left edge, so menuIndex and menuID
  // must name the same menu.
  MenuLayout layout = LayOutMenu(gBartender->FindMacMenu(menuID), Point{kMenuBarHeight, TitleRect(menuIndex).left});
  // Items count from 1, the layout from 0.
  const Rect& r = layout.items[size_t(item - 1)];
  return Point{int16_t((r.top + r.bottom) / 2), int16_t((r.left + r.right) / 2)};
}
