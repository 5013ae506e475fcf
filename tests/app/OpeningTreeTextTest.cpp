// The opening tree's numbers: scores, the five columns of a row, and the
// book move drawn at random by game count.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "app/OpeningTreeText.h"
#include "database/MoveStats.h"

namespace {

struct RowSpec {
  const char* text;
  int32_t counts[4];
};

MoveStatsSet Tree(int16_t minPly, const std::vector<RowSpec>& rows) {
  MoveStatsSet set{};
  set.minPly = minPly;
  for (const RowSpec& r : rows) {
    MoveStatsRow& row = set.after[set.afterCount++];
    std::strcpy(row.text, r.text);
    std::memcpy(row.counts, r.counts, sizeof row.counts);
  }
  return set;
}

TEST(OpeningTreeText, ScoresRoundWhitesResult) {
  struct Case {
    int32_t w, d, l, score;
  };
  const Case cases[] = {{5, 3, 2, 65}, {0, 0, 0, 0}, {0, 1, 0, 50}, {1, 0, 2, 33}, {2, 1, 0, 83},
                        {INT_MAX, INT_MAX, 0, 75}};
  for (const Case& c : cases) EXPECT_EQ(TreeScore(c.w, c.d, c.l), c.score) << c.w << " " << c.d << " " << c.l;
}

TEST(OpeningTreeText, RowsShowGamesShareScoreAndResults) {
  // 400 games: one with a single game, one with 40, the rest in a third row.
  const MoveStatsSet tree = Tree(4, {{"Nf3", {1, 0, 0, 0}}, {"d4", {20, 12, 6, 2}}, {"e4", {150, 150, 50, 9}}});
  const TreeRowText single = FormatTreeRow(tree, 0, true);
  EXPECT_EQ(single.move, "3.Nf3 ");
  EXPECT_EQ(single.games, "1");
  EXPECT_EQ(single.share, "(0.3%)");
  EXPECT_EQ(single.score, "100%:");
  EXPECT_EQ(single.results, "+1=0-0");
  const TreeRowText forty = FormatTreeRow(tree, 1, false);
  EXPECT_EQ(forty.move, "3 d4  ");
  EXPECT_EQ(forty.games, "40");
  EXPECT_EQ(forty.share, "(10%)");
  EXPECT_EQ(forty.score, "68%:") << "(2000 + 600 + 19) / 38";
  EXPECT_EQ(forty.results, "+20=12-6");
  const MoveStatsSet black = Tree(5, {{"Nf6", {0, 0, 4, 0}}, {"exd5", {0, 0, 0, 0}}});
  EXPECT_EQ(FormatTreeRow(black, 0, true).move, "3... Nf6 ");
  EXPECT_EQ(FormatTreeRow(black, 0, false).move, "3... Nf6 ");
  EXPECT_EQ(FormatTreeRow(black, 0, false).score, "0%:");
  EXPECT_EQ(FormatTreeRow(black, 1, false).move, "3... exd5");
  EXPECT_EQ(FormatTreeRow(black, 1, false).share, "(0.0%)");
}

// A source that gives its numbers in turn.
std::vector<int> gNumbers;
size_t gNext = 0;
int Scripted() { return gNumbers[gNext++ % gNumbers.size()]; }

TEST(OpeningTreeText, RandomMovesNeedFourGames) {
  gNumbers = {0, 1, 2, 3, 12345};
  EXPECT_EQ(RandomTreeMove(Tree(0, {{"e4", {1, 1, 0, 0}}, {"d4", {0, 0, 1, 0}}}), Scripted), "");
  MoveStatsSet unavailable = Tree(0, {{"e4", {9, 9, 9, 0}}});
  unavailable.unavailable = true;
  EXPECT_EQ(RandomTreeMove(unavailable, Scripted), "");
  const MoveStatsSet single = Tree(0, {{"c4", {1, 1, 1, 1}}});
  for (int i = 0; i < 10; ++i) EXPECT_EQ(RandomTreeMove(single, Scripted), "c4");
}

TEST(OpeningTreeText, RandomMovesFollowTheGameCounts) {
  // Numbers 0..3 of 4 games: 0 falls on the first row, 1 to 3 on the second.
  const MoveStatsSet tree = Tree(0, {{"e4", {1, 0, 0, 0}}, {"d4", {1, 1, 0, 1}}});
  gNumbers = {0, 1, 2, 3};
  gNext = 0;
  std::string drawn;
  for (int i = 0; i < 4; ++i) drawn += RandomTreeMove(tree, Scripted) + " ";
  EXPECT_EQ(drawn, "e4 d4 d4 d4 ");

  // The library's own generator, seeded: shares near 10, 30 and 60 per cent.
  const MoveStatsSet weighted = Tree(0, {{"c4", {10, 0, 0, 0}}, {"d4", {10, 20, 0, 0}}, {"e4", {20, 20, 20, 0}}});
  std::srand(7);
  std::map<std::string, int> seen;
  for (int i = 0; i < 6000; ++i) ++seen[RandomTreeMove(weighted, std::rand)];
  EXPECT_NEAR(seen["c4"], 600, 120);
  EXPECT_NEAR(seen["d4"], 1800, 180);
  EXPECT_NEAR(seen["e4"], 3600, 200);
}

// Counts past 32 bits in all and the two-part random number stay in range.
TEST(OpeningTreeText, HugeTreesDrawWithoutOverflow) {
  const MoveStatsSet tree = Tree(0, {{"e4", {INT_MAX, INT_MAX, 0, 0}}, {"d4", {INT_MAX, INT_MAX, INT_MAX, 0}}});
  gNumbers = {RAND_MAX};
  EXPECT_EQ(RandomTreeMove(tree, Scripted), "d4") << "RAND_MAX * 65537 modulo 5 * INT_MAX is 2 * INT_MAX: d4's first";
  gNumbers = {0, 0};
  EXPECT_EQ(RandomTreeMove(tree, Scripted), "e4");
  const MoveStatsSet second = Tree(0, {{"e4", {40000, 0, 0, 0}}, {"d4", {INT_MAX, INT_MAX, 0, 0}}});
  gNumbers = {40000, 0};
  EXPECT_EQ(RandomTreeMove(second, Scripted), "d4");
}

}  // namespace
