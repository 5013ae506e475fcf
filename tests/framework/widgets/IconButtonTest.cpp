/*
 * Drives an icon button in a headless window with scripted mouse presses and judges it by two
 * results: the pixels it leaves and the commands its supervisor, a WidgetLog, records as text. The
 * fixture builds the button and its icon resource anew for a test, and probe points count from the
 * button's top-left. Log entries pile up within a test, so a later expectation includes earlier
 * ones unless the log is cleared.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../ViewTestSupport.h"
#include "ResFileFixture.h"
#include "WidgetTestSupport.h"
#include "framework/widgets/CIconButton.h"
#include "toolbox/events/Events.h"

namespace {

// The button's place in the window and its size.
constexpr int16_t kLeft = 10, kTop = 10, kWidth = 24, kHeight = 22;
constexpr int32_t cmdClick = 500, cmdHold = 600;

constexpr uint32_t kFace = 0xE6E6FF, kEngagedFace = 0xB3B3C3, kDarkEdge = 0x666666, kDisabledShadow = 0x999999;

// An 'ICN#' all black with a full mask.
std::vector<uint8_t> BlackIconFamily() { return std::vector<uint8_t>(256, 0xFF); }

class IconButtonTest : public WindowFixture {
 protected:
  ResFiles files;
  WidgetLog* log = nullptr;
  CIconButton* button = nullptr;

  void SetUp() override {
    WindowFixture::SetUp();
    files.Open("icons.rsrc", {{'ICN#', 128, BlackIconFamily()}});
    log = new WidgetLog;
    log->IBureaucrat(nullptr);
    button = new CIconButton;
    button->IIconButton(window, log, kWidth, kHeight, kLeft, kTop, sizFixedLeft, sizFixedTop, 128);
    button->SetClickCmd(cmdClick);
  }
  // The log goes last: the button was given it as supervisor and must not be left with a freed one
  // during the window's teardown.
  void TearDown() override {
    WindowFixture::TearDown();
    log->Dispose();
  }

  // A pixel of the button, from its top-left.
  uint32_t Pixel(int16_t x, int16_t y) { return At(int16_t(kLeft + x), int16_t(kTop + y)); }
  // Point takes v before h, so y goes first: the middle (12, 11) lies 21 down and 22 across from
  // the content's corner.
  static Point Global(int16_t x, int16_t y) {
    return Point{int16_t(kContent.top + kTop + y), int16_t(kContent.left + kLeft + x)};
  }
  // Presses the button's middle.
  void Press(std::initializer_list<std::pair<uint32_t, Point>> steps) {
    PressAndRelease(host, window, Global(kWidth / 2, kHeight / 2), steps);
  }
};

TEST_F(IconButtonTest, DrawsItsStates) {
  struct Case {
    const char* what;
    Boolean engaged, enabled, thick;
    uint32_t frame, face, highlight, shadow;
    bool blackIcon;
  };
  const Case cases[] = {
      {"plain", false, true, false, kBlack, kFace, kWhite, kDarkEdge, true},
      {"engaged", true, true, false, kBlack, kEngagedFace, kDarkEdge, kFace, true},
      {"disabled", false, false, false, kDarkEdge, kFace, kWhite, kDisabledShadow, false},
      {"thick", false, true, true, kBlack, kWhite, kWhite, kDarkEdge, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    button->thickBevel = c.thick;
    button->SetEnable(c.enabled, false);
    button->SetEngaged(c.engaged, false);
    button->DrawIcon(button->engaged);
    EXPECT_EQ(Pixel(12, 0), c.frame);
    // Column 2 is face beside a 1-pixel bevel, but a thick bevel covers columns 1 and 2, hence
    // white in that case.
    EXPECT_EQ(Pixel(2, 10), c.face);
    EXPECT_EQ(Pixel(12, 1), c.highlight);
    EXPECT_EQ(Pixel(12, 2), c.thick ? c.highlight : c.face);  // a thick bevel is 2 pixels
    EXPECT_EQ(Pixel(12, kHeight - 2), c.shadow);
    EXPECT_EQ(Pixel(11, 11) == kBlack, c.blackIcon);
  }
}

TEST_F(IconButtonTest, LongPressSendsTheHoldCommand) {
  struct Case {
    uint32_t ticks;
    int32_t holdCmd;
    const char* sent;
    Boolean engaged;
  };
  const Case cases[] = {
      {6, 0, "command 500", false},
      {6, cmdHold, "command 500", false},
      {45, cmdHold, "command 600", true},
      {45, 0, "command 500", false},
  };
  const Point middle = Global(kWidth / 2, kHeight / 2);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.ticks) + " ticks, hold " + std::to_string(c.holdCmd));
    log->entries.clear();
    // The third case leaves the button engaged; without this the fourth would start that way.
    button->SetEngaged(false, true);
    button->SetClickCmd(cmdClick, c.holdCmd);
    Press({{c.ticks, middle}});
    EXPECT_EQ(log->entries, std::vector<std::string>{c.sent});
    EXPECT_EQ(button->engaged, c.engaged);
    EXPECT_EQ(Pixel(2, 10), c.engaged ? kEngagedFace : kFace);
  }
}

TEST_F(IconButtonTest, ComingBackRestartsThePress) {
  button->SetClickCmd(cmdClick, cmdHold);
  const Point middle = Global(kWidth / 2, kHeight / 2), away = Global(kWidth + 40, kHeight + 40);
  // The press lasts 30 + 5 + 10 = 45 ticks, enough for a hold, but the count restarts on the
  // return, so only about the last 10 count and the click command goes out.
  Press({{30, away}, {5, middle}, {10, middle}});
  EXPECT_LT(button->pressTicks, CIconButton::kHoldTicks);
  EXPECT_GE(button->pressTicks, 10);
  // The 45 ticks pass inside before the mouse leaves, so reaching the hold time sends nothing by
  // itself.
  Press({{45, away}});  // released outside: nothing
  EXPECT_EQ(log->entries, std::vector<std::string>{"command 500"});
  EXPECT_EQ(Pixel(2, 10), kFace);
}

TEST_F(IconButtonTest, EngagedWithoutRedrawLater) {
  UpdateWindow();
  // With false as second argument only the state changes; the old face stays on screen until an
  // update draws it.
  button->SetEngaged(true, false);
  EXPECT_EQ(Pixel(2, 10), kFace);
  button->Refresh();
  UpdateWindow();
  EXPECT_EQ(Pixel(2, 10), kEngagedFace);
  button->SetEngaged(false, true);
  EXPECT_EQ(Pixel(2, 10), kFace);
}

TEST_F(IconButtonTest, SimulatedClickSendsNothing) {
  UpdateWindow();
  button->SimulateClick();
  EXPECT_EQ(Pixel(2, 10), kFace);
  button->Deactivate();
  EXPECT_EQ(Pixel(12, 0), kDarkEdge);  // drawn at once
  EXPECT_TRUE(NothingPending());
  window->Prepare();
  // Blackens the button's area, so that any drawing by the inactive button would show.
  Rect r{kTop, kLeft, kTop + kHeight, kLeft + kWidth};
  PaintRect(&r);
  button->SimulateClick();  // inactive: not drawn
  EXPECT_EQ(Pixel(2, 10), kBlack);
  EXPECT_TRUE(log->entries.empty());
}

}  // namespace
