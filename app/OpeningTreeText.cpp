/*
 * Turns the result counts of the after-rows into display strings and a weighted random choice.
 * RowGames and TreeTotal supply both the share column and the draw, so a move's chance follows the
 * share shown.
 */
#include "app/OpeningTreeText.h"

#include <cmath>
#include <cstdio>

#include "database/MoveStats.h"

int32_t TreeScore(int64_t whiteWins, int64_t draws, int64_t blackWins) {
  const int64_t n = whiteWins + draws + blackWins;
  if (n <= 0) return 0;
  // Adding n / 2 rounds to nearest: 3 wins, 2 draws and 1 loss give 403 / 6 = 67.
  return int32_t((100 * whiteWins + 50 * draws + n / 2) / n);
}

int64_t RowGames(const MoveStatsRow& row) {
  // The first count is widened so that the whole sum runs in 64 bits.
  return int64_t(row.counts[0]) + row.counts[1] + row.counts[2] + row.counts[3];
}

int64_t TreeTotal(const MoveStatsSet& stats) {
  int64_t total = 0;
  for (int16_t i = 0; i < stats.afterCount; ++i) total += RowGames(stats.after[i]);
  return total;
}

TreeRowText FormatTreeRow(const MoveStatsSet& stats, int16_t row, bool punctuation) {
  const MoveStatsRow& r = stats.after[row];
  // An odd ply is Black's: minPly 3 is numbered "2... ".
  const bool blackMove = stats.minPly & 1;
  const char* separator = blackMove ? "... " : punctuation ? "." : " ";
  char buffer[64];
  TreeRowText text;
  std::snprintf(buffer, sizeof buffer, "%d%s%-4s", stats.minPly / 2 + 1, separator, r.text);
  text.move = buffer;
  const int64_t games = RowGames(r), total = TreeTotal(stats);
  std::snprintf(buffer, sizeof buffer, "%lld", static_cast<long long>(games));
  text.games = buffer;
  const double share = total > 0 ? 100.0 * double(games) / double(total) : 0.0;
  // Halves round up (1 of 400 shows 0.3), as printf's own rounding would not.
  const int decimals = share < 1.0 ? 1 : 0;
  // The decimals are chosen before rounding, so a share of 0.96 shows as 1.0.
  const double scale = decimals ? 10.0 : 1.0;
  std::snprintf(buffer, sizeof buffer, "(%.*f%%)", decimals, std::floor(share * scale + 0.5) / scale);
  text.share = buffer;
  // The fourth count is part of games and share but not of the score.
  std::snprintf(buffer, sizeof buffer, "%d%%:", TreeScore(r.counts[0], r.counts[1], r.counts[2]));
  text.score = buffer;
  std::snprintf(buffer, sizeof buffer, "%+d=%d-%d", r.counts[0], r.counts[1], r.counts[2]);
  text.results = buffer;
  return text;
}

// In 64 bits: the total of many rows and the two-part random number pass
// 32 bits.
std::string RandomTreeMove(const MoveStatsSet& stats, int (*random)()) {
  if (stats.unavailable) return "";
  const int64_t total = TreeTotal(stats);
  if (total <= 3) return "";
  int64_t r = random();
  // One random number may reach only 32767, so larger totals add a second as the high part.
  if (total > 32767) r += int64_t(random()) * 65536;
  r %= total;
  for (int16_t i = 0; i < stats.afterCount; ++i) {
    // With rows of 5, 3 and 2 games, r = 6 goes to 1 and then -2, choosing the second row.
    r -= RowGames(stats.after[i]);
    if (r < 0) return stats.after[i].text;
  }
  return "";
}
