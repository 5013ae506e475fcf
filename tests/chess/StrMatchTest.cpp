#include <gtest/gtest.h>

#include <cstring>

#include "chess/GameDataReaders.h"
#include "chess/StrMatch.h"

namespace {

Boolean Match(const char* name, const char* pattern) {
  return StrMatch(name, pattern, int16_t(std::strlen(name)));
}

TEST(StrMatchTest, PrefixWildcardAndEndMark) {
  struct Case {
    const char* name;
    const char* pattern;
    bool match;
  } cases[] = {
      {"Alder", "Ald*", true},   {"Ald", "Ald*", false},    {"Alder", "A*r", true},
      {"Alder", "Ald", true},    {"Ald", "Alder", false},   {"Alder", "Alder#", true},
      {"Alders", "Alder#", false}, {"van der Berg", "Van der ", true},
      {"Van Berg", "Van der ", false}, {"a*b", "A*B", true}, {"Jean-Luc", "jean luc", true},
      {"\x80" "lex", "Alex", true},  // accented capital folds to its base letter
      {"\x8E" "t\x8E", "ETE#", true},
  };
  for (const Case& c : cases) EXPECT_EQ(Match(c.name, c.pattern), c.match) << c.name << " / " << c.pattern;
}

TEST(StrMatchTest, LengthLimitsTheName) {
  EXPECT_TRUE(StrMatch("Alderman", "Alder#", 5));
  EXPECT_FALSE(StrMatch("Alderman", "Alderm", 5));
}

TEST(GameDataReadersTest, DispatchByType) {
  GameDataReaders saved = gGameDataReaders;
  auto text = [](Handle, CChessObj*, int16_t mode) -> int16_t { return int16_t(mode + 40); };
  gGameDataReaders.text = text;
  EXPECT_EQ(GameDataReaderFor(4), text);
  EXPECT_EQ(GameDataReaderFor(5), text);
  EXPECT_EQ(GameDataReaderFor(1), nullptr);
  EXPECT_EQ(GameDataReaderFor(7), nullptr);
  gGameDataReaders = saved;
}

}  // namespace
