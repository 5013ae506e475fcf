/*
 * Plays scripted mouse presses on a scroll bar and checks both its final value and how often the
 * callback ran. Each press, its holding time and the release are queued beforehand, because
 * tracking goes on until the button comes up.
 */
#include <gtest/gtest.h>

#include "DisplayTest.h"
#include "toolbox/controls/ScrollBarClick.h"

namespace {

constexpr Rect kContent{40, 20, 220, 300};  // global
// Arrows 10..26 and 154..170; the thumb's start travels 26..138.
constexpr Rect kBar{10, 200, 170, 216};

class ScrollBarClickTest : public DisplayTest {
 protected:
  WindowRef window = nullptr;
  ControlRef bar = nullptr;

  void SetUp() override {
    DisplayTest::SetUp();
    const unsigned char kNoTitle[1] = {0};
    window = NewCWindow(nullptr, &kContent, kNoTitle, true, plainDBox, kFirstWindowOfClass, false, nullptr);
    SetPortWindowPort(window);
    bar = NewControl(window, &kBar, kNoTitle, true, 50, 0, 100, scrollBarProc, nullptr);
  }
  void TearDown() override {
    DisposeWindow(window);
    // Goes back to default event sources before the base class takes the display down.
    gEventSources = EventSources();
    DisplayTest::TearDown();
  }
};

TEST_F(ScrollBarClickTest, StepsAtThePressAndRepeatsWhileHeld) {
  struct Case {
    const char* what;
    Point at;  // local
    uint32_t held;
    int16_t value;
  };
  const Case cases[] = {
      {"a quick click on the down arrow", {160, 208}, 1, 51},
      {"the up arrow held 19 ticks", {15, 208}, 19, 49},
      {"the down arrow held 29 ticks", {160, 208}, 29, 54},  // repeats at 20, 23, 26 and 29
      {"page down", {140, 208}, 1, 60},
      {"page up", {40, 208}, 1, 40},
  };
  for (const Case& c : cases) {
    SetControlValue(bar, 50);
    // The control is given in window coordinates but the mouse in screen ones, so the content's
    // top left corner is added: (160, 208) becomes (200, 228).
    Point global{int16_t(c.at.v + kContent.top), int16_t(c.at.h + kContent.left)};
    host.MouseDown(global);
    host.ScriptWait(c.held);
    host.MouseUp(global);
    EventRecord e;
    // Takes the press off the queue, leaving the wait and the release for the tracking call.
    ASSERT_TRUE(WaitNextEvent(mDownMask, &e, 0, nullptr));
    int moves = 0;
    TrackScrollBarClick(bar, c.at, 10, [&] { ++moves; });
    EXPECT_EQ(GetControlValue(bar), c.value) << c.what;
    // One call per step plus one more: 50 to 54 by arrow gives 5, 50 to 60 by a page of 10 gives
    // 2.
    EXPECT_EQ(moves, std::abs(c.value - 50) / (c.at.v < 26 || c.at.v > 154 ? 1 : 10) + 1) << c.what;
  }
}

}  // namespace
