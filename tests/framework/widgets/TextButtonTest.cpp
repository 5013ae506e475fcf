/*
 * Tests a text button that works like a column heading: when on, it shows a grey band and a sort
 * arrow, and it sends its command when the mouse is released inside. Pixels are probed in window
 * coordinates, unlike offsets from the button, and commands are read from a WidgetLog.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../ViewTestSupport.h"
#include "WidgetTestSupport.h"
#include "framework/widgets/CTextButton.h"

namespace {

// The button: 80 x 16 at (10, 60) in the window.
constexpr int16_t kLeft = 10, kTop = 60, kWidth = 80, kHeight = 16;
constexpr uint32_t kBand = 0xBBBBBB;
constexpr int32_t cmdSort = 800;

class TextButtonTest : public WindowFixture {
 protected:
  WidgetLog* log = nullptr;
  CTextButton* button = nullptr;

  void SetUp() override {
    WindowFixture::SetUp();
    log = new WidgetLog;
    log->IBureaucrat(nullptr);
    button = new CTextButton;
    // The literal is split after the length byte because "\x05E" would be read as one hex escape.
    button->ITextButton(window, log, kWidth, kHeight, kLeft, kTop, sizFixedLeft, sizFixedTop,
                        reinterpret_cast<const unsigned char*>("\x05" "Event"));
    button->SetClickCmd(cmdSort);
    UpdateWindow();
  }
  void TearDown() override {
    WindowFixture::TearDown();
    log->Dispose();
  }
  static Point Global(int16_t h, int16_t v) { return Point{int16_t(kContent.top + v), int16_t(kContent.left + h)}; }
};

TEST_F(TextButtonTest, OnShowsTheBandAndTheArrows) {
  struct Case {
    const char* what;
    Boolean on, alternate, descending;
    uint32_t band, arrowTop, arrowBase, smallArrow;
  };
  // The sort arrow's box starts at (78, 64); the small arrow's at (87, 65).
  const Case cases[] = {
      {"off", false, true, false, kWhite, kWhite, kWhite, kWhite},
      {"ascending", true, false, false, kBand, kBand, kBlack, kBand},
      {"descending", true, false, true, kBand, kBlack, kBand, kBand},
      {"alternate", true, true, false, kBand, kBand, kBlack, kBlack},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    button->alternate = c.alternate;
    button->descending = c.descending;
    // Starting from the opposite state, already drawn, makes the next SetOn a real change.
    button->SetOn(!c.on);
    UpdateWindow();
    button->SetOn(c.on);
    if (c.on) {
      EXPECT_EQ(At(60, 70), c.band);  // drawn at once
    }
    EXPECT_FALSE(NothingPending());        // and again with the update
    UpdateWindow();
    EXPECT_EQ(At(60, 70), c.band);
    EXPECT_EQ(At(60, kTop + kHeight - 1), kWhite);  // the band ends a pixel higher
    // An ascending arrow is wide at row 68 and a descending one at row 64, so column 79 is black
    // only at the wide end. The first case sets alternate while off, to show that no arrow appears
    // then.
    EXPECT_EQ(At(79, 64), c.arrowTop);
    EXPECT_EQ(At(79, 68), c.arrowBase);
    EXPECT_EQ(At(87, 67), c.smallArrow);
  }
  bool titleInked = false;
  // Columns 12 to 49 hold title but neither arrow, as those start at 78 and 87.
  for (int16_t h = kLeft + 2; h < kLeft + 40; ++h)
    for (int16_t v = kTop; v < kTop + kHeight; ++v) titleInked |= At(h, v) == kBlack;
  EXPECT_TRUE(titleInked);
}

TEST_F(TextButtonTest, ReleaseInsideSendsCommand) {
  const Point inside = Global(40, 68), outside = Global(40, 120);
  PressAndRelease(host, window, inside, {{3, outside}});
  // Leaving and coming back still counts as a click; the single log entry comes from this press,
  // not the one before.
  PressAndRelease(host, window, inside, {{3, outside}, {3, inside}});
  EXPECT_EQ(log->entries, std::vector<std::string>{"command 800"});
  EXPECT_EQ(At(60, 70), kWhite);  // not left inverted
}

}  // namespace
