// The notation pane's replaced range and its figurines, as tables.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/Figurines.h"
#include "app/NotationDiff.h"
#include "toolbox/memory/Endian.h"

namespace {

// Old and new notation are compared as text plus style runs, and the tests check how much is kept
// at either end and how the styles of the middle are cut out. Styles are written as readable
// entries, which Scrap packs into the bytes the tested functions take. The last test turns
// figurine letters into parser bytes and into another language's letters, both of which edit their
// buffers in place.
struct StyleEntry {
  int32_t start;
  int16_t font;
  uint8_t face;
  uint16_t red;
};

// The layout is a big-endian run count in 2 bytes, then 20 bytes a run with the start at 0, the
// font at 8, the face at 10, the size at 12 and red at 14. Two runs take 42 bytes, and fields not
// set stay zero.
std::vector<uint8_t> Scrap(const std::vector<StyleEntry>& runs) {
  std::vector<uint8_t> s(2 + 20 * runs.size(), 0);
  PutBE16(s.data(), uint16_t(runs.size()));
  for (size_t i = 0; i < runs.size(); ++i) {
    uint8_t* r = s.data() + 2 + 20 * i;
    PutBE32(r, uint32_t(runs[i].start));
    PutBE16(r + 8, uint16_t(runs[i].font));
    r[10] = runs[i].face;
    PutBE16(r + 12, 12);
    PutBE16(r + 14, runs[i].red);
  }
  return s;
}

TextChange Diff(const std::string& a, const std::vector<StyleEntry>& ra, const std::string& b, const std::vector<StyleEntry>& rb) {
  const std::vector<uint8_t> sa = Scrap(ra), sb = Scrap(rb);
  return DiffNotation(a.data(), int32_t(a.size()), sa.data(), int32_t(sa.size()), b.data(), int32_t(b.size()),
                      sb.data(), int32_t(sb.size()));
}

TEST(NotationDiffTest, OnlyTheDifferingMiddleIsReplaced) {
  const std::vector<StyleEntry> one{{0, 1, 0, 0}};
  // From Nf3 to Nc3 the texts share "1. e4 e5 2. N", 13 characters, and the final "3", so one
  // letter is replaced. Equal texts count wholly as prefix, with suffix 0.
  struct Case {
    std::string oldText, newText;
    int32_t prefix, suffix;
    bool unchanged;
  } cases[] = {
      {"1. e4 e5 2. Nf3", "1. e4 e5 2. Nf3", 15, 0, true},
      {"1. e4 e5 2. Nf3", "1. e4 e5 2. Nc3", 13, 1, false},
      {"1. e4 e5", "1. e4 e5 2. Nf3", 8, 0, false},      // appended
      {"1. e4 e5 2. Nf3", "1. e4 e5", 8, 0, false},      // cut off
      {"aaaa", "aa", 2, 0, false},                       // the suffix never overlaps the prefix
      {"xab", "yab", 0, 2, false},
      {"", "1. d4", 0, 0, false},
      {"abc", "", 0, 0, false},
  };
  for (const Case& c : cases) {
    const TextChange t = Diff(c.oldText, one, c.newText, one);
    EXPECT_EQ(t.prefix, c.prefix) << c.oldText << " -> " << c.newText;
    EXPECT_EQ(t.suffix, c.suffix) << c.oldText << " -> " << c.newText;
    EXPECT_EQ(t.unchanged, c.unchanged) << c.oldText << " -> " << c.newText;
    // The two kept ends together never exceed the shorter text, or the middle would have a
    // negative length.
    EXPECT_LE(t.prefix + t.suffix, int32_t(std::min(c.oldText.size(), c.newText.size())));
  }
}

TEST(NotationDiffTest, AChangeOfStyleAloneReplacesItsRun) {
  const std::string text = "1. e4 e5 2. Nf3 Nc6";
  // The current move's emphasis moves from "e5" (6..8) to "Nf3" (12..15).
  const std::vector<StyleEntry> before{{0, 1, 0, 0}, {6, 1, 1, 0}, {8, 1, 0, 0}};
  const std::vector<StyleEntry> after{{0, 1, 0, 0}, {12, 1, 1, 0}, {15, 1, 0, 0}};
  const TextChange t = Diff(text, before, text, after);
  // Position 6 is emphasised before and plain after, so the common part ends there though the
  // letters agree.
  EXPECT_FALSE(t.unchanged);
  EXPECT_EQ(t.prefix, 6);
  EXPECT_EQ(t.suffix, 0) << "equal texts leave no common end to keep";
  // With the text changing too, the runs that agree at the end are kept.
  const TextChange both = Diff("1. e4 e5 2. Nf3 Nc6", {{0, 1, 0, 0}, {6, 1, 1, 0}, {8, 1, 0, 0}},
                               "1. e4 e5 2. Nc3 Nc6", {{0, 1, 0, 0}, {12, 1, 1, 0}, {15, 1, 0, 0}});
  EXPECT_EQ(both.prefix, 6);
  EXPECT_EQ(both.suffix, 4);
  // A colour differing in a run the texts share.
  const TextChange c = Diff(text, {{0, 1, 0, 0}, {9, 1, 0, 32000}}, text, {{0, 1, 0, 0}, {9, 1, 0, 0}});
  EXPECT_EQ(c.prefix, 9);
  EXPECT_EQ(c.suffix, 0);
}

TEST(NotationDiffTest, TheMiddlesRunsStartAtZero) {
  const std::string text = "1. e4 e5 2. Nf3 Nc6";
  const std::vector<uint8_t> styles = Scrap({{0, 1, 0, 0}, {6, 1, 1, 0}, {8, 1, 0, 0}, {12, 54, 0, 0}});
  // The text has 19 characters, so 19 - 5 = 14 is the middle's end.
  const TextChange change{7, 5, false};  // the middle is text[7, 14)
  const std::vector<uint8_t> middle = MiddleStyles(styles.data(), int32_t(styles.size()), int32_t(text.size()), change);
  // The run at 0 ends before the middle. The one at 6 is already under way at 7, so it is moved to
  // start at 0.
  ASSERT_EQ(GetBE16(middle.data()), 3);
  EXPECT_EQ(GetBE32(middle.data() + 2), 0u);
  EXPECT_EQ(GetBE32(middle.data() + 22), 1u);  // 8 - 7
  EXPECT_EQ(GetBE32(middle.data() + 42), 5u);  // 12 - 7
  EXPECT_EQ(GetBE16(middle.data() + 42 + 8), 54);
}

TEST(FigurinesTest, BothWays) {
  // The letters S and L stand for knight and bishop here, as the results below show.
  const char* german = "BTSLDK";
  // "Sf3" in the figurine font (its letter N) and "Lb5" underlined.
  std::string text = "1. Nf3 a6 2. Lb5 Le2";
  const std::vector<uint8_t> styles =
      Scrap({{0, 1, 0, 0}, {3, kFigurineFont, 0, 0}, {4, 1, 0, 0}, {13, 1, kUnderlineFace, 0}, {14, 1, 0, 0}});
  // The conversion writes into its buffer, so it gets a copy and the original is kept for the
  // second conversion.
  std::string parser = text;
  FigurinesToParserBytes(parser.data(), int32_t(parser.size()), styles.data(), int32_t(styles.size()), german);
  EXPECT_EQ(uint8_t(parser[3]), 0xFA);   // knight
  EXPECT_EQ(uint8_t(parser[13]), 0xFB);  // bishop
  EXPECT_EQ(parser[17], 'L') << "a letter that is not underlined stays";
  // This conversion changes the styles as well as the text, hence another copy.
  std::vector<uint8_t> clip = styles;
  FigurinesToLetters(text.data(), int32_t(text.size()), clip.data(), int32_t(clip.size()), german);
  EXPECT_EQ(text, "1. Sf3 a6 2. Lb5 Le2");
  // The second run begins at byte 22, and its font is 8 bytes further on.
  EXPECT_EQ(GetBE16(clip.data() + 22 + 8), 1) << "the application font";
  // The new letter is underlined, the same sign by which the "L" at 13 was recognised as a piece.
  EXPECT_EQ(clip[22 + 10] & kUnderlineFace, kUnderlineFace);
}

}  // namespace
