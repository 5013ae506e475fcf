#include <gtest/gtest.h>

#include <cstring>

#include "chess/GameDataReaders.h"
#include "chess/StrMatch.h"

namespace {

Boolean Match(const char* name, const char* pattern) {
  return StrMatch(name, pattern, int16_t(std::strlen(name)));
}

// The fold table: separators and case fold away, accented letters match
// their base letters. (Wildcards and the end mark: ConvertNameTest.)
TEST(StrMatchTest, FoldTable) {
  EXPECT_TRUE(Match("van der Berg", "Van der "));
  EXPECT_FALSE(Match("Van Berg", "Van der "));
  EXPECT_TRUE(Match("Jean-Luc", "jean luc"));
  EXPECT_TRUE(Match("Jean_Luc", "JEAN LUC"));
  EXPECT_TRUE(Match("\x80" "lex", "Alex"));    // A with diaeresis
  EXPECT_TRUE(Match("\x8E" "t\x8E", "ETE#"));  // e acute
  EXPECT_TRUE(Match("\xAF" "rsted", "Orsted"));  // O slash
  EXPECT_EQ(ematch['q'], 'Q');
  EXPECT_EQ(ematch[0xE8], 'Y');
  EXPECT_EQ(ematch[0xA5], ' ');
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
