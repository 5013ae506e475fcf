/*
 * Drives a NameField directly with made-up key events in a small window, without a dialog's event
 * loop. The field edits a string owned by the test through a pointer, so the checks look at that
 * string, at the selection and, for scrolling, at the pixels drawn.
 */
#include <gtest/gtest.h>

#include <string>

#include "DisplayTest.h"
#include "toolbox/events/KeyCodes.h"
#include "toolbox/navigation/NameField.h"
#include "toolbox/windows/Windows.h"

namespace {

constexpr Rect kContent{40, 20, 140, 300};  // global
constexpr Rect kField{10, 10, 32, 160};     // local

class NameFieldTest : public DisplayTest {
 protected:
  WindowRef window = nullptr;
  std::string name = "Untitled.pgn";

  void SetUp() override {
    DisplayTest::SetUp();
    const unsigned char kNoTitle[1] = {0};
    window = NewCWindow(nullptr, &kContent, kNoTitle, true, plainDBox, kFirstWindowOfClass, false, nullptr);
    // The field's rectangle is local, so the window's port must be current before anything is
    // drawn.
    SetPortWindowPort(window);
  }
  void TearDown() override {
    DisposeWindow(window);
    gEventSources = EventSources();
    DisplayTest::TearDown();
  }
  static EventRecord KeyEvent(uint8_t ch, uint16_t modifiers = 0) { return EventRecord{keyDown, ch, 0, {}, modifiers}; }
  // Inked pixels in the upper half of the field, between left and right.
  static int InkedAbove(int16_t left, int16_t right) {
    // Only rows 13 to 20 are counted. An underscore lies below them, so it adds nothing, while a
    // capital letter does.
    int n = 0;
    for (int16_t v = int16_t(kField.top + 3); v < (kField.top + kField.bottom) / 2; ++v)
      for (int16_t h = left; h < right; ++h) n += Probe(h, v) != kWhite;
    return n;
  }
};

TEST_F(NameFieldTest, KeepsTheStringInStepWithinItsLimit) {
  NameField field(kField, &name, 20);
  ASSERT_TRUE(field.Built());
  field.SelectBaseName();
  EXPECT_EQ(field.SelectionStart(), 0u);
  EXPECT_EQ(field.SelectionEnd(), 8u);
  EXPECT_TRUE(field.Key(KeyEvent('W')));
  EXPECT_EQ(name, "W.pgn");
  EXPECT_FALSE(field.Key(KeyEvent('c', cmdKey)));  // not the field's
  EXPECT_FALSE(field.Key(KeyEvent('\t')));

  // The string is changed behind the field's back. After Draw, Command-A must cover the 7
  // characters of the new name, not the old length.
  name = "renamed";  // as the dialog's callback may do
  field.Draw();
  EXPECT_TRUE(field.Key(KeyEvent('a', cmdKey)));
  EXPECT_EQ(field.SelectionEnd(), 7u);

  // The first M replaces the selected name, and keys after the twentieth change nothing.
  for (int i = 0; i < 25; ++i) field.Key(KeyEvent('M'));
  EXPECT_EQ(name, std::string(20, 'M'));  // the limit
}

TEST_F(NameFieldTest, ScrollsSidewaysToTheCaret) {
  NameField field(kField, &name, 63);
  ASSERT_TRUE(field.Built());
  field.Key(KeyEvent('a', cmdKey));
  field.Key(KeyEvent('A'));
  // With the A this makes 41 characters, under the limit of 63 but too wide for the 150-pixel
  // field.
  for (int i = 0; i < 40; ++i) field.Key(KeyEvent('_'));
  field.Draw();
  const int16_t left = int16_t(kField.left + 2), right = int16_t(kField.left + 30);
  EXPECT_EQ(InkedAbove(left, right), 0);  // the A went out at the left
  field.Key(KeyEvent(kHomeCharCode));
  field.Draw();
  EXPECT_GT(InkedAbove(left, right), 10);  // and comes back
}

}  // namespace
