/*
 * Checks name matching, equality of two-word position hashes, and the printed character map. The
 * map test captures its output by swapping the global text hook, console and print switch, and
 * puts all three back before its first check.
 */
#include <gtest/gtest.h>

#include "chess/NameMatch.h"

namespace {

TEST(NameMatch, InitialsAndBareSurnames) {
  struct Case {
    const char* a;
    const char* b;
    bool match;
  } cases[] = {
      {"Berg", "Berg, J", true},          {"Berg, J", "Berg", true},
      {"Berg, Jan", "Berg, J", true},     {"Berg J", "Berg, Jan", true},
      {"Berg", "Bergman", false},         {"Berg, Jan", "Berg, Piet", false},
      {"Berg, Jan", "Berg, Jan", true},   {"Jan Berg", "Berg, Jan", false},
      {"", "", true},
  };
  for (const Case& c : cases) EXPECT_EQ(bool(NameMatch(c.a, c.b)), c.match) << c.a << " ~ " << c.b;
}

// The names differ from the 64th character on, so a match shows that the rest is ignored.
TEST(NameMatch, LongNamesCompareTheirFirst63Characters) {
  std::string a(80, 'a'), b = std::string(63, 'a') + "bbbb";
  EXPECT_TRUE(NameMatch(a.c_str(), b.c_str()));
}

TEST(EqualHash, BothWordsMustAgree) {
  EXPECT_TRUE(EqualHash(PosHash{1, 2}, PosHash{1, 2}));
  EXPECT_FALSE(EqualHash(PosHash{1, 2}, PosHash{1, 3}));
  EXPECT_FALSE(EqualHash(PosHash{0, 2}, PosHash{1, 2}));
}

}  // namespace

#include <string>

#include "foundation/Logging.h"

namespace {

std::string gConsoleText;

TEST(PrintMap2DosMap, TwoLinesOfTheUpperHalf) {
  const TextWindowHooks savedHooks = gTextWindowHooks;
  CDisplayText* const savedConsole = gConsole;
  const Boolean savedEnable = gEnablePrintf;
  gConsoleText.clear();
  gTextWindowHooks.appendStyleText = [](CDisplayText*, const char* text, int32_t length) {
    gConsoleText.append(text, size_t(length));
  };
  // The hook ignores its window argument, so any non-null address can stand for the console.
  gConsole = reinterpret_cast<CDisplayText*>(&gConsoleText);
  gEnablePrintf = 1;
  print_map2dos_map();
  gTextWindowHooks = savedHooks;
  gConsole = savedConsole;
  gEnablePrintf = savedEnable;

  // Each line is 128 characters and a newline. The second therefore starts at index 129 and holds
  // codes 128 to 255 unchanged.
  ASSERT_EQ(gConsoleText.size(), 2u * 129u) << gConsoleText;
  EXPECT_EQ(uint8_t(gConsoleText[0]), 0xC4);  // Mac Roman A umlaut is 1252 0xC4
  EXPECT_EQ(uint8_t(gConsoleText[0x8E - 0x80]), 0xE9);  // e acute
  EXPECT_EQ(gConsoleText[128], '\n');
  for (int c = 128; c < 256; ++c) EXPECT_EQ(uint8_t(gConsoleText[129 + c - 128]), c);
}

}  // namespace
