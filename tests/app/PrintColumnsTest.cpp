// The printed game's page layout: column widths and places, and where the
// columns break, with runs of continuation lines moving together.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/PrintColumns.h"

namespace {

// Checks the arithmetic that lays printed game text out in columns, in three steps: column widths
// and left edges, the test for a continuation line, and the break positions. The expected numbers
// fix a margin of 40 on both sides and a gap of 30 between columns, so two columns on 600 are (600
// - 80 - 30) / 2 = 245 wide.
TEST(PrintColumns, WidthsAndPlacesOnAPage600Wide) {
  EXPECT_EQ(PrintColumnWidth(600, 1), 520);
  EXPECT_EQ(PrintColumnWidth(600, 2), 245);
  EXPECT_EQ(PrintColumnLeft(0, 245), 40);
  EXPECT_EQ(PrintColumnLeft(1, 245), 315);
  EXPECT_EQ(PrintColumnWidth(600, 3), 153) << "(600 - 80 - 60) / 3";
}

TEST(PrintColumns, ContinuationLinesBeginWithATabAndNoDigit) {
  struct Case {
    std::string text;
    bool continuation;
  };
  // The Tab must be the very first character, and only a digit right after it rules the line out;
  // a Tab with nothing behind it still counts.
  const Case cases[] = {{"\tNf3 Nc6", true}, {"\t12. Nf3", false}, {"\t", true}, {"\t\r", true},
                        {"\t\x8E", true},    {"Nf3\tNc6", false}, {"", false},  {" \tNf3", false}};
  for (const Case& c : cases)
    EXPECT_EQ(IsContinuationLine(c.text.data(), int32_t(c.text.size())), c.continuation) << c.text;
}

// Lines written as their heights; a "+" marks a continuation line.
std::vector<PrintLine> Lines(const std::vector<std::string>& spec) {
  std::vector<PrintLine> lines;
  // std::stoi stops at the "+", so "30+" gives height 30 with the flag set.
  for (const std::string& s : spec) lines.push_back({std::stoi(s), s.back() == '+'});
  return lines;
}

TEST(PrintColumns, ColumnsBreakAtTheLineThatDoesNotFit) {
  struct Case {
    const char* what;
    std::vector<std::string> lines;
    int32_t body;
    std::vector<int32_t> bottoms;
  };
  // Bottoms are running offsets through the whole text, not heights per column. The last column is
  // closed at its full body: 40, 40, 40 in 100 breaks at 80 and ends at 80 + 100 = 180, unless its
  // line is taller, as in 40 + 150 = 190.
  const Case cases[] = {
      {"fits in one column", {"10", "10", "10"}, 100, {100}},
      {"no text", {}, 100, {}},
      {"exactly full", {"50", "50"}, 100, {100}},
      {"the third line starts column 2", {"40", "40", "40"}, 100, {80, 180}},
      {"three columns", {"60", "60", "60"}, 100, {60, 120, 220}},
      // Lines 3 and 4 continue line 2 (its Tab-digit line stays behind).
      {"a run moves together", {"30", "30", "30+", "30+"}, 100, {60, 160}},
      {"a run right at the top", {"30", "30+", "30+", "30+"}, 100, {30, 130}},
      {"a single line taller than the body", {"150", "10"}, 100, {150, 250}},
      {"a run that fills its column alone", {"200+", "10"}, 100, {200, 300}},
      {"a tall last line closes the last column", {"40", "150"}, 100, {40, 190}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ColumnBottoms(Lines(c.lines), c.body), c.bottoms) << c.what;
}

}  // namespace
