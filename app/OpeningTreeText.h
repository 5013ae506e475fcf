// The numbers of the opening tree as its pane shows them: White's score,
// a row's five columns, and a move drawn at random, weighted by games.
#pragma once

#include <cstdint>
#include <string>

struct MoveStatsRow;
struct MoveStatsSet;

// White's result in per cent, rounded; 0 without games.
int32_t TreeScore(int64_t whiteWins, int64_t draws, int64_t blackWins);
// All games of a row (its four counts).
int64_t RowGames(const MoveStatsRow& row);
// All games of the after-rows.
int64_t TreeTotal(const MoveStatsSet& stats);

struct TreeRowText {
  std::string move, games, share, score, results;
};
// The columns of after-row `row`; with punctuation a White move is
// numbered "1." rather than "1 ".
TreeRowText FormatTreeRow(const MoveStatsSet& stats, int16_t row, bool punctuation);

// The text of an after-row drawn with chances by game count, or "" when
// the tree is unavailable or holds 3 games or fewer. `random` gives
// numbers from 0 to RAND_MAX.
std::string RandomTreeMove(const MoveStatsSet& stats, int (*random)());
