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
