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

// Mac Roman bytes: 0x87 á, 0x97 ó, 0x85 Ö, 0x92 í, 0x8E é, 0x81 Å, 0xAF Ø.
TEST(TextEncoding, LettersMacRomanLacksAreSpeltInLatin) {
  const struct {
    const char* utf8;
    const char* macRoman;
  } cases[] = {
      {"Dvo\u0159\u00E1k, Anton\u00EDn", "Dvor\x87k, Anton\x92n"},                     // Czech
      {"\u0141\u00F3d\u017A, Wo\u017Aniak Pawe\u0142", "L\x97" "dz, Wozniak Pawel"},   // Polish
      {"\u0150rs, Sz\u0171cs \u0151s", "\x85rs, Sz\x9F" "cs \x9As"},                       // Hungarian
      {"\u0413\u0430\u0440\u0440\u0438 \u041A\u0430\u0441\u043F\u0430\u0440\u043E\u0432", "Garri Kasparov"},  // Russian
      {"\u0391\u03BB\u03AD\u03BE\u03B1\u03BD\u03B4\u03C1\u03BF\u03C2", "Al\x8Exandros"},  // Greek
      {"\u03A9\u03BC\u03AD\u03B3\u03B1 \u03C0", "Om\x8Ega p"},  // Greek letters Mac Roman has as signs
      {"Nguy\u1EC5n", "Nguyen"},                     // Vietnamese: only the letters Mac Roman lacks fold
      {"Jose\u0301 \u00C5s\u00D8", "Jos\x8E \x81s\xAF"},  // a combining accent; Mac Roman letters kept
      {"win \U0001F600 \u21D2 loss", "win ? ? loss"},   // no letter form
      {"caf\xC3 \xE9", "caf? ?"},                      // invalid bytes
      {"1\u20442 \u20AC", "1\xDA" "2 \xDB"},           // Mac Roman signs kept
  };
  for (const auto& c : cases) EXPECT_EQ(UTF8ToMacRomanTransliterated(c.utf8), c.macRoman) << c.utf8;
  // Long stretches reach ICU in pieces, and nothing is lost between them.
  std::string cyrillic, latin;
  for (int i = 0; i < 5000; ++i) {
    cyrillic += "\u0414";
    latin += "D";
  }
  EXPECT_EQ(UTF8ToMacRomanTransliterated(cyrillic), latin);
}

TEST(TextEncoding, ByteOrderMarks) {
  const struct {
    std::string text;
    TextBom bom;
    size_t length;
  } cases[] = {{"\xEF\xBB\xBF[", TextBom::utf8, 3},  {"\xFF\xFE[\0", TextBom::utf16LE, 2},
               {"\xFE\xFF\0[", TextBom::utf16BE, 2}, {"\xEF\xBB", TextBom::none, 0},
               {"[Event", TextBom::none, 0},          {"", TextBom::none, 0}};
  for (const auto& c : cases) {
    size_t length = 99;
    EXPECT_EQ(DetectBom(c.text, &length), c.bom) << c.text;
    EXPECT_EQ(length, c.length) << c.text;
  }
}

// UTF-16 fed in pieces cut at every place gives what it gives whole.
TEST(TextEncoding, UTF16InPieces) {
  const std::u16string text = u"a\u00E9\u0416 \U0001F600!";
  std::string le, be;
  for (char16_t u : text) {
    le += {char(u & 0xFF), char(u >> 8)};
    be += {char(u >> 8), char(u & 0xFF)};
  }
  const std::string expected = "a\u00E9\u0416 \U0001F600!";
  for (bool bigEndian : {false, true}) {
    const std::string& bytes = bigEndian ? be : le;
    for (size_t cut = 0; cut <= bytes.size(); ++cut) {
      std::string out, rest(bytes.substr(0, cut));
      rest.erase(0, AppendUTF16AsUTF8(rest, bigEndian, false, &out));
      rest += bytes.substr(cut);
      EXPECT_EQ(AppendUTF16AsUTF8(rest, bigEndian, true, &out), rest.size());
      EXPECT_EQ(out, expected) << bigEndian << " " << cut;
    }
  }
  std::string out;
  AppendUTF16AsUTF8(std::string("\x00\xDCx\x00\x3D\xD8", 6), false, true, &out);  // lone low, x, cut-off high
  EXPECT_EQ(out, "\uFFFDx\uFFFD");
}

}  // namespace
