// Drawing and keyboard utilities: text cut to a width, free submenu IDs,
// Command-period, and the system's number conversion.
#include <cstring>
#include <string>

#include "DisplayTest.h"
#include "framework/Utilities.h"
#include "toolbox/events/KeyCodes.h"
#include "toolbox/text/Fonts.h"
#include "toolbox/text/TextUtils.h"

namespace {

// Gives each test an offscreen world 300 wide and 100 high, with a fixed font and size so that
// text widths are the same within a test.
class UtilitiesTest : public DisplayTest {
 protected:
  World world{32, Rect{0, 0, 100, 300}};
  void SetUp() override {
    DisplayTest::SetUp();
    // Font, size and pen belong to the current port, so the world must be made current before the
    // font calls below.
    SetGWorld(world, nullptr);
    TextFont(applFont);
    TextSize(12);
  }
};

TEST_F(UtilitiesTest, TruncateLeavesRoomForTheEllipsis) {
  const char text[] = "Kingside attack";
  const int16_t length = int16_t(std::strlen(text));
  int16_t full = TextWidth(text, 0, length);
  EXPECT_EQ(truncate(text, length, full), length) << "fits exactly";
  EXPECT_EQ(truncate(text, length, 0), 0);
  EXPECT_EQ(truncate(text, length, -5), 0);
  // One pixel less than the full width forces a cut. The checks below pin n from both sides: n
  // characters and the ellipsis fit, while n + 1 characters and the ellipsis do not.
  int16_t n = truncate(text, length, int16_t(full - 1));
  ASSERT_LT(n, length);
  EXPECT_LE(TextWidth(text, 0, n) + CharWidth(0xC9), full - 1);
  EXPECT_GT(TextWidth(text, 0, int16_t(n + 1)) + CharWidth(0xC9), full - 1);
}

TEST_F(UtilitiesTest, DrawTruncTextDrawsFromACopy) {
  // Constant text: a write into it would fault.
  static const char text[] = "Queen's Gambit Declined";
  const int16_t length = int16_t(std::strlen(text));
  const std::string before(text);
  MoveTo(2, 40);
  // The pen starts at 2 and the limit is 60, so it may end no further right than 62.
  DrawTruncText(text, length, 60);
  EXPECT_EQ(std::string(text), before);
  Point pen;
  GetPen(&pen);
  EXPECT_GT(pen.h, 2);
  EXPECT_LE(pen.h, 62) << "the pen moved by the cut text's width";
  MoveTo(2, 80);
  // A width of 0 means no limit here, unlike in truncate, which returns 0 characters for it.
  DrawTruncText(text, length, 0);
  GetPen(&pen);
  EXPECT_EQ(pen.h, 2 + TextWidth(text, 0, length)) << "drawn whole";
}

TEST_F(UtilitiesTest, DrawMyTextDrawsAtMost127Characters) {
  std::string text(200, 'i');
  MoveTo(0, 40);
  DrawMyText(text.data(), 0, 200);
  Point pen;
  GetPen(&pen);
  // The pen started at 0, so its position is the drawn width: that of 127 characters, although 200
  // were asked for.
  EXPECT_EQ(pen.h, TextWidth(text.data(), 0, 127));
}

TEST_F(UtilitiesTest, StringToNumReadsTheLeadingNumber) {
  struct Case {
    const char* text;
    int32_t value;
  };
  // Reading stops at the first character that is no digit, so "12ab" gives 12 and "9#1" gives 9.
  // With no digits at all, as in "ab", "" or a lone sign, the result is 0.
  const Case cases[] = {{"42", 42}, {"-7", -7}, {"+3", 3}, {"12ab", 12}, {"ab", 0}, {"", 0}, {"-", 0}, {"9#1", 9}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Str255 s;
    // A Pascal string keeps its length in byte 0 and has no terminator.
    s[0] = uint8_t(std::strlen(c.text));
    std::memcpy(s + 1, c.text, s[0]);
    // Starts at -1, which no case expects, so a result of 0 must have been written by the call.
    int32_t value = -1;
    StringToNum(s, &value);
    EXPECT_EQ(value, c.value);
  }
}

TEST_F(UtilitiesTest, NumToStringWritesDecimal) {
  // INT32_MIN is the hard case: its magnitude, 2147483648, does not fit in an int32_t, yet it must
  // survive both directions.
  for (int32_t n : {0, 7, -42, INT32_MAX, INT32_MIN}) {
    Str255 s;
    NumToString(n, s);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(s + 1), s[0]), std::to_string(n));
    int32_t back = 0;
    StringToNum(s, &back);
    EXPECT_EQ(back, n);
  }
}

// With the current font asked for, a pop-up menu shows in the port's font
// and size; either way the marked item's own mark comes back.
TEST_F(UtilitiesTest, PopUpSelectTakesThePortsFont) {
  struct Case {
    Boolean useCurrentFont;
    int16_t font;
    uint16_t size;
  };
  const Case cases[] = {{true, kFontIDMono, 9}, {false, 0, 0}};
  TextFont(kFontIDMono);
  TextSize(9);
  for (const Case& c : cases) {
    MenuRef menu = NewMenu(150, reinterpret_cast<const unsigned char*>("\003Pop"));
    // The length byte is octal: \015 is 13, the length of "One;Two;Three". The semicolons split it
    // into three items.
    AppendMenu(menu, reinterpret_cast<const unsigned char*>("\015One;Two;Three"));
    SetItemMark(menu, 3, 'x');
    EXPECT_EQ(PopUpSelect(menu, Point{200, 200}, 3, c.useCurrentFont), 0) << "no press: nothing chosen";
    // These starting values differ from what either case expects, so GetMenuFont must have filled
    // them in.
    int16_t font = -1;
    uint16_t size = 1;
    GetMenuFont(menu, &font, &size);
    EXPECT_EQ(font, c.font) << c.useCurrentFont;
    EXPECT_EQ(size, c.size) << c.useCurrentFont;
    CharParameter mark = 0;
    GetItemMark(menu, 3, &mark);
    EXPECT_EQ(mark, 'x');
    DisposeMenu(menu);
  }
}

TEST_F(UtilitiesTest, FreeSubmenuIDsCountDownFrom215) {
  EXPECT_EQ(GetFreeHMenuID(), 215);
  // X is no hex digit, so the escape ends at 01 and the title is a Pascal string of length 1.
  unsigned char title[] = "\x01X";
  MenuRef menu = NewMenu(215, title);
  // Once the menu with ID 215 is in the menu list as a hierarchical one, the next free ID is 214.
  InsertMenu(menu, hierMenu);
  EXPECT_EQ(GetFreeHMenuID(), 214);
  DisposeMenu(menu);
}

TEST_F(UtilitiesTest, CommandPeriodIsACancel) {
  struct Case {
    EventKind what;
    uint8_t keyCode;
    char character;
    EventModifiers modifiers;
    bool cancel;
  };
  // With shift down the period key yields '>' and still cancels. The same key without Command, a
  // mouse-down, or another key with Command does not.
  const Case cases[] = {
      {keyDown, kVK_ANSI_Period, '.', cmdKey, true},   {autoKey, kVK_ANSI_Period, '.', cmdKey, true},
      {keyDown, kVK_ANSI_Period, '>', cmdKey | shiftKey, true},
      {keyDown, kVK_ANSI_Period, '.', 0, false},       {mouseDown, kVK_ANSI_Period, '.', cmdKey, false},
      {keyDown, kVK_ANSI_A, 'a', cmdKey, false},
  };
  for (const Case& c : cases) {
    // A key event's message holds the key code in bits 8 to 15 and the character in the low byte.
    EventRecord e{c.what, uintptr_t(c.keyCode) << 8 | uint8_t(c.character), 0, {}, c.modifiers};
    EXPECT_EQ(bool(IsCancelEvent(&e)), c.cancel) << c.what << " " << int(c.keyCode);
  }

  host.TypeChar('a');
  host.TypeChar('.', cmdKey);
  EventRecord e;
  // Asking for mouse-ups alone leaves the key-downs in the queue for AbortInQueue to find.
  WaitNextEvent(mUpMask, &e, 0, nullptr);  // takes the host's input into the queue
  EXPECT_FALSE(AbortInQueue()) << "the first pending key is no cancel";
  // Without this flush the 'a' would still be the first pending key, and the second check would
  // fail like the first.
  FlushEvents(everyEvent, 0);
  host.TypeChar('.', cmdKey);
  host.TypeChar('x');
  WaitNextEvent(mUpMask, &e, 0, nullptr);
  EXPECT_TRUE(AbortInQueue());
  // The 'x' typed after the Command-period is gone as well, so finding a cancel empties the queue
  // of key-downs.
  EXPECT_FALSE(EventAvail(keyDownMask, &e)) << "the pending key-downs are gone";
  FlushEvents(everyEvent, 0);
}

}  // namespace
