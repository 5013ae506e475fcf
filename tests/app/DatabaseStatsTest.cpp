// The texts of the database window's statistics and progress: the score
// line and its performance rating, the move statistics, the percentage of
// a long operation and the completion line filled from a template.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "app/DatabaseStats.h"
#include "database/MoveStats.h"

namespace {

std::string Score(ScoreCounts c, int32_t elo) {
  char line[128];
  FormatScoreLine(line, sizeof line, "Score", c, elo);
  return line;
}

std::string Filled(const char* tmpl, const char* name, int32_t count) {
  char line[64];
  FillTemplate(line, sizeof line, tmpl, name, count);
  return line;
}

}  // namespace

TEST(DatabaseStatsTest, TheScoreLineAndItsPerformanceRating) {
  struct Case {
    ScoreCounts counts;
    int32_t elo;
    const char* line;
  } cases[] = {
      // Three wins as Black and a draw, counted from the player's side.
      {{3, 1, 0, 0}, 0, "Score: 88%: +3=1-0"},
      {{3, 1, 0, 0}, 2500, "Score: 88%: +3=1-0 (PR 2836)"},
      {{1, 0, 1, 0}, 2500, "Score: 50%: +1=0-1 (PR 2500)"},
      {{1, 0, 3, 2}, 2400, "Score: 25%: +1=0-3 ~2 (PR 2207)"},
      // 100 % and 0 % show no rating.
      {{4, 0, 0, 0}, 2500, "Score: 100%: +4=0-0"},
      {{0, 0, 4, 0}, 2500, "Score: 0%: +0=0-4"},
      {{0, 0, 0, 5}, 2500, "Score: 0%: +0=0-0 ~5"},
  };
  for (const Case& c : cases) EXPECT_EQ(Score(c.counts, c.elo), c.line);
}

TEST(DatabaseStatsTest, ThePerformanceTableIsTheNormalDistributions) {
  // 83 % stands for 273 points, between 262 at 82 % and 284 at 84 %.
  EXPECT_EQ(PerformanceRating(2000, 83), 2273);
  EXPECT_EQ(PerformanceRating(2000, 17), 1727);
  for (int p = 51; p <= 99; ++p) EXPECT_GT(PerformanceRating(0, p), PerformanceRating(0, p - 1)) << p;
  EXPECT_EQ(PerformanceRating(2000, 99), 2688);
  EXPECT_EQ(PerformanceRating(2000, 1), 1312);
}

TEST(DatabaseStatsTest, TheMoveStatisticsText) {
  MoveStatsSet set{};
  set.afterCount = 2;
  set.after[0] = MoveStatsRow{1, 2, 0, 0, 0, "c5", {3, 1, 0, 0}, 0};
  set.after[1] = MoveStatsRow{2, 2, 0, 0, 0, "e5", {0, 0, 1, 0}, 0};
  set.beforeCount = 2;
  set.before[0] = MoveStatsRow{3, 3, 0, 0, 0, "Nf3", {1, 0, 0, 0}, 0};
  set.before[1] = MoveStatsRow{4, 2, 0, 0, 0, "e4", {2, 1, 1, 0}, 0};
  char text[2000];
  FormatMoveStats(text, sizeof text, set, MoveStatsWords{"After", "Before", "game", "games", "Score"});
  EXPECT_STREQ(text,
               "After:\r"
               "\t2 c5  \t(4 games (80%)\tScore: 88%: +3=1-0)\r"
               "\t2 e5  \t(1 game (20%)\tScore: 0%: +0=0-1)\r"
               "Before:\r"
               "    2 Nf3  (1 game)\r"
               "    1... e4   (4 games)\r");
  // The text is cut to its buffer.
  char small[20];
  FormatMoveStats(small, sizeof small, set, MoveStatsWords{"After", "Before", "game", "games", "Score"});
  EXPECT_EQ(std::strlen(small), 19u);
}

TEST(DatabaseStatsTest, ThePercentageDone) {
  struct Case {
    int32_t done, total;
    int16_t percent;
  } cases[] = {{0, 101, 0}, {50, 101, 50}, {99, 101, 99}, {100, 101, 100}, {250, 101, 100},
               {0, 1, 100}, {0, 0, 100},   {3, 0, 100},   {-5, 10, 0},    {2000000000, 2100000000, 95}};
  for (const Case& c : cases) EXPECT_EQ(ProgressPercent(c.done, c.total), c.percent) << c.done << "/" << c.total;
}

TEST(DatabaseStatsTest, ACompletionTemplateReadsOnlyTheArgumentsThereAre) {
  struct Case {
    const char* tmpl;
    const char* line;
  } cases[] = {
      {"%s: %ld games", "Found: 12 games"},
      {"%ld games %s", "12 games Found"},  // a language may put the number first
      {"%s: %d game", "Found: 12 game"},
      {"100%% %s", "100% Found"},
      // Conversions beyond the two are written as they stand.
      {"%s %s %ld %ld %n %x %p %99999s", "Found %s 12 %ld %n %x %p %99999s"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Filled(c.tmpl, "Found", 12), c.line) << c.tmpl;
  // Cut to the room there is.
  char line[8];
  FillTemplate(line, sizeof line, "%s: %ld games", "Found", 12);
  EXPECT_STREQ(line, "Found: ");
}
