/*
 * Drives the colour picker with scripted keys and clicks and checks both the answer it gives and
 * the pixels it draws. Input is queued on a headless host first, because GetColor runs until it
 * has an answer; each case then compares the result, the output colour and the window list. The
 * fixture installs its host for one test and removes it afterwards, so the last test, which uses
 * no fixture, can call GetColor with no display and then with a responder that answers in the
 * user's place.
 */
#include <gtest/gtest.h>

#include <functional>

#include "DisplayTest.h"
#include "toolbox/colorpicker/ColorPicker.h"
#include "toolbox/colorpicker/ColorPickerWindow.h"
#include "toolbox/events/KeyCodes.h"

namespace {

constexpr Point kAt{60, 40};  // the window's content, global
constexpr RGBColor kIn{0x1234, 0x5678, 0x9ABC};
const unsigned char kPrompt[] = "\x0CSquare color";

bool operator==(const RGBColor& a, const RGBColor& b) {
  return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

Point Global(const Rect& local) {
  return Point{int16_t(kAt.v + (local.top + local.bottom) / 2), int16_t(kAt.h + (local.left + local.right) / 2)};
}

uint32_t Probe(Point at) {
  RGBColor c;
  GetCPixel(at.h, at.v, &c);
  return PackedRGB(c);
}

class ColorPickerTest : public testing::Test {
 protected:
  HeadlessHost big{640, 480};

  void SetUp() override { SetHost(&big); }
  // A window left open or input left unread fails the test, so a picker that answers before taking
  // its whole script is caught.
  void TearDown() override {
    EXPECT_EQ(GetWindowList(), nullptr);
    EXPECT_EQ(big.PendingInput(), 0u);
    SetHost(nullptr);
  }
  void Press(uint8_t keyCode, uint8_t charCode, uint16_t modifiers = 0) {
    big.KeyDown(keyCode, charCode, modifiers);
    big.KeyUp(keyCode, charCode, modifiers);
  }
  void Click(Point where) {
    big.Click(where);
    big.ScriptWait(2);
  }
};

TEST_F(ColorPickerTest, ChoosesWithSwatchesAndBars) {
  using Picker = ColorPickerWindow;
  const Rect red = Picker::kBars[0];
  const Rect green = Picker::kBars[1];
  // Points are v first, then h. Eight pixels in from the bar's right end is on its arrow; 24 in is
  // past the arrow, on the page part.
  const Point redRightArrow{int16_t(kAt.v + red.top + 8), int16_t(kAt.h + red.right - 8)};
  const Point greenRightPage{int16_t(kAt.v + green.top + 8), int16_t(kAt.h + green.right - 24)};
  struct Case {
    const char* what;
    std::function<void()> script;
    bool chosen;
    RGBColor color;
  };
  const Case cases[] = {
      {"Return keeps the colour exactly", [&] { Press(kVK_Return, kReturnCharCode); }, true, kIn},
      {"a swatch, then OK",
       [&] {
         Click(Global(Picker::SwatchBounds(0, 1)));
         Click(Global(Picker::kOK));
       },
       true, RGBColor{65535, 0, 0}},
      {"the last grey, then Enter",
       [&] {
         Click(Global(Picker::SwatchBounds(Picker::kSwatchColumns - 1, 0)));
         Press(kVK_ANSI_KeypadEnter, kEnterCharCode);
       },
       true, RGBColor{0, 0, 0}},
      {"the red bar's arrow changes red only",
       [&] {
         // One click takes red's high byte from 0x12 to 0x13, and times 257 repeats it in both
         // halves: 0x1313. Green and blue keep all 16 bits of kIn.
         Click(redRightArrow);
         Press(kVK_Return, kReturnCharCode);
       },
       true, RGBColor{0x13 * 257, kIn.green, kIn.blue}},
      {"the green bar's page part",
       [&] {
         // A page adds 16 to the high byte: 0x56 + 0x10 = 0x66, stored as 0x6666.
         Click(greenRightPage);
         Press(kVK_Return, kReturnCharCode);
       },
       true, RGBColor{kIn.red, (0x56 + 16) * 257, kIn.blue}},
      {"a swatch, then Cancel",
       [&] {
         Click(Global(Picker::SwatchBounds(2, 2)));
         Click(Global(Picker::kCancel));
       },
       false,
       {}},
      {"Escape", [&] { Press(kVK_Escape, kEscapeCharCode); }, false, {}},
      {"Command-period", [&] { Press(kVK_ANSI_Period, '.', cmdKey); }, false, {}},
      {"no answer before the input ends", [] {}, false, {}},
  };
  for (const Case& c : cases) {
    c.script();
    // The odd starting colour shows that a cancelled picker leaves the caller's output untouched.
    RGBColor out{1, 2, 3};
    EXPECT_EQ(bool(GetColor(kAt, kPrompt, &kIn, &out)), c.chosen) << c.what;
    EXPECT_TRUE(out == (c.chosen ? c.color : RGBColor{1, 2, 3})) << c.what;
    EXPECT_EQ(GetWindowList(), nullptr) << c.what;
  }
}

TEST_F(ColorPickerTest, ShowsThePaletteAndBothColours) {
  ColorPickerWindow window(kAt, kPrompt, kIn);
  ASSERT_TRUE(window.Built());
  window.DrawAll();
  auto center = [](const Rect& r) { return Point{int16_t((r.top + r.bottom) / 2), int16_t((r.left + r.right) / 2)}; };
  const RGBColor expected = RGB(PackedRGB(kIn));
  for (const Rect& sample : {ColorPickerWindow::kNewSample, ColorPickerWindow::kOldSample})
    EXPECT_EQ(Probe(center(sample)), PackedRGB(expected));
  EXPECT_EQ(Probe(center(ColorPickerWindow::SwatchBounds(5, 1))), PackedRGB(ColorPickerWindow::SwatchColor(5, 1)));
  EXPECT_EQ(Probe(center(ColorPickerWindow::SwatchBounds(0, 0))), kWhite);
}

TEST(ColorPicker, TheResponderAnswersAndNoDisplayCancels) {
  ASSERT_FALSE(IsHostInstalled());
  RGBColor out{1, 2, 3};
  EXPECT_FALSE(GetColor(Point{-1, -1}, kPrompt, &kIn, &out));
  EXPECT_TRUE(out == (RGBColor{1, 2, 3}));

  int asked = 0;
  // Answers yes to the first call and no to the second. Swapping red and blue shows that the
  // result comes from here and not from the input.
  gColorPickerResponder = [&](ConstStr255Param prompt, const RGBColor& in, RGBColor* chosen) {
    ++asked;
    EXPECT_EQ(prompt[0], kPrompt[0]);
    *chosen = RGBColor{in.blue, in.green, in.red};
    return asked == 1;
  };
  EXPECT_TRUE(GetColor(Point{-1, -1}, kPrompt, &kIn, &out));
  EXPECT_TRUE(out == (RGBColor{kIn.blue, kIn.green, kIn.red}));
  EXPECT_FALSE(GetColor(Point{-1, -1}, kPrompt, &kIn, &out));
  // The responder is global and captures asked by reference, so it must be cleared before this
  // test returns.
  gColorPickerResponder = nullptr;
}

}  // namespace
