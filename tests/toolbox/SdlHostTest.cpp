// The SDL host with SDL's off-screen driver, and under a virtual X server
// (when xvfb-run is installed): what the window shows equals the screen.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "TestSupport.h"
#include "XWindowGrab.h"
#include "toolbox/Cursors.h"
#include "toolbox/Events.h"
#include "toolbox/Fonts.h"
#include "toolbox/QuickDraw.h"
#include "toolbox/Screen.h"
#include "toolbox/SdlHost.h"

namespace {

// Colour bands, a circle and a line of text on the screen.
void DrawScene(int16_t width, int16_t height) {
  GrafPort port;
  OpenPort(&port);
  for (int16_t x = 0; x < width; x += 8) {
    RGBColor c{uint16_t(x * 300), uint16_t(0xFFFF - x * 200), 0x8000};
    RGBForeColor(&c);
    Rect band{0, x, height, int16_t(x + 8)};
    PaintRect(&band);
  }
  ForeColor(blackColor);
  Rect circle{10, 10, 60, 60};
  PaintOval(&circle);
  TextFont(applFont);
  TextSize(18);
  MoveTo(70, 40);
  DrawText("Qxf7#", 0, 5);
  ClosePort(&port);
}

std::unique_ptr<SdlHost> OpenWith(const char* driver, int16_t w, int16_t h, std::string* error) {
  SDL_SetHint(SDL_HINT_VIDEODRIVER, driver);
  return SdlHost::Open(w, h, "SdlHostTest", error);
}

TEST(SdlHostTest, PresentsAFrameWithTheOffscreenDriver) {
  std::string error;
  std::unique_ptr<SdlHost> sdl = OpenWith("offscreen", 320, 200, &error);
  if (!sdl) sdl = OpenWith("dummy", 320, 200, &error);
  ASSERT_TRUE(sdl) << error;
  SetHost(sdl.get());
  EXPECT_EQ(ScreenPixMap().bounds.right, 320);
  DrawScene(320, 200);
  QDFlushPortBuffer(nullptr, nullptr);
  InitCursor();
  uint32_t before = TickCount();
  EventRecord e;
  WaitNextEvent(everyEvent, &e, 3, nullptr);
  EXPECT_GE(TickCount(), before + 2);
  SetHost(nullptr);
  sdl.reset();
  SDL_ResetHint(SDL_HINT_VIDEODRIVER);
}

TEST(SdlHostTest, UnderXvfbTheWindowShowsTheScreen) {
  if (!std::getenv("VYX_XVFB_CHILD")) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    std::string log = TestTempDir() + "/child.log";
    std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string command = "VYX_XVFB_CHILD=1 xvfb-run -a -s '-screen 0 640x480x24' '" + self +
                          "' --gtest_filter=SdlHostTest.UnderXvfbTheWindowShowsTheScreen >'" + log + "' 2>&1";
    int status = std::system(command.c_str());
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(status, 0) << text.str();
    return;
  }
  const int16_t w = 200, h = 120;
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  std::string error;
  std::unique_ptr<SdlHost> sdl = OpenWith("x11", w, h, &error);
  ASSERT_TRUE(sdl) << error;
  SetHost(sdl.get());
  DrawScene(w, h);
  EventRecord e;
  WaitNextEvent(everyEvent, &e, 20, nullptr);  // lets the window appear
  NoteScreenDamage(0, 0, w, h);
  FlushScreen();

  std::vector<uint32_t> shown;
  ASSERT_TRUE(GrabSdlWindow(sdl->WindowID(), w, h, &shown));
  const PixMap& screen = ScreenPixMap();
  int different = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint32_t drawn = reinterpret_cast<const uint32_t*>(screen.baseAddr + y * screen.rowBytes)[x] & 0xFFFFFF;
      different += shown[size_t(y * w + x)] != drawn;
    }
  EXPECT_EQ(different, 0);
  // The scene itself was shown, not an empty window.
  EXPECT_GT(std::count_if(shown.begin(), shown.end(), [&](uint32_t p) { return p != shown[0]; }), w * h / 2);
  SetHost(nullptr);
}

}  // namespace
