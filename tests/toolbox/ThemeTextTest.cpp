/*
 * Exercises string objects and the theme text calls that measure and draw them. The string tests
 * create objects through both the C and the Pascal constructor and read them back as Mac Roman.
 * The theme tests take expected sizes from the port's own font metrics through Measure, then
 * compare them with GetThemeTextDimensions, or draw with DrawThemeTextBox and probe pixels through
 * InkedColumns and Darkest. Measure leaves its font and size set in the current port, so a test
 * that depends on the port's font has to set it again afterwards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "DisplayTest.h"
#include "FileTestSupport.h"
#include "toolbox/controls/Appearance.h"
#include "toolbox/quickdraw/QuickDraw.h"
#include "toolbox/text/Fonts.h"

namespace {

// Owns a string object for the test's scope.
struct String {
  CFStringRef ref;
  explicit String(const char* macRoman)
      : ref(CFStringCreateWithCString(kCFAllocatorDefault, macRoman, kCFStringEncodingMacRoman)) {}
  ~String() { CFRelease(ref); }
  // Copying is deleted because two owners would each release the one reference held here.
  String(const String&) = delete;
  String& operator=(const String&) = delete;
};

TEST(StringObjectTest, LengthsAndEncodings) {
  struct Case {
    const char* what;
    std::string text;
    CFStringEncoding encoding;
    // Counted in 16-bit units: a character beyond 16 bits takes two, so "a" and the four-byte
    // UTF-8 sequence after it give 3.
    CFIndex length;  // -1: refused
    // Letters that Mac Roman lacks come back as their base letter, here L and z, and a character
    // with no likeness as a single "?", even though it took two units.
    std::string macRoman;
  };
  const Case cases[] = {
      {"Mac Roman", "caf\x8E", kCFStringEncodingMacRoman, 4, "caf\x8E"},
      {"UTF-8", "\xC5\x81\xC3\xB3" "d\xC5\xBA", kCFStringEncodingUTF8, 4, "L\x97" "dz"},
      {"beyond 16 bits", "a\xF0\x9F\x98\x80", kCFStringEncodingUTF8, 3, "a?"},
      {"empty", "", kCFStringEncodingUTF8, 0, ""},
      {"invalid UTF-8", "a\xC3", kCFStringEncodingUTF8, -1, ""},
      {"unknown encoding", "abc", 0x0100, -1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (bool pascal : {false, true}) {
      // The length byte counts bytes in the given encoding, not characters: the UTF-8 case has 7
      // bytes but a length of 4.
      std::string pstr = std::string(1, char(c.text.size())) + c.text;
      auto* pascalText = reinterpret_cast<ConstStr255Param>(pstr.data());
      CFStringRef s = pascal ? CFStringCreateWithPascalString(kCFAllocatorDefault, pascalText, c.encoding)
                             : CFStringCreateWithCString(kCFAllocatorDefault, c.text.c_str(), c.encoding);
      if (c.length < 0) {
        EXPECT_EQ(s, nullptr);
        continue;
      }
      ASSERT_NE(s, nullptr);
      EXPECT_EQ(CFStringGetLength(s), c.length);
      EXPECT_EQ(StringObjectMacRoman(s), c.macRoman);
      CFRelease(s);
    }
  }
}

TEST(StringObjectTest, RetainedStringLivesUntilTheLastRelease) {
  String s("kept");
  // The count goes from one to two and back to one; the destructor of s drops the last.
  EXPECT_EQ(CFRetain(s.ref), s.ref);
  CFRelease(s.ref);
  EXPECT_EQ(CFStringGetLength(s.ref), 4);  // one reference is left
}

class ThemeTextTest : public DisplayTest {
 protected:
  // Width, height and descent-plus-leading of one line in a font.
  static void Measure(int16_t font, int16_t size, const char* text, int16_t* width, int16_t* height, int16_t* below) {
    // The metrics are those of the current port, so font and size go in before GetFontInfo and
    // TextWidth are asked.
    TextFont(font);
    TextSize(size);
    FontInfo info;
    GetFontInfo(&info);
    *width = TextWidth(text, 0, int16_t(std::strlen(text)));
    *height = int16_t(info.ascent + info.descent + info.leading);
    *below = int16_t(info.descent + info.leading);
  }

  // The first and last columns of r holding a dark pixel; -1 when none.
  static std::pair<int, int> InkedColumns(const Rect& r) {
    int first = -1, last = -1;
    for (int16_t h = r.left; h < r.right; ++h)
      for (int16_t v = r.top; v < r.bottom; ++v)
        if (Probe(h, v) != kWhite) {
          // Columns are visited left to right, so the first hit fixes first and later hits move
          // only last. One pixel that isn't white settles a column.
          if (first < 0) first = h;
          last = h;
          break;
        }
    return {first, last};
  }

  // The darkest channel value of the darkest pixel in r.
  static int Darkest(const Rect& r) {
    // Starting at 255 makes a blank or empty rectangle read as white. The byte compared is the
    // middle one, bits 8 to 15.
    int darkest = 255;
    for (int16_t v = r.top; v < r.bottom; ++v)
      for (int16_t h = r.left; h < r.right; ++h) darkest = std::min(darkest, int(Probe(h, v) >> 8 & 0xFF));
    return darkest;
  }
};

TEST_F(ThemeTextTest, DimensionsFollowTheThemeFont) {
  String s("Hello there");
  struct Case {
    ThemeFontID theme;
    int16_t font, size;
  };
  // Application font at 18 differs from each fixed theme size, so the current-port case can't pass
  // by using one of those.
  TextFont(applFont);
  TextSize(18);
  for (Case c : {Case{kThemeSystemFont, systemFont, 12}, Case{kThemeSmallSystemFont, systemFont, 10},
                 Case{kThemeApplicationFont, applFont, 12}, Case{kThemeCurrentPortFont, applFont, 18}}) {
    SCOPED_TRACE(c.theme);
    Point bounds{0, 0};
    int16_t baseline = 0;
    ASSERT_EQ(GetThemeTextDimensions(s.ref, c.theme, kThemeStateActive, false, &bounds, &baseline), noErr);
    int16_t width, height, below;
    Measure(c.font, c.size, "Hello there", &width, &height, &below);
    // Measure has just changed the port's font; the next pass needs the starting font again, above
    // all for kThemeCurrentPortFont.
    TextFont(applFont);
    TextSize(18);
    EXPECT_EQ(bounds.h, width);
    EXPECT_EQ(bounds.v, height);
    // The baseline is given from the bottom of the text upwards, hence negative: descent 3 and
    // leading 1 would give -4.
    EXPECT_EQ(baseline, -below);
  }
  GrafPtr port;
  GetPort(&port);
  EXPECT_EQ(GetPortTextSize(port), 18);  // put back
  Point bounds{};
  EXPECT_EQ(GetThemeTextDimensions(s.ref, 3, kThemeStateActive, false, &bounds, nullptr), paramErr);
}

TEST_F(ThemeTextTest, WrappingBreaksAtBlanksAndInsideLongWords) {
  int16_t width, height, below;
  // The exact width of "one two" is the limit at which both words still share a line. One pixel
  // less sends "two" to a line of its own, making three.
  Measure(systemFont, 12, "one two", &width, &height, &below);
  struct Case {
    const char* text;
    int16_t limit;
    int lines;
  };
  const Case cases[] = {
      {"one two three", width, 2},  // "one two" / "three"
      {"one two three", int16_t(width - 1), 3},
      {"one\rtwo", 1000, 2},
      {"onetwothree", 10, 0},  // broken inside the word: at least two lines
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    String s(c.text);
    // With wrapping on, h goes in as the line width and comes out as the measured width.
    Point bounds{0, c.limit};
    ASSERT_EQ(GetThemeTextDimensions(s.ref, kThemeSystemFont, kThemeStateActive, true, &bounds, nullptr), noErr);
    if (c.lines) {
      EXPECT_EQ(bounds.v, c.lines * height);
    } else {
      EXPECT_GE(bounds.v, 2 * height);
    }
    EXPECT_LE(bounds.h, std::max<int16_t>(c.limit, 10));
  }
  String s("one two three");
  // Without wrapping the incoming h doesn't limit the line: the text is wider than this but stays
  // one line high.
  Point unwrapped{0, width};
  GetThemeTextDimensions(s.ref, kThemeSystemFont, kThemeStateActive, false, &unwrapped, nullptr);
  EXPECT_EQ(unwrapped.v, height);
}

TEST_F(ThemeTextTest, BoxPlacesTheTextByJustification) {
  const Rect box{20, 20, 40, 220};
  String s("Hi");
  int16_t width, height, below;
  Measure(systemFont, 12, "Hi", &width, &height, &below);
  struct Case {
    int16_t just;
    int left;  // where the text's box starts
  };
  // Centring splits the spare room evenly: a width of 12 would start at (240 - 12) / 2 = 114 and
  // end at 126, in a box from 20 to 220.
  for (Case c : {Case{teFlushDefault, box.left}, Case{teFlushLeft, box.left}, Case{teCenter, (20 + 220 - width) / 2},
                 Case{teFlushRight, box.right - width}}) {
    SCOPED_TRACE(c.just);
    // Ink from the previous justification would otherwise be counted in this pass.
    EraseRect(&box);
    ASSERT_EQ(DrawThemeTextBox(s.ref, kThemeSystemFont, kThemeStateActive, false, &box, c.just, nullptr), noErr);
    auto [first, last] = InkedColumns(box);
    // The glyphs needn't fill their advance width, so the ink may begin up to 3 pixels inside the
    // box and end up to 4 short of it.
    EXPECT_GE(first, c.left);
    EXPECT_LE(first, c.left + 3);
    EXPECT_LE(last, c.left + width);
    EXPECT_GE(last, c.left + width - 4);
  }
}

TEST_F(ThemeTextTest, InactiveTextIsGreyAndLinesBelowTheBoxAreLeftOut) {
  int16_t width, height, below;
  Measure(systemFont, 12, "One", &width, &height, &below);
  // The box is exactly one line high, so "Two" would fall wholly into the rectangle underneath,
  // which is tall enough to catch it.
  const Rect box{20, 20, int16_t(20 + height), 220};
  const Rect underneath{box.bottom, box.left, int16_t(box.bottom + 2 * height), box.right};
  String s("One\rTwo");
  RGBColor blue{0, 0, 0xFFFF};
  RGBForeColor(&blue);
  DrawThemeTextBox(s.ref, kThemeSystemFont, kThemeStateInactive, true, &box, teFlushDefault, nullptr);
  int grey = Darkest(box);
  // Text in the port's blue would read near 0 here and blank paper 255, so the range proves that
  // the inactive state supplies its own grey.
  EXPECT_GT(grey, 0x60);
  EXPECT_LT(grey, 0xC0);
  EXPECT_EQ(InkedColumns(underneath).first, -1);
  RGBColor fore;
  GetForeColor(&fore);
  EXPECT_EQ(fore.blue, 0xFFFF);  // the port's colour comes back
  EXPECT_EQ(fore.red, 0);
  EraseRect(&box);
  DrawThemeTextBox(s.ref, kThemeSystemFont, kThemeStateActive, true, &box, teFlushDefault, nullptr);
  uint32_t reddest = kWhite;  // the pixel with the least red is blue
  for (int16_t v = box.top; v < box.bottom; ++v)
    for (int16_t h = box.left; h < box.right; ++h)
      if ((Probe(h, v) >> 16) < (reddest >> 16)) reddest = Probe(h, v);
  // White has a full blue channel too, so the search goes by red, which blue text lowers while its
  // blue stays high.
  EXPECT_LT(reddest >> 16, 0x40u);
  EXPECT_GT(reddest & 0xFF, 0xC0u);
}

}  // namespace
