// The toolbox demo under a virtual X server: its window shows the whole
// screen with the menu bar, a pulled-down menu, both windows' frames and
// titles and the front window's controls.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "DemoScene.h"
#include "MenuTestSupport.h"
#include "XWindowGrab.h"
#include "XvfbRun.h"
#include "toolbox/controls/ControlLook.h"
#include "toolbox/processes/Process.h"
#include "toolbox/windows/WindowLook.h"
#include "toolbox/windows/Windows.h"

namespace {

// Passed to the demo on its command line. The window has to be grabbed before this many ticks run
// out, because the demo then quits.
constexpr uint32_t kTicks = 300;  // the demo's run, 5 s

// Moves a rectangle from content coordinates to screen coordinates. It is taken by value, so the
// demo's own rectangles stay as they are.
Rect Offset(Rect r, const Rect& content) {
  OffsetRect(&r, content.left, content.top);
  return r;
}

// The title bar above a window's content, inside its border.
Rect TitleBar(const Rect& content) {
  // Leaves out the border row at content.top - kTitleBarHeight and the row just above the content,
  // since bottom is exclusive: the last row included is content.top - 2.
  return Rect{int16_t(content.top - kTitleBarHeight + 1), content.left, int16_t(content.top - 1), content.right};
}

// Pixels of r (global) for which the test holds.
int Count(const Shot& shot, const Rect& r, const std::function<bool(uint32_t)>& test) {
  // Right and bottom are exclusive, and each pixel adds the test's result as 0 or 1.
  int n = 0;
  for (int16_t v = r.top; v < r.bottom; ++v)
    for (int16_t h = r.left; h < r.right; ++h) n += test(shot.At(h, v));
  return n;
}
int CountColor(const Shot& shot, const Rect& r, uint32_t color) {
  return Count(shot, r, [color](uint32_t c) { return c == color; });
}

// Where the demo's first menu title and its pulled-down menu are, from the
// same menus laid out here.
struct MenuPlaces {
  Rect firstTitle, secondTitle, menu;
  // Indexed from 0, while the demo's item numbers start at 1, so item n is items[n - 1].
  std::vector<Rect> items;
};
MenuPlaces LayOutDemoMenus() {
  // The host has the demo's screen size, so rectangles computed here can be used directly on the
  // grabbed picture.
  HeadlessHost host(demo::kScreenWidth, demo::kScreenHeight);
  SetHost(&host);
  MenuRef menus[demo::kMenuCount];
  demo::InstallMenus(menus);
  MenuPlaces places;
  {
    // The inner block ends the port's life before the menus are disposed and the host is taken
    // away.
    MenuPort port;
    places.firstTitle = TitleRect(0);
    places.secondTitle = TitleRect(1);
    // The menu hangs from the bottom of the bar, with its left edge given by the title's.
    MenuLayout layout = LayOutMenu(menus[0], Point{kMenuBarHeight, places.firstTitle.left});
    places.menu = layout.bounds;
    places.items = layout.items;
  }
  for (MenuRef m : menus) DisposeMenu(m);
  // The host is a local, so it is unhooked before it goes out of scope.
  SetHost(nullptr);
  return places;
}

void CheckMenus(const Shot& shot) {
  MenuPlaces places = LayOutDemoMenus();
  // Ten pixels from the right end of the bar, away from the titles, where plain fill is expected.
  EXPECT_EQ(shot.At(demo::kScreenWidth - 10, 5), kBarFill);
  EXPECT_GT(CountColor(shot, places.firstTitle, kSelection), 0) << "the pulled-down menu's title is highlighted";
  EXPECT_EQ(CountColor(shot, places.secondTitle, kSelection), 0);
  EXPECT_LT(shot.Darkest(places.secondTitle), 0x40) << "the second title's text";

  const Rect& menu = places.menu;
  EXPECT_EQ(shot.At(menu.right - 3, int16_t(menu.top + 3)), kWhite) << "the menu's body";
  // The strip checked next is one pixel wide, so a count equal to the height means the right edge
  // of the frame has no gap.
  int16_t height = int16_t(menu.bottom - menu.top);
  EXPECT_EQ(CountColor(shot, Rect{menu.top, int16_t(menu.right - 1), menu.bottom, menu.right}, kFrame), height)
      << "the menu's frame";
  EXPECT_LT(shot.Darkest(places.items[demo::kCloseItem - 1]), 0x40) << "an enabled item in black";
  // The lower bound tells grey text from black and the upper one tells it from an empty row.
  int disabled = shot.Darkest(places.items[demo::kSaveItem - 1]);
  EXPECT_GT(disabled, 0x60) << "the disabled item in grey";
  EXPECT_LT(disabled, 0xE0) << "the disabled item's text is there";
}

void CheckFrames(const Shot& shot) {
  struct Frame {
    const char* name;
    Rect content;
    uint32_t border, bar;
    int titleDarkest;  // the title text's brightest channel, at most
  };
  // The active title must be nearly black; the inactive one may be as light as 0xB0, which still
  // rules out an untouched white area.
  const Frame frames[] = {
      {"front", demo::kFrontContent, kActiveBorderColor, kActiveTitleBarColor, 0x40},
      {"back", demo::kBackContent, kInactiveBorderColor, kInactiveTitleBarColor, 0xB0},
  };
  for (const Frame& f : frames) {
    SCOPED_TRACE(f.name);
    const Rect& c = f.content;
    int16_t middle = int16_t((c.left + c.right) / 2);
    EXPECT_EQ(shot.At(int16_t(c.left - 1), int16_t(c.top + 40)), f.border);
    EXPECT_EQ(shot.At(middle, int16_t(c.top - kTitleBarHeight)), f.border);
    Rect bar = TitleBar(c);
    EXPECT_EQ(shot.At(int16_t(bar.right - 30), int16_t(bar.top + 3)), f.bar);
    // Titles are looked for in the 60 pixels around the middle of the bar, two rows in from its
    // top and bottom.
    Rect title{int16_t(bar.top + 2), int16_t(middle - 30), int16_t(bar.bottom - 2), int16_t(middle + 30)};
    EXPECT_LE(shot.Darkest(title), f.titleDarkest) << "the title's text";
  }
  // The front window's border crosses the back window's content.
  EXPECT_EQ(shot.At(int16_t(demo::kFrontContent.left - 1), 250), kActiveBorderColor);
  EXPECT_EQ(shot.At(demo::kScreenWidth - 5, demo::kScreenHeight - 5), kDesktopColor);
}

void CheckControls(const Shot& shot) {
  const Rect& content = demo::kFrontContent;
  Rect button = Offset(demo::kButtonRect, content);
  // The colour counts are lower bounds: they show that the part was drawn without fixing its exact
  // shape.
  EXPECT_GT(CountColor(shot, button, kControlAccentColor), 200) << "the default button";
  EXPECT_GT(CountColor(shot, button, kControlMarkColor), 5) << "its title";

  Rect check = Offset(demo::kCheckBoxRect, content);
  // The mark takes the leftmost kCheckBoxSize + 1 columns of the control; the title begins
  // kCheckBoxTitleGap after them.
  Rect box{check.top, check.left, check.bottom, int16_t(check.left + kCheckBoxSize + 1)};
  EXPECT_GT(CountColor(shot, box, kControlBorderColor), 10) << "the check box";
  EXPECT_EQ(CountColor(shot, box, kControlAccentColor), 0) << "unchecked";
  Rect checkTitle{check.top, int16_t(box.right + kCheckBoxTitleGap), check.bottom, check.right};
  EXPECT_LT(shot.Darkest(checkTitle), 0x40) << "the check box's title";

  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    Rect radio = Offset(demo::kRadioRects[i], content);
    Rect mark{radio.top, radio.left, radio.bottom, int16_t(radio.left + kCheckBoxSize + 1)};
    // Compares two truth values, so accent pixels are required for button 0 and forbidden for
    // button 1.
    EXPECT_EQ(CountColor(shot, mark, kControlAccentColor) > 0, i == 0) << "only the first radio button is on";
    EXPECT_LT(shot.Darkest(Rect{radio.top, int16_t(mark.right + kCheckBoxTitleGap), radio.bottom, radio.right}), 0x40);
  }

  // ScrollBarRect is given the content at origin 0,0, and Offset then moves its answer onto the
  // screen.
  Rect port{0, 0, int16_t(content.bottom - content.top), int16_t(content.right - content.left)};
  Rect bar = Offset(demo::ScrollBarRect(port), content);
  int16_t middle = int16_t((bar.left + bar.right) / 2);
  // Bare track in the middle shows that the thumb is not there; the next check finds it in the top
  // 40 rows.
  EXPECT_EQ(shot.At(middle, int16_t((bar.top + bar.bottom) / 2)), kScrollTrackColor);
  EXPECT_GT(CountColor(shot, Rect{bar.top, bar.left, int16_t(bar.top + 40), bar.right}, kScrollThumbColor), 20)
      << "the thumb at the top";
  EXPECT_GT(CountColor(shot, Rect{int16_t(bar.bottom - 16), bar.left, bar.bottom, bar.right}, kScrollArrowColor), 3)
      << "the down arrow";
}

TEST(ToolboxDemoTest, ShowsItsWindowsControlsAndAPulledDownMenu) {
  // The test runs twice. The outer run starts an X server and runs this same test under it,
  // passing on its result; the inner run skips this block and does the checks.
  if (!InXvfbChild()) {
    if (!XvfbAvailable()) GTEST_SKIP() << "Xvfb is not installed";
    std::string output;
    EXPECT_EQ(RunTestUnderXvfb("ToolboxDemoTest.*", 120000, &output), 0) << output;
    return;
  }
  // The demo is started through env, so the SDL settings reach it without changing this process.
  ChildProcess demo;
  // GL drivers leave allocations that the leak checker cannot name.
  ASSERT_TRUE(demo.Start("/usr/bin/env",
                         {"SDL_RENDER_DRIVER=software", "SDL_FRAMEBUFFER_ACCELERATION=0", VYX_TOOLBOX_DEMO,
                          "--hold-menu", "1", "--quit-after-ticks", std::to_string(kTicks)},
                         {.pipeOutput = true}));
  std::string line;
  ASSERT_TRUE(ReadLine(demo.Output(), 60000, &line));
  // The line is the signal that the menu is down. A grab made before it could show the screen
  // without the menu.
  EXPECT_EQ(line, "menu open");

  int width = 0, height = 0;
  std::vector<uint32_t> pixels;
  ASSERT_TRUE(GrabNamedXWindow(demo::kHostTitle, &width, &height, &pixels));
  EXPECT_EQ(width, demo::kScreenWidth) << "the host window shows the whole screen";
  EXPECT_EQ(height, demo::kScreenHeight);
  // The positions checked are for the full screen size, so a window of another size fails above
  // and its pixels are not examined.
  if (width == demo::kScreenWidth && height == demo::kScreenHeight) {
    Shot shot{pixels, width};
    CheckMenus(shot);
    CheckFrames(shot);
    CheckControls(shot);
  }
  // Waits for the tick limit to end the demo and expects exit status 0, after the pixels have been
  // taken.
  EXPECT_EQ(demo.Wait(60000), 0) << "the demo ends by itself";
}

}  // namespace
