// The framework demo under a virtual X server: the application's loop
// opens its first window, a New chosen with the mouse from the menu bar
// opens a second, and the program quits by itself.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "FrameworkDemo.h"
#include "XWindowGrab.h"
#include "XvfbRun.h"
#include "toolbox/processes/Process.h"
#include "toolbox/windows/WindowLook.h"

namespace {

using namespace framework_demo;

constexpr uint32_t kBarFill = 0xF6F6F6;
constexpr uint32_t kLightSquare = 0xF0D9B5, kDarkSquare = 0xB58863;

TEST(FrameworkDemoTest, OpensAWindowFromTheMenuBarAndQuits) {
  if (!InXvfbChild()) {
    if (!XvfbAvailable()) GTEST_SKIP() << "Xvfb is not installed";
    std::string output;
    EXPECT_EQ(RunTestUnderXvfb("FrameworkDemoTest.*", 120000, &output), 0) << output;
    return;
  }
  ChildProcess demo;
  // GL drivers leave allocations that the leak checker cannot name.
  ASSERT_TRUE(demo.Start("/usr/bin/env",
                         {"SDL_RENDER_DRIVER=software", "SDL_FRAMEBUFFER_ACCELERATION=0", VYX_FRAMEWORK_DEMO,
                          "--choose-new", "--quit-after-ticks", "900"},
                         {.pipeOutput = true}));
  std::string line;
  for (const char* expected : {"window 1", "menu open", "window 2"}) {
    ASSERT_TRUE(ReadLine(demo.Output(), 60000, &line)) << "waiting for " << expected;
    EXPECT_EQ(line, expected);
  }

  // The first window and the clipboard's hidden one stay, so the new
  // window is staggered to the second place, (4 + 8, bar + 22 + 16), and
  // shows the board's corner squares once its update has been drawn.
  const int left = 4 + 8, top = 22 + 22 + 16;
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;
  auto at = [&](int h, int v) { return pixels[size_t(v) * size_t(width) + size_t(h)] & 0xFFFFFF; };
  for (int tries = 0; tries < 50; ++tries) {
    ASSERT_TRUE(GrabNamedXWindow(kHostTitle, &width, &height, &pixels));
    ASSERT_EQ(width, kScreenWidth);
    ASSERT_EQ(height, kScreenHeight);
    // The first window's board lies under the same spot, so wait for the
    // second window's frame as well.
    if (at(left + 5, top + 5) == kLightSquare && at(left - 1, top + 40) == kActiveBorderColor) break;
    usleep(100000);
  }
  EXPECT_EQ(at(kScreenWidth - 10, 5), kBarFill) << "the menu bar";
  EXPECT_EQ(at(kScreenWidth - 10, kScreenHeight - 10), kDesktopColor);
  EXPECT_EQ(at(left + 5, top + 5), kLightSquare);
  EXPECT_EQ(at(left + 45, top + 5), kDarkSquare);
  EXPECT_EQ(at(left - 1, top + 40), kActiveBorderColor) << "the front window's frame";

  ASSERT_TRUE(ReadLine(demo.Output(), 60000, &line));
  EXPECT_EQ(line, "quit");
  EXPECT_EQ(demo.Wait(60000), 0) << "the demo ends by itself";
}

}  // namespace
