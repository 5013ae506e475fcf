// The header dialog's fields stored back into the header, as a table.
#include <gtest/gtest.h>

#include <string>

#include "app/GameInfoFields.h"

namespace {

TEST(GameInfoFieldsTest, TextsAreCutAndNumbersClamped) {
  GameInfo h{};
  // The text is longer than the field holds, so 63 characters remain and the string still ends in
  // a zero; the shorter reference field keeps 31.
  StoreHeaderField(kInfoWhiteItem, std::string(100, 'w'), &h);
  EXPECT_EQ(std::string(h.white), std::string(63, 'w'));
  StoreHeaderField(kInfoEventItem, std::string(70, 'e'), &h);
  EXPECT_EQ(std::string(h.event).size(), 63u);
  StoreHeaderField(kInfoReferenceItem, std::string(40, 'r'), &h);
  EXPECT_EQ(std::string(h.reference).size(), 31u);
  StoreHeaderField(kInfoAnnotatorItem, "Ann", &h);
  EXPECT_STREQ(h.annotator, "Ann");
  // The member pointer lets one loop check different fields. Values above the range go to its top,
  // 200 to 127 and 4000 to 3200, while -5 and text that is no number give 0. The header is reused,
  // so "abc" also has to replace the 127 left by the row before.
  struct Number {
    int16_t item;
    const char* text;
    int16_t GameInfo::*field;
    int16_t stored;
  } numbers[] = {
      {kInfoRoundItem, "7", &GameInfo::round, 7},         {kInfoRoundItem, "200", &GameInfo::round, 127},
      {kInfoRoundItem, "abc", &GameInfo::round, 0},       {kInfoWhiteEloItem, "4000", &GameInfo::whiteElo, 3200},
      {kInfoWhiteEloItem, "2650", &GameInfo::whiteElo, 2650}, {kInfoBlackEloItem, "x", &GameInfo::blackElo, 0},
      {kInfoBlackEloItem, "-5", &GameInfo::blackElo, 0},
  };
  for (const Number& n : numbers) {
    StoreHeaderField(n.item, n.text, &h);
    EXPECT_EQ(h.*n.field, n.stored) << n.text;
  }
  StoreHeaderField(kInfoDateItem, "1993.05.07", &h);
  EXPECT_EQ(h.year, 1993);
  EXPECT_EQ(h.month, 5);
  EXPECT_EQ(h.day, 7);
  // Dots are accepted on input, but the date is shown with hyphens.
  EXPECT_EQ(HeaderFieldText(kInfoDateItem, h), "1993-05-07");
  // An empty text clears the 1993 stored above.
  StoreHeaderField(kInfoDateItem, "", &h);
  EXPECT_EQ(h.year, 0);
}

// Zero stands for an unknown value and is shown as an empty field, not as "0".
TEST(GameInfoFieldsTest, ZerosShowEmpty) {
  GameInfo h{};
  for (int16_t item : {kInfoRoundItem, kInfoDateItem, kInfoWhiteEloItem, kInfoBlackEloItem})
    EXPECT_EQ(HeaderFieldText(item, h), "") << item;
  h.round = 3;
  h.whiteElo = 2500;
  EXPECT_EQ(HeaderFieldText(kInfoRoundItem, h), "3");
  EXPECT_EQ(HeaderFieldText(kInfoWhiteEloItem, h), "2500");
}

}  // namespace
