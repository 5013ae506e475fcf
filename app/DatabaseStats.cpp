/*
 * Computes score percentages and performance ratings and writes statistics and progress messages
 * as text into buffers the caller owns. The formatters build their line piece by piece, with Put
 * or a local helper tracking the used length, so text that is too long is cut and still ends in a
 * zero byte. Buffers must hold at least one byte. Nothing is kept between calls.
 */
#include "app/DatabaseStats.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "database/MoveStats.h"

namespace {

// Rating differences by score percentage 50..99 (the normal distribution's
// table; 83 % is 273).
constexpr int16_t kRatingByScore[50] = {
    0,   7,   14,  22,  29,  36,  43,  50,  57,  65,   // 50..59
    73,  80,  87,  95,  103, 110, 118, 126, 134, 142,  // 60..69
    150, 158, 167, 175, 184, 193, 202, 211, 220, 230,  // 70..79
    240, 251, 262, 273, 284, 296, 309, 322, 336, 355,  // 80..89
    366, 383, 402, 422, 445, 471, 501, 539, 590, 688,  // 90..99
};

// Appends to out[*used], cut to the size.
void Put(char* out, size_t size, size_t* used, const char* format, auto... values) {
  if (*used + 1 >= size) return;
  const int n = std::snprintf(out + *used, size - *used, format, values...);
  // snprintf returns the length it wanted, not what it wrote, hence the cap. With size 10, 7 used
  // and 5 more wanted, used becomes 9, and later calls return at once.
  if (n > 0) *used = std::min(size - 1, *used + size_t(n));
}

int32_t Percent(int32_t part, int32_t whole) { return whole ? int32_t(int64_t(part) * 100 / whole) : 0; }

}  // namespace

// A draw counts half and t / 2 rounds to the nearest percent: 2 wins and 1 loss give (200 + 1) / 3
// = 67. Games in others are left out, and no games at all give 0.
int32_t ScorePercent(const ScoreCounts& c) {
  const int64_t t = int64_t(c.wins) + c.draws + c.losses;
  return t ? int32_t((100 * int64_t(c.wins) + 50 * int64_t(c.draws) + t / 2) / t) : 0;
}

int32_t PerformanceRating(int32_t averageElo, int32_t percent) {
  // Scores below half mirror the table: 25 % reads entry 25, so an average of 2000 gives 2000 -
  // 193 = 1807. percent must lie within 1..99, or the index leaves the table.
  return percent >= 50 ? averageElo + kRatingByScore[percent - 50] : averageElo - kRatingByScore[50 - percent];
}

void FormatScoreLine(char* out, size_t size, const char* label, const ScoreCounts& c, int32_t averageElo) {
  size_t used = 0;
  out[0] = 0;
  const int32_t p = ScorePercent(c);
  Put(out, size, &used, "%s: %ld%%: +%ld=%ld-%ld", label, long(p), long(c.wins), long(c.draws), long(c.losses));
  if (c.others > 0) Put(out, size, &used, " ~%ld", long(c.others));
  // The rating needs a known average and a score the table covers, so 0 % and 100 % show none.
  // With 5 wins, 2 draws, 3 losses and an average of 2400, the score is 60 % and the rating 2473.
  if (averageElo > 0 && p >= 1 && p <= 99) Put(out, size, &used, " (PR %d)", int(PerformanceRating(averageElo, p)));
}

void FormatMoveStats(char* out, size_t size, const MoveStatsSet& stats, const MoveStatsWords& words) {
  size_t used = 0;
  out[0] = 0;
  Put(out, size, &used, "%s:\r", words.afterHeading);
  // The total over all following moves must be known before the first row is written, as each row
  // shows its share of it.
  int64_t sum = 0;
  for (int i = 0; i < stats.afterCount; ++i)
    for (int32_t count : stats.after[i].counts) sum += count;
  for (int i = 0; i < stats.afterCount; ++i) {
    const MoveStatsRow& row = stats.after[i];
    const int32_t w = row.counts[0], d = row.counts[1], l = row.counts[2];
    const int32_t g = w + d + l + row.counts[3];
    // The fourth count is part of the row's game total g but not of its score.
    const ScoreCounts score{w, d, l, 0};
    // Here an even ply is White's move: ply 0 prints as "1 " and ply 1 as "1... ".
    Put(out, size, &used, "\t%d%s%-4s\t(%ld %s (%ld%%)\t", row.ply / 2 + 1, (row.ply & 1) ? "... " : " ", row.text,
        long(g), g == 1 ? words.game : words.games, long(sum ? int64_t(g) * 100 / sum : 0));
    Put(out, size, &used, "%s: %ld%%: +%ld=%ld-%ld)\r", words.score, long(ScorePercent(score)), long(w), long(d),
        long(l));
  }
  // A single preceding move tells nothing beyond the position's own history, so the section
  // appears only from two rows on.
  if (stats.beforeCount <= 1) return;
  Put(out, size, &used, "%s:\r", words.beforeHeading);
  for (int i = 0; i < stats.beforeCount; ++i) {
    const MoveStatsRow& row = stats.before[i];
    const int32_t g = row.counts[0] + row.counts[1] + row.counts[2] + row.counts[3];
    // Plies in this table run one higher than above: ply 1 prints as "1 " and ply 2 as "1... ".
    Put(out, size, &used, "    %d%s%-4s (%ld %s)\r", (row.ply - 1) / 2 + 1, (row.ply & 1) ? " " : "... ", row.text,
        long(g), g == 1 ? words.game : words.games);
  }
}

int16_t ProgressPercent(int32_t done, int32_t total) {
  // done counts from 0, so the last item, total - 1, is the 100 % mark: item 5 of 11 gives 50.
  // Negative values count as 0, and a total of 1 or less gives 100.
  if (total > 1 && done < total - 1) return int16_t(Percent(done < 0 ? 0 : done, total - 1));
  return 100;
}

// Fills the template by hand instead of passing it to printf, so stray directives are harmless
// text. Only the first %s and the first %d or %ld are replaced: "%s: %d of %d" with "Sort" and 12
// becomes "Sort: 12 of %d". Percent signs inside the name are not looked at again.
void FillTemplate(char* out, size_t size, const char* tmpl, const char* name, int32_t count) {
  size_t used = 0;
  bool nameUsed = false, countUsed = false;
  auto put = [&](const char* text, size_t length) {
    // One byte stays reserved for the closing zero.
    length = std::min(length, size - 1 - used);
    std::memcpy(out + used, text, length);
    used += length;
  };
  for (const char* p = tmpl; *p && used + 1 < size;) {
    if (p[0] == '%' && p[1] == '%') {
      put("%", 1);
      p += 2;
    } else if (p[0] == '%' && p[1] == 's' && !nameUsed) {
      put(name, std::strlen(name));
      nameUsed = true;
      p += 2;
    } else if (p[0] == '%' && (p[1] == 'd' || (p[1] == 'l' && p[2] == 'd')) && !countUsed) {
      char number[16];
      put(number, size_t(std::snprintf(number, sizeof number, "%ld", long(count))));
      countUsed = true;
      p += p[1] == 'l' ? 3 : 2;
    } else {
      put(p, 1);
      ++p;
    }
  }
  out[used] = 0;
}
