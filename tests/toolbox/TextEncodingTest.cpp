#include <gtest/gtest.h>
#include <iconv.h>

#include "toolbox/text/TextEncoding.h"

namespace {

// The C library's own Mac Roman table is an independent oracle. It differs
// from the current mapping in two places: 0xC6 (Greek delta where the Mac
// has the increment sign) and 0xF0 (another private-use code for the Apple
// mark).
TEST(TextEncoding, MacRomanAgreesWithTheCLibrary) {
  iconv_t cd = iconv_open("UTF-8", "MACINTOSH");
  ASSERT_NE(cd, iconv_t(-1));
  for (int c = 0; c < 256; ++c) {
    if (c == 0xC6 || c == 0xF0) continue;
    char in[1] = {char(c)}, out[8];
    char *pin = in, *pout = out;
    size_t inLeft = 1, outLeft = sizeof out;
    ASSERT_NE(iconv(cd, &pin, &inLeft, &pout, &outLeft), size_t(-1)) << c;
    EXPECT_EQ(std::string(out, pout), MacRomanToUTF8(std::string(1, char(c)))) << c;
  }
  iconv_close(cd);
  EXPECT_EQ(MacRomanToUnicode(0xC6), U'\u2206');
  EXPECT_EQ(MacRomanToUnicode(0xF0), U'\uF8FF');
}

TEST(TextEncoding, EveryByteRoundTrips) {
  std::string all;
  for (int c = 0; c < 256; ++c) all += char(c);
  std::string back;
  ASSERT_TRUE(UTF8ToMacRoman(MacRomanToUTF8(all), &back));
  EXPECT_EQ(back, all);
}

TEST(TextEncoding, RefusesWhatMacRomanCannotHold) {
  std::string out;
  const char* refused[] = {
      "\xE4\xB8\xAD",      // a Chinese character
      "\xC3",              // truncated sequence
      "\xC0\xAF",          // overlong '/'
      "\xED\xA0\x80",      // a surrogate
      "\xF4\x90\x80\x80",  // past U+10FFFF
      "\x80",              // a lone continuation byte
  };
  for (const char* text : refused) EXPECT_FALSE(UTF8ToMacRoman(text, &out)) << text;
  EXPECT_TRUE(UTF8ToMacRoman("\xE2\x82\xAC \xC2\xA4", &out));  // euro and the old currency sign
  EXPECT_EQ(out, "\xDB \xDB");
}

TEST(TextEncoding, AsciiRunAndValidityAtEveryPlace) {
  for (size_t at = 0; at < 20; ++at) {
    const std::string before(at, 'a'), after(19 - at, 'a');
    const std::string text = before + "\xC3" + after;  // a lead byte without its continuation
    EXPECT_EQ(AsciiRun(text), at);
    EXPECT_FALSE(IsValidUTF8(text)) << at;
    EXPECT_TRUE(IsValidUTF8(before + "\xC3\xA9" + after)) << at;
  }
  EXPECT_EQ(AsciiRun(std::string(20, 'a')), 20u);
}

}  // namespace
