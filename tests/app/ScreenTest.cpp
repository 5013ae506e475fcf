// The screen follows the host window: the user makes it smaller and every
// window stays within reach, the menu bar and the desktop fill the new size;
// larger again, the new part is drawn.
#include <gtest/gtest.h>

#include "AppSession.h"
#include "app/AppLaunch.h"
#include "framework/CWindow.h"
#include "toolbox/hosts/Screen.h"
#include "toolbox/windows/WindowLook.h"
#include "toolbox/windows/Windows.h"

namespace {

constexpr uint32_t kBarFill = 0xF6F6F6;

TEST(ScreenTest, TheScreenFollowsTheHostWindowAndWindowsStayWithinReach) {
  TempHome home;
  AppSession session(home, 1280, 800, 1600, 1000);
  session.Start({CopySample("Annotated Game.pgn", home.root + "/docs")});
  WindowRef window = FrontWindow();
  ASSERT_NE(window, nullptr);
  MoveWindow(window, 1000, 600, false);

  session.host.Resize(800, 500);
  session.RunSteps();
  const Rect screen = ScreenPixMap().bounds;
  EXPECT_EQ(screen.right, 800);
  EXPECT_EQ(screen.bottom, 500);
  Rect frame;
  GetWindowBounds(window, kWindowStructureRgn, &frame);
  EXPECT_LE(frame.left, 800 - 48);
  EXPECT_LE(frame.top, 500 - 48);
  EXPECT_EQ(ScreenPixel(790, 5), kBarFill);

  session.host.Resize(1500, 950);
  session.RunSteps();
  EXPECT_EQ(ScreenPixMap().bounds.right, 1500);
  EXPECT_EQ(ScreenPixel(1490, 5), kBarFill);
  EXPECT_EQ(ScreenPixel(1490, 940), kDesktopColor);
  session.host.SnapshotScreen(home.root + "/grown.png");

  // Past the capacity the screen stops at it.
  session.host.Resize(2000, 1200);
  session.RunSteps();
  EXPECT_EQ(ScreenPixMap().bounds.right, 1600);
  EXPECT_EQ(ScreenPixMap().bounds.bottom, 1000);
}

// The first start takes most of the desktop, at least 1280 x 800 where it
// has room; later starts the size the window was left at, within the
// desktop.
TEST(ScreenTest, TheFirstStartTakesMostOfTheDesktopLaterOnesTheSizeLeft) {
  TempHome home;
  struct Case {
    Point desktop, expected;
  };
  for (const Case& c : {Case{{1080, 1920}, {972, 1728}}, Case{{900, 1440}, {810, 1296}},
                        Case{{1000, 1300}, {900, 1280}}, Case{{700, 1000}, {700, 1000}}}) {
    const Point size = InitialScreenSize(c.desktop);
    EXPECT_EQ(size.h, c.expected.h) << c.desktop.h;
    EXPECT_EQ(size.v, c.expected.v) << c.desktop.h;
  }
  RememberScreenSize(Point{700, 1100});
  const Point left = InitialScreenSize(Point{1080, 1920});
  EXPECT_EQ(left.h, 1100);
  EXPECT_EQ(left.v, 700);
  const Point smaller = InitialScreenSize(Point{600, 900});
  EXPECT_EQ(smaller.h, 900);
  EXPECT_EQ(smaller.v, 600);
}

}  // namespace
