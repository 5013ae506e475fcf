/*
 * Two things are checked here: how an RTF template becomes an output descriptor, and how text
 * changes line ends and character set. For a template, Use writes a file and points
 * gRTFTemplateSpec at it, then SetRTFFormat reads it; the text before the body's word Player
 * becomes docPrefix, and named styles in its style sheet become tags. For line ends, Converted
 * passes a text through a handle, with CR standing for the Mac Roman side and LF or CRLF for the
 * outside.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "FileTestSupport.h"
#include "FormatTestSupport.h"
#include "chess/ChessFontMap.h"
#include "chess/LineEndings.h"
#include "chess/RTFTemplate.h"

namespace {

// The template spec and the font map in force are globals, so TearDown resets both; otherwise the
// next test would start from this one's template.
class RTFTemplateTest : public testing::Test {
 protected:
  // Returns void because the ASSERT macros need it; a failed one leaves only this helper, not the
  // calling test.
  void Use(const std::string& rtf) {
    std::string path = TestTempDir() + "/template.rtf";
    WriteFileBytes(path, rtf);
    ASSERT_EQ(FSPathMakeFSSpec(path.c_str(), &gRTFTemplateSpec), noErr);
  }
  void TearDown() override {
    gRTFTemplateSpec = FSSpec{};
    UseMapping(nullptr);
  }
  TestPrefs prefs{{}};
};

TEST_F(RTFTemplateTest, WithoutTemplateTheBuiltInDescriptor) {
  OutFormat* fmt = SetRTFFormat();
  EXPECT_STREQ(fmt->docPrefix, kRTFDocPrefix);
  EXPECT_EQ(fmt->figFont, 1889);
  EXPECT_STREQ(fmt->paragraph, "\\par\r");
  EXPECT_EQ(gPrintFontMapping, gDefaultMapping);
}

TEST_F(RTFTemplateTest, PlayerInTheTitleOnlyIsIgnored) {
  // A Player inside the info group does not mark where the games go, and with no other one the
  // built-in descriptor is used.
  Use("{\\rtf1{\\info{\\title Player}}Text}");
  EXPECT_STREQ(SetRTFFormat()->docPrefix, kRTFDocPrefix);
}

TEST_F(RTFTemplateTest, OpenGroupsAreClosedDownToTheDocument) {
  Use("{\\rtf1{\\info{\\title Player}} \\{ {\\b {\\i Player} x} y}");
  // At the body's Player the document, \b and \i groups are open. The inner two are closed, hence
  // "}}", and the document's stays open for the games. The escaped brace opens no group, so it
  // adds no closing one.
  EXPECT_STREQ(SetRTFFormat()->docPrefix, "{\\rtf1{\\info{\\title Player}} \\{ {\\b {\\i }}");
}

TEST_F(RTFTemplateTest, DeepNestingNeverOverruns) {
  Use(std::string(20000, '{') + "Player");
  std::string prefix = SetRTFFormat()->docPrefix;
  // Of 20000 open groups all but the outermost are closed, which leaves 19999 closing braces.
  EXPECT_EQ(prefix, std::string(20000, '{') + std::string(19999, '}'));
}

TEST_F(RTFTemplateTest, StylesAndTheDiagramFont) {
  Use("{\\rtf1{\\fonttbl{\\f0\\froman Times;}{\\f77\\fnil Vyx Chess;}}"
      "{\\stylesheet{\\s2 \\qj \\f0\\fs28 \\sbasedon0\\snext1 Title;}{\\s1 \\qc \\f77\\fs36 \\sbasedon0 Diagram;}}"
      "\\pard Player\\par}");
  OutFormat* fmt = SetRTFFormat();
  EXPECT_STREQ(fmt->titleTag, "");  // font 0: no usable style
  // The tag keeps the style's number and formatting, but not \sbasedon0 or the style's name.
  EXPECT_STREQ(fmt->diagTag, "\\pard\\plain \\s1 \\qc \\f77\\fs36\r");
  EXPECT_STREQ(fmt->mainTag, "");
  EXPECT_EQ(fmt->figFont, 77);
  EXPECT_STREQ(fmt->docPrefix, "{\\rtf1{\\fonttbl{\\f0\\froman Times;}{\\f77\\fnil Vyx Chess;}}"
                               "{\\stylesheet{\\s2 \\qj \\f0\\fs28 \\sbasedon0\\snext1 Title;}{\\s1 \\qc \\f77\\fs36 "
                               "\\sbasedon0 Diagram;}}\\pard ");
  EXPECT_EQ(gPrintFontMapping[kWKing], 'K');
  // These names come from the built-in prefix passed in; the template above has neither font 1889
  // nor font 20.
  EXPECT_EQ(TemplateFontName(kRTFDocPrefix, 1889), "Linares");
  EXPECT_EQ(TemplateFontName(kRTFDocPrefix, 20), "Times");
}

TEST(GetRTFStyleTest, BuiltInStyleSheet) {
  int16_t font = 0;
  EXPECT_EQ(GetRTFStyle(kRTFDocPrefix, "Title", &font),
            "\\pard\\plain \\s2 \\qj\\brdrt\\brsp60\\brdrs \\brdrb\\brsp60\\brdrs \\f20\\fs28\r");
  EXPECT_EQ(font, 20);
  EXPECT_EQ(GetRTFStyle(kRTFDocPrefix, "Diagram", &font), "\\pard\\plain \\s1 \\qc \\f1889\\fs36\r");
  EXPECT_EQ(font, 1889);
  EXPECT_EQ(GetRTFStyle(kRTFDocPrefix, "Missing", &font), "");
  // A style that names no font gives no tag, like the one with font 0 in the template above.
  EXPECT_EQ(GetRTFStyle("{\\stylesheet{\\s1 Title;}}", "Title", &font), "");
}

// The text is copied by its size, so NUL bytes inside it reach the converter too.
std::string Converted(const std::string& text, int16_t from, int16_t to) {
  Handle h = NewHandle(Size(text.size()));
  std::memcpy(*h, text.data(), text.size());
  ConvertLineEndings(h, from, to);
  return HandleText(h);
}

TEST(LineEndingsTest, KindsAndCodePages) {
  // 0xE9 is e acute in 1252 (Mac Roman 0x8E); 0xDF sharp s (Mac Roman 0xA7).
  EXPECT_EQ(Converted("caf\xE9\r\nStra\xDF" "e\r\n", kLineEndsDetect, kLineEndsCR), "caf\x8E\rStra\xA7" "e\r");
  // LF is an outside form, so the 1252 letter stays as it is and only the line end changes.
  EXPECT_EQ(Converted("caf\xE9\r\nx", kLineEndsDetect, kLineEndsLF), "caf\xE9\nx");
  EXPECT_EQ(Converted("caf\xC3\xA9\nx", kLineEndsDetect, kLineEndsCR), "caf\x8E\rx");  // UTF-8
  EXPECT_EQ(Converted("a line of ASCII, Gr\xC3\xBCnfeld \xE4\xB8\xAD\nRen\xC3\xA9\n", kLineEndsDetect, kLineEndsCR),
            "a line of ASCII, Gr\x9F" "nfeld zhong\rRen\x8E\r");  // the last spelt in Latin letters
  EXPECT_EQ(Converted("a\rb\r", kLineEndsCR, kLineEndsCRLF), "a\r\nb\r\n");
  // Going outward from CR, Mac Roman 0x8E becomes 1252 0xE9.
  EXPECT_EQ(Converted("caf\x8E\r", kLineEndsCR, kLineEndsLF), "caf\xE9\n");
  // Without a line end there is no kind to detect, so even the accented byte stays unchanged.
  EXPECT_EQ(Converted("no line end \xE9", kLineEndsDetect, kLineEndsCR), "no line end \xE9");
  EXPECT_EQ(Converted("a\nb", kLineEndsLF, kLineEndsLF), "a\nb");
  // Into the system: 1252 letters Mac Roman lacks are spelt, NULs are blanks,
  // and a byte-order mark decides the encoding even when the line ends stay.
  EXPECT_EQ(Converted("\x8Amirin \xBD\r\n", kLineEndsDetect, kLineEndsCR), "Smirin  1/2\r");
  // The length is given because a plain literal would end at its first NUL.
  EXPECT_EQ(Converted(std::string("a\0b\n\0", 5), kLineEndsDetect, kLineEndsCR), "a b\r ");
  EXPECT_EQ(Converted("\xEF\xBB\xBF" "caf\xC3\xA9\r", kLineEndsCR, kLineEndsCR), "caf\x8E\r");
  // Big-endian UTF-16: after the mark FE FF come three two-byte characters, which give three Mac
  // Roman bytes.
  EXPECT_EQ(Converted(std::string("\xFE\xFF\0c\0\xE9\0\n", 8), kLineEndsDetect, kLineEndsCR), "c\x8E\r");
  EXPECT_EQ(Converted(std::string("a\0\r", 3), kLineEndsCR, kLineEndsLF), std::string("a\0\n", 3));  // outward as is
}

// Long texts are converted a piece at a time, in place while the Mac Roman
// is no longer, and joined in memory from where a spelling makes it longer.
TEST(LineEndingsTest, LongTextsInPieces) {
  auto repeated = [](const char* line, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += line;
    return text;
  };
  const int many = 200000;  // a few megabytes
  // A spelling can outgrow its source: "zhong" takes five bytes for three, so the third case's
  // lines go from 14 bytes to 15. In the last case the first line shrinks from 3 bytes to 2, while
  // each closing line grows from 4 to 6.
  const struct {
    std::string text, macRoman;
  } cases[] = {
      {repeated("caf\xC3\xA9 Dvo\xC5\x99\xC3\xA1k\n", many), repeated("caf\x8E Dvor\x87k\r", many)},
      {repeated("caf\xE9 \x8Amirin\r\n", many), repeated("caf\x8E Smirin\r", many)},  // 1252
      {repeated("Gr\xC3\xBCnfeld \xE4\xB8\xAD\n", 100), repeated("Gr\x9Fnfeld zhong\r", 100)},
      // One byte shorter in the first piece, then longer in the second.
      {"\xC3\xA9\n" + repeated("1. e4 e5\n", many) + repeated("\xE4\xB8\xAD\n", 100),
       "\x8E\r" + repeated("1. e4 e5\r", many) + repeated("zhong\r", 100)},
  };
  for (const auto& c : cases) {
    const std::string converted = Converted(c.text, kLineEndsDetect, kLineEndsCR);
    EXPECT_EQ(converted.size(), c.macRoman.size());
    // Compared inside EXPECT_TRUE so that a failure prints the first 20 bytes, not megabytes of
    // text.
    EXPECT_TRUE(converted == c.macRoman) << c.text.substr(0, 20);
  }
}

TEST(LineEndingsTest, CodePageMaps) {
  // The maps cover only bytes from 0x80 up, so the index is the byte less 0x80: 0x8E is entry 14.
  // A '?' stands for a byte with no twin.
  EXPECT_EQ(mac2dos_map[0x8E - 0x80], 0xE9);
  EXPECT_EQ(dos2mac_map[0xE9 - 0x80], 0x8E);
  EXPECT_EQ(mac2dos_map[0xF0 - 0x80], '?');  // the Apple logo has no 1252 twin
  EXPECT_EQ(dos2mac_map[0x81 - 0x80], '?');  // unused in 1252
  EXPECT_EQ(dos2mac_map[0x80 - 0x80], 0xDB);  // the euro sign
}

}  // namespace
