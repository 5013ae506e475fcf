/*
 * Turns command-line option pairs into the texts and position filter of a database search, runs it
 * and prints the result. ReadSearchOptions tries the FEN once, so a bad one is refused before a
 * search starts; PrintSearch builds the filter again from the same string. The matches and move
 * statistics are then read back from the database object after DoSearch.
 */
#include "tools/dbtool/SearchCommand.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "chess/FenBoard.h"
#include "database/CDatabase.h"
#include "database/MoveStats.h"
#include "database/PosFilter.h"
#include "toolbox/text/TextEncoding.h"

namespace {
constexpr int16_t kSquaresAndMaterial = 4;
constexpr int16_t kSearchMode = 1;

// The position filter of an exact position search.
bool ExactPosition(const std::string& fen, PosFilter* filter) {
  *filter = PosFilter{};
  filter->valid = filter->exact = true;
  filter->whiteMode = filter->blackMode = kSquaresAndMaterial;
  return FenToBoard(fen.c_str(), &filter->board);
}

// The five search texts as the database window fills them, in system text.
std::vector<std::string> SearchTexts(const SearchOptions& o) {
  std::string players;
  // One name alone keeps the hyphen on its side: "A-" for White only, "-B" for Black only.
  if (!o.white.empty() || !o.black.empty()) players = o.white + "-" + o.black;
  std::string event = o.event;
  if (!o.years.empty()) event += (event.empty() ? "" : " ") + o.years;
  std::vector<std::string> texts = {players, event, o.result, o.eco, ""};
  for (std::string& text : texts) text = UTF8ToMacRomanTransliterated(text);
  return texts;
}
}  // namespace

bool ReadSearchOptions(int count, char** args, SearchOptions* options) {
  for (int i = 0; i < count; i += 2) {
    // With an odd count the last name has no value.
    if (i + 1 >= count) return false;
    const std::string name = args[i], value = args[i + 1];
    std::string* field = name == "--white"    ? &options->white
                         : name == "--black"  ? &options->black
                         : name == "--event"  ? &options->event
                         : name == "--years"  ? &options->years
                         : name == "--result" ? &options->result
                         : name == "--eco"    ? &options->eco
                         : name == "--fen"    ? &options->fen
                                              : nullptr;
    if (!field) return false;
    *field = value;
  }
  PosFilter check;
  return options->fen.empty() || ExactPosition(options->fen, &check);
}

void PrintSearch(CDatabase* db, const SearchOptions& options) {
  const std::vector<std::string> texts = SearchTexts(options);
  const char* const textPointers[5] = {texts[0].c_str(), texts[1].c_str(), texts[2].c_str(), texts[3].c_str(),
                                       texts[4].c_str()};
  PosFilter position;
  const bool withPosition = !options.fen.empty() && ExactPosition(options.fen, &position);
  db->DoSearch(textPointers, withPosition ? &position : nullptr, kSearchMode, nullptr);
  std::vector<int32_t> games;
  // Sorting the zero-based game indexes gives file order whatever order the rows have.
  for (int32_t row = 0; row < db->nMatches; ++row) games.push_back(db->MatchingGame(row));
  std::sort(games.begin(), games.end());
  for (const int32_t n : games) std::printf("%d\n", n + 1);
  if (!withPosition || !db->moveStats) return;
  std::printf("\n");
  const MoveStatsSet& stats = *db->moveStats;
  // Stops after kMoveStatsRows rows even if afterCount is larger.
  for (int i = 0; i < stats.afterCount && i < kMoveStatsRows; ++i) {
    const MoveStatsRow& row = stats.after[i];
    // The total includes a fourth count that is not printed by itself, so it can exceed the sum of
    // the three after it: counts 5, 3, 2, 1 print as 11 5 3 2.
    const int32_t total = row.counts[0] + row.counts[1] + row.counts[2] + row.counts[3];
    std::printf("%s %d %d %d %d\n", MacRomanToUTF8(row.text).c_str(), total, row.counts[0], row.counts[1],
                row.counts[2]);
  }
}
