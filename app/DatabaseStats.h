// The texts of the database window's statistics and progress: the score
// line with its performance rating, the move statistics of a position, the
// percentage of a long operation and its completion line.
#pragma once

#include <cstddef>
#include <cstdint>

struct MoveStatsSet;

// Results counted from the listed player's side: wins, draws, losses and
// games without a result.
struct ScoreCounts {
  int32_t wins = 0, draws = 0, losses = 0, others = 0;
};

// (100 W + 50 D + T/2) / T over T = W + D + L games; 0 without any.
int32_t ScorePercent(const ScoreCounts& c);

// The rating difference that a score of `percent` (1..99) stands for,
// added to (from 50) or taken from (below 50) the opponents' average.
int32_t PerformanceRating(int32_t averageElo, int32_t percent);

// "label: p%: +W=D-L", " ~O" when some games have no result, and
// " (PR r)" when `averageElo` is positive and the score lies in 1..99.
void FormatScoreLine(char* out, size_t size, const char* label, const ScoreCounts& c, int32_t averageElo);

// Words of the move-statistics text.
struct MoveStatsWords {
  const char* afterHeading;   // moves played from the position
  const char* beforeHeading;  // moves that led to it
  const char* game;
  const char* games;
  const char* score;
};
// The move statistics as text with CR line ends, at most `size` - 1
// characters.
void FormatMoveStats(char* out, size_t size, const MoveStatsSet& stats, const MoveStatsWords& words);

// The percentage done of an operation: done * 100 / (total - 1), 100 at
// the last item or with a total of 0 or 1.
int16_t ProgressPercent(int32_t done, int32_t total);

// The completion template (from the resources) with its first "%s" filled
// by `name` and its first "%d" or "%ld" by `count`; "%%" is a per-cent
// sign and any other per-cent sequence is kept as it stands, so that a
// template reads no argument that is not there.
void FillTemplate(char* out, size_t size, const char* tmpl, const char* name, int32_t count);
