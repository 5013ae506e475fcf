/*
 * Checks text measuring, drawing, font lookup, truncation and the Mac Roman glyph table, often by
 * reaching one answer in two ways, such as a string's width against both the sum of its characters
 * and the pen's movement. Font, size, face and mode belong to the current port and last until
 * changed, so the order of steps within a test matters. Ink and DifferentPixelCount turn drawings
 * into numbers that can be compared.
 */
#include <gtest/gtest.h>
#include <iconv.h>

#include <cstring>
#include <string>

#include "DisplayTest.h"
#include "toolbox/text/Fonts.h"
#include "toolbox/text/MacRomanGlyphMap.h"
#include "toolbox/text/TextUtils.h"

namespace {

using TextTest = DisplayTest;

// A length-prefixed copy of a C string.
struct PStr {
  unsigned char s[256];
  explicit PStr(const char* c) {
    // One byte holds the length, so the C string may have at most 255 characters.
    s[0] = uint8_t(std::strlen(c));
    std::memcpy(s + 1, c, s[0]);
  }
  operator const unsigned char*() const { return s; }
  // Lets calls such as TruncString shorten the string in place.
  operator unsigned char*() { return s; }
};

// Pixels that are not white in a rectangle of the current port.
int Ink(Rect r) {
  int n = 0;
  for (int16_t y = r.top; y < r.bottom; ++y)
    for (int16_t x = r.left; x < r.right; ++x) {
      RGBColor c;
      GetCPixel(x, y, &c);
      // Any channel below full counts, so partly covered grey pixels are ink too.
      n += c.red != 0xFFFF || c.green != 0xFFFF || c.blue != 0xFFFF;
    }
  return n;
}

// Walks the bounds of a, so b should be at least as large. GetPixel reads the current port, which
// is why the port is switched for each pixel; b is left current.
int DifferentPixelCount(GWorldPtr a, GWorldPtr b) {
  int n = 0;
  Rect r = a->portRect;
  for (int16_t y = r.top; y < r.bottom; ++y)
    for (int16_t x = r.left; x < r.right; ++x) {
      SetGWorld(a, nullptr);
      Boolean pa = GetPixel(x, y);
      SetGWorld(b, nullptr);
      n += pa != GetPixel(x, y);
    }
  return n;
}

TEST_F(TextTest, WidthsAgreeWithWhatIsDrawn) {
  TextFont(applFont);
  TextSize(12);
  FontInfo fi;
  GetFontInfo(&fi);
  EXPECT_GE(fi.ascent, 9);
  EXPECT_LE(fi.ascent, 14);
  EXPECT_GE(fi.descent, 2);
  EXPECT_GT(fi.widMax, 6);

  PStr s("Hello, Wig\x8A");  // Mac Roman a-umlaut
  int16_t w = StringWidth(s);
  int16_t sum = 0;
  // Starts at 1 because byte 0 is the length. The equality holds only while no kerning or rounding
  // is applied across the whole string.
  for (int i = 1; i <= s.s[0]; ++i) sum = int16_t(sum + CharWidth(s.s[i]));
  EXPECT_EQ(w, sum);
  EXPECT_EQ(TextWidth(s.s + 1, 0, s.s[0]), w);
  EXPECT_GT(CharWidth(0x8A), 0);
  EXPECT_EQ(CharWidth('\r'), 0);

  MoveTo(10, 50);
  DrawString(s);
  Point pen;
  GetPen(&pen);
  EXPECT_EQ(pen.h, 10 + w);
  EXPECT_EQ(pen.v, 50);
  Rect box{int16_t(50 - fi.ascent), 10, int16_t(50 + fi.descent), int16_t(10 + w)};
  EXPECT_GT(Ink(box), 40);
  Rect around{int16_t(box.top - 4), 0, int16_t(box.bottom + 4), int16_t(box.right + 6)};
  // The larger rectangle holds no more ink than the measured one, so no glyph spills outside its
  // ascent, descent or width.
  EXPECT_EQ(Ink(around), Ink(box));
}

TEST_F(TextTest, FacesModesAndClipping) {
  TextFont(kFontIDSans);
  TextSize(14);
  PStr s("Fig");
  int16_t plain = StringWidth(s);
  TextFace(bold);
  EXPECT_GT(StringWidth(s), plain);
  TextFace(condense);
  // Condensing takes one pixel from each character and extending adds one, so three letters change
  // the width by 3.
  EXPECT_EQ(StringWidth(s), plain - 3);
  TextFace(extend);
  EXPECT_EQ(StringWidth(s), plain + 3);

  TextFace(underline);
  MoveTo(10, 30);
  DrawString(s);
  // The underline lies one row below the baseline at 30 and spans the full width without gaps.
  for (int16_t x = 10; x < 10 + plain; ++x) EXPECT_EQ(Probe(x, 31), kBlack) << x;

  TextFace(normal);
  RGBColor red = RGB(0xFF0000);
  RGBBackColor(&red);
  TextMode(srcCopy);
  FontInfo fi;
  GetFontInfo(&fi);
  MoveTo(10, 80);
  DrawString(s);
  // In srcCopy mode the background colour fills the text's cell from the ascent down, but the
  // pixel just past its width stays white.
  EXPECT_EQ(Probe(10, int16_t(80 - fi.ascent)), 0xFF0000u);
  EXPECT_EQ(Probe(int16_t(10 + plain), 78), kWhite);

  TextMode(srcOr);
  // The clip ends at 15, five pixels after the pen's start, so the text is cut inside its first
  // letters.
  Rect clip{100, 0, 200, 15};
  ClipRect(&clip);
  MoveTo(10, 130);
  DrawString(s);
  Rect right{100, 15, 140, 60};
  EXPECT_EQ(Ink(right), 0);
}

TEST_F(TextTest, ItalicsAndOneBitPortsDrawToo) {
  TextFont(kFontIDSerif);
  TextSize(20);
  World plain(1, Rect{0, 0, 30, 80}), slanted(1, Rect{0, 0, 30, 80});
  int ink[2];
  int k = 0;
  for (GWorldPtr w : {plain.gw, slanted.gw}) {
    SetGWorld(w, nullptr);
    // Each world is a port with its own text settings, so font and size are set again after
    // switching.
    TextFont(kFontIDSerif);
    TextSize(20);
    TextFace(w == slanted.gw ? italic : normal);
    MoveTo(5, 22);
    DrawText("Ill", 0, 3);
    ink[k++] = Ink(Rect{0, 0, 30, 80});
  }
  EXPECT_GT(ink[0], 30);
  EXPECT_GT(ink[1], 30);
  // Both drawings have ink, so the difference shows that the slant was applied and not that one is
  // blank.
  EXPECT_GT(DifferentPixelCount(plain, slanted), 10);
}

TEST_F(TextTest, FontNamesAndNumbers) {
  struct Case {
    const char* name;
    int16_t number;
  } cases[] = {{"DejaVu Sans", kFontIDSans}, {"dejavu sans mono", kFontIDMono}, {"FREESERIF", kFontIDTimes},
               {"Vyx Chess", kChessFontID}, {"Vyx Figurine", kFigurineFontID}, {"No Such Font", 0}};
  for (const Case& c : cases) {
    // Starts at -1 so that the 0 for an unknown name must have been written by GetFNum.
    int16_t n = -1;
    GetFNum(PStr(c.name), &n);
    EXPECT_EQ(n, c.number) << c.name;
  }
  Str255 name;
  GetFontName(applFont, name);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(name + 1), name[0]), "DejaVu Sans");
  GetFontName(systemFont, name);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(name + 1), name[0]), "System");
  GetFontName(999, name);
  EXPECT_EQ(name[0], 0);
  // Family indexes start at 1. Each family's name must lead back to its own number.
  for (int16_t i = 1; i <= CountFontFamilies(); ++i) {
    int16_t number, back = -1;
    GetIndFontFamily(i, &number, name);
    GetFNum(name, &back);
    EXPECT_EQ(back, number);
  }
}

TEST_F(TextTest, PixelToCharFindsCaretPositions) {
  TextFont(kFontIDSans);
  TextSize(12);
  const char text[] = "abcdef";
  int16_t w = TextWidth(text, 0, 6), last = CharWidth('f');
  Boolean leading;
  Fixed rest;
  // Equal numerator and denominator: no scaling.
  Point one{1, 1};
  EXPECT_EQ(PixelToChar(text, 6, 0, Fixed(w) << 16, &leading, &rest, onlyStyleRun, one, one), 6);
  EXPECT_TRUE(leading);
  EXPECT_EQ(rest, 0);
  // Widths are shifted by 16 into fixed point. One pixel short of the end is still in the right
  // half of "f", so the nearest caret is 6 but leading is false; at the left edge of "f" it is 5
  // and true.
  EXPECT_EQ(PixelToChar(text, 6, 0, Fixed(w - 1) << 16, &leading, &rest, onlyStyleRun, one, one), 6);
  EXPECT_FALSE(leading);
  EXPECT_EQ(PixelToChar(text, 6, 0, Fixed(w - last) << 16, &leading, &rest, onlyStyleRun, one, one), 5);
  EXPECT_TRUE(leading);
  EXPECT_EQ(PixelToChar(text, 6, 0, 0, &leading, &rest, onlyStyleRun, one, one), 0);
  EXPECT_EQ(PixelToChar(text, 6, 0, Fixed(w + 5) << 16, &leading, &rest, onlyStyleRun, one, one), 6);
  // Past the end the offset stays at 6 and the excess of 5 pixels is returned.
  EXPECT_EQ(rest, Fixed(5) << 16);
}

TEST_F(TextTest, TruncationKeepsWhatFitsBesideTheEllipsis) {
  TextFont(kFontIDSans);
  TextSize(12);
  PStr fits("Kasparov");
  int16_t w = StringWidth(fits);
  // A width that fits exactly leaves the string untouched; one pixel less forces the cut below.
  EXPECT_EQ(TruncString(w, fits, truncEnd), NotTruncated);
  EXPECT_EQ(fits.s[0], 8);

  PStr cut("Kasparov");
  EXPECT_EQ(TruncString(int16_t(w - 1), cut, truncEnd), Truncated);
  EXPECT_EQ(cut.s[cut.s[0]], 0xC9);
  EXPECT_LE(StringWidth(cut), w - 1);
  EXPECT_EQ(std::memcmp(cut.s + 1, "Kaspar", size_t(cut.s[0] - 2)), 0);

  PStr middle("Alekhine-Capablanca");
  int16_t half = int16_t(StringWidth(middle) / 2);
  EXPECT_EQ(TruncString(half, middle, truncMiddle), Truncated);
  EXPECT_LE(StringWidth(middle), half);
  // Cutting in the middle keeps the first and last letters, with the ellipsis between them.
  EXPECT_EQ(middle.s[1], 'A');
  EXPECT_EQ(middle.s[middle.s[0]], 'a');
  EXPECT_NE(std::memchr(middle.s + 1, 0xC9, middle.s[0]), nullptr);

  PStr none("Tal");
  // Two pixels cannot hold even the ellipsis, so the string becomes empty and still counts as
  // truncated.
  EXPECT_EQ(TruncString(2, none, truncEnd), Truncated);
  EXPECT_EQ(none.s[0], 0);
}

// The display's Mac Roman table against the C library's converter.
TEST(MacRomanGlyphMapTest, AgreesWithTheSystemConverter) {
  iconv_t cd = iconv_open("UTF-32LE", "MACINTOSH");
  ASSERT_NE(cd, iconv_t(-1));
  int differences = 0;
  // Control codes and 0x7F are left out, as only the printable codes are compared.
  for (int c = 0x20; c < 0x100; ++c) {
    if (c == 0x7F) continue;
    char in = char(c);
    uint32_t out = 0;
    char* ip = &in;
    auto* op = reinterpret_cast<char*>(&out);
    // iconv counts these down and moves the pointers, so they are set afresh for each character.
    size_t il = 1, ol = 4;
    ASSERT_NE(iconv(cd, &ip, &il, &op, &ol), size_t(-1)) << c;
    // Three characters where the converter keeps older choices: the
    // increment sign is drawn as such (not Greek Delta), the euro replaced
    // the currency sign, and the logo has its own private code.
    const uint32_t newer[][2] = {{0xC6, 0x2206}, {0xDB, 0x20AC}, {0xF0, 0xF8FF}};
    bool known = false;
    for (auto& n : newer)
      if (n[0] == uint32_t(c)) {
        EXPECT_EQ(GlyphCodeForMacRoman(uint8_t(c)), n[1]);
        known = true;
      }
    if (known) continue;
    differences += GlyphCodeForMacRoman(uint8_t(c)) != out;
    EXPECT_EQ(GlyphCodeForMacRoman(uint8_t(c)), out) << std::hex << c;
    // The table must also work backwards, from the code point to the same byte.
    EXPECT_EQ(MacRomanForCodePoint(out), c);
  }
  iconv_close(cd);
  EXPECT_EQ(differences, 0);
  // A code point that Mac Roman lacks gives -1, which no byte value can equal.
  EXPECT_EQ(MacRomanForCodePoint(0x4E2D), -1);
}

}  // namespace
