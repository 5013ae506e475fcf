/*
 * Clicks, recolours and redraws a colour swatch in a test window, then compares single pixels with
 * the expected colours. A responder installed in gColorPickerResponder takes the place of the
 * picker dialog: it notes the prompt and the incoming colour, then picks a colour or cancels. The
 * log handed to the swatch collects its change broadcasts and click commands in order. SetUp opens
 * the application's resource file before the swatch is made, and TearDown closes it last.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../ViewTestSupport.h"
#include "TestSupport.h"
#include "WidgetTestSupport.h"
#include "framework/widgets/CColorBlock.h"
#include "toolbox/colorpicker/ColorPicker.h"
#include "toolbox/files/Files.h"
#include "toolbox/files/Resources.h"

namespace {

// The swatch pane: 120 x 20 at (10, 100); the swatch square is (10..30,
// 102..118).
constexpr int16_t kLeft = 10, kTop = 100, kWidth = 120, kHeight = 20;
constexpr uint32_t kGreyFrame = 0xC6C6C6, kStartColor = 0xCC3300, kPicked = 0x336699;
constexpr int32_t cmdPicked = 700;

class ColorBlockTest : public WindowFixture {
 protected:
  int16_t appResources = 0;
  WidgetLog* log = nullptr;
  CColorBlock* swatch = nullptr;
  std::vector<std::string> prompts;

  void SetUp() override {
    WindowFixture::SetUp();
    FSSpec spec;
    ASSERT_EQ(FSPathMakeFSSpec(AppResourcePath().c_str(), &spec), noErr);
    appResources = FSpOpenResFile(&spec, fsRdPerm);
    log = new WidgetLog;
    log->IBureaucrat(nullptr);
    RGBColor start = RGB(kStartColor);
    swatch = new CColorBlock;
    // The label is a Pascal string. Its length byte stands in a literal of its own because in
    // "\x05Board" the B and the a would be read as further hex digits.
    swatch->IColorBlock(window, log, kWidth, kHeight, kLeft, kTop, sizFixedLeft, sizFixedTop, &start,
                        reinterpret_cast<const unsigned char*>("\x05" "Board"));
    swatch->SetClickCmd(cmdPicked);
    UpdateWindow();
  }
  void TearDown() override {
    // The responder captures `this`, so it is removed before the fixture goes away.
    gColorPickerResponder = nullptr;
    WindowFixture::TearDown();
    // The swatch was given a pointer to the log, so the log is disposed of after the window's
    // teardown.
    log->Dispose();
    CloseResFile(appResources);
  }
  // The picker answers with `answer`, or cancels when it is null.
  void Picker(const uint32_t* answer) {
    // The lambda copies the pointer and not the colour, so `answer` must point to something that
    // outlives the clicks, as kPicked does.
    gColorPickerResponder = [this, answer](ConstStr255Param prompt, const RGBColor& in, RGBColor* out) {
      prompts.push_back(std::string(reinterpret_cast<const char*>(prompt + 1), prompt[0]) + " " +
                        std::to_string(PackedRGB(in)));
      if (answer) *out = RGB(*answer);
      return answer != nullptr;
    };
  }
  // Takes the horizontal value first but builds a Point, which holds the vertical first: (20, 110)
  // becomes {kContent.top + 110, kContent.left + 20}.
  static Point Global(int16_t h, int16_t v) { return Point{int16_t(kContent.top + v), int16_t(kContent.left + h)}; }
};

TEST_F(ColorBlockTest, ShowsItsColourUnlessDisabled) {
  // On row 110, `fill` is the colour at 20, in the middle of the swatch, `frame` at 10, on its
  // left edge, and `inner` at 11, just inside that edge. A pressed swatch has a thicker frame, so
  // there `inner` is black.
  struct Case {
    const char* what;
    Boolean active, clicks, hilited;
    uint32_t fill, frame, inner;
  };
  const Case cases[] = {
      {"live", true, true, false, kStartColor, kBlack, kStartColor},
      {"pressed", true, true, true, kStartColor, kBlack, kBlack},
      {"takes no clicks", true, false, false, kWhite, kGreyFrame, kWhite},
      {"inactive", false, true, false, kWhite, kGreyFrame, kWhite},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Setting the field draws nothing by itself. SetWantsClicks comes last because it redraws,
    // with the three states in place.
    swatch->hilited = c.hilited;
    if (c.active)
      swatch->Activate();
    else
      swatch->Deactivate();
    swatch->SetWantsClicks(c.clicks);  // drawn at once
    EXPECT_EQ(At(20, 110), c.fill);
    EXPECT_EQ(At(10, 110), c.frame);
    EXPECT_EQ(At(11, 110), c.inner);
    EXPECT_EQ(At(20, 101), kWhite);  // the swatch is 2 pixels shorter than the pane
  }
  bool labelInked = false;
  // The search starts at 34, to the right of the swatch, which ends at 30, so its black frame
  // cannot be taken for the label. The last case left the pane inactive, and the label is still
  // expected in black.
  for (int16_t h = 34; h < kLeft + kWidth; ++h)
    for (int16_t v = kTop; v < kTop + kHeight; ++v) labelInked |= At(h, v) == kBlack;
  EXPECT_TRUE(labelInked);
}

TEST_F(ColorBlockTest, PickedColourIsKeptAndAnnounced) {
  Picker(&kPicked);
  // Row 140 is below the pane, which ends at 120.
  const Point inside = Global(20, 110), outside = Global(20, 140);
  PressAndRelease(host, window, inside, {{3, outside}});  // released outside: no picker
  EXPECT_TRUE(prompts.empty());
  PressAndRelease(host, window, inside, {{3, inside}});
  EXPECT_EQ(prompts, std::vector<std::string>{"Choose a colour: " + std::to_string(kStartColor)});
  RGBColor kept;
  swatch->GetColor(&kept);
  EXPECT_EQ(PackedRGB(kept), kPicked);
  EXPECT_EQ(At(20, 110), kPicked);
  EXPECT_EQ(At(11, 110), kPicked);  // no longer pressed
  // The broadcast comes before the command, so whoever handles the command finds the new colour in
  // place.
  EXPECT_EQ(log->entries, (std::vector<std::string>{"changed 3: 336699", "command 700"}));

  Picker(nullptr);  // cancelled: nothing changes
  PressAndRelease(host, window, inside, {{3, inside}});
  // The second prompt proves that the picker did open, so the unchanged colour is due to the
  // cancel and not to a missed click.
  EXPECT_EQ(prompts.size(), 2u);
  swatch->GetColor(&kept);
  EXPECT_EQ(PackedRGB(kept), kPicked);
  EXPECT_EQ(log->entries.size(), 2u);
}

TEST_F(ColorBlockTest, SetColorDrawsNowOrLater) {
  RGBColor green = RGB(0x00AA00);
  // With false the new colour is stored and broadcast but the old one stays on screen until the
  // next update; with true it is drawn within the call.
  swatch->SetColor(&green, false);
  EXPECT_EQ(At(20, 110), kStartColor);
  UpdateWindow();
  EXPECT_EQ(At(20, 110), 0x00AA00u);
  RGBColor blue = RGB(0x0000FF);
  swatch->SetColor(&blue, true);
  EXPECT_EQ(At(20, 110), 0x0000FFu);
  EXPECT_EQ(log->entries, (std::vector<std::string>{"changed 3: 00AA00", "changed 3: 0000FF"}));
}

TEST_F(ColorBlockTest, StartsLightBlueWithoutAColour) {
  auto* plain = new CColorBlock;
  plain->IColorBlock(window, log, kWidth, kHeight, kLeft, 30, sizFixedLeft, sizFixedTop, nullptr,
                     reinterpret_cast<const unsigned char*>("\0"));
  RGBColor c;
  plain->GetColor(&c);
  // 52428 is 0xCCCC and 65535 is 0xFFFF, so the default colour packs to 0xCCCCFF.
  EXPECT_EQ(c.red, 52428);
  EXPECT_EQ(c.green, 52428);
  EXPECT_EQ(c.blue, 65535);
  EXPECT_EQ(plain->labelFont, 3);
  EXPECT_EQ(plain->labelSize, 10);
}

}  // namespace
