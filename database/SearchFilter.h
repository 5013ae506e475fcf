// One search compiled from the database window's five search texts and a
// position filter, and the result of a search.
#pragma once

#include <cstdint>
#include <vector>

#include "database/IndexRecords.h"
#include "database/PosFilter.h"
#include "toolbox/memory/MacTypes.h"

struct MoveStatsSet;
struct HeaderNames;

// Result codes of the third search text that are no game result.
enum : int16_t {
  kPlayerWon = -1,
  kPlayerLost = -2,
  kDamagedGames = -3,
  kAnnotatedGames = -4,
  kMarkedGames = -5,
  kDeletedGames = -6,
  kUndecidedGames = -7,
};

constexpr int kSearchTextSize = 64;
constexpr int kMaxOpeningWords = 10;

// Zero-filled before it is compiled. The text pointers point into `texts`
// (or at an empty text) and stay valid while the record lives.
struct SearchFilter {
  SearchFilter* next;  // next alternative of a chain, or null
  char texts[5][kSearchTextSize];
  Boolean hasHeaderCriteria;
  const char* players;       // the players text, or its part before the separator
  const char* whitePattern;  // part before the separator
  const char* blackPattern;  // part after the separator
  char separator;            // '-' White-Black, '&' either colour, 0 none
  const char* eventPattern;  // event text without its year word
  const char* playerName;    // players, else blackPattern
  int16_t yearMin, yearMax;  // 0: no bound
  int16_t resultCode;        // 0 none; a result or assessment code; or a special code above
  int16_t minMoves, maxMoves;  // full moves; -1: no bound
  int16_t ecoMin, ecoMax;      // 1..500; 0: no bound
  int16_t minWhiteElo, minBlackElo;  // 0: no bound
  Boolean ecoDiffers;    // header ECO differs from the classified one
  Boolean ecoPassed;     // header ECO passed during classification
  Boolean useHeaderEco;  // compare the header ECO where the entry keeps one
  Boolean noEco;         // games without ECO
  char* openingNames[kMaxOpeningWords + 1];  // ended by an empty text
  int32_t firstGame, lastGame;  // 0-based; -1 open
  PosFilter posFilter;          // a copy of the position filter
  PosSearchPart pos;
  HeaderNames* names;  // the search's remembered name tests, or null
};

struct SearchResult {
  Handle matches;  // game numbers, ascending
  Handle plies;    // each match's matchPly, when the position filter asks for plies
  int32_t count;
  int32_t resultCounts[4];
  int32_t matchPly;  // matching ply << 16 | next move word
  char playerText[32];
  MoveStatsSet* moveStats;
};

// True when game n's entry passes every header criterion of the filter.
Boolean Match_Entry(CDatabase* database, int32_t n, const IndexEntry& entry, SearchFilter* filter,
                    SearchResult* result);

// The first filter of a search and the alternatives chained after it: one
// per further position filter, and the colour-reversed head right after the
// first when the head allows either colour. The chained records are owned.
class SearchFilterChain {
 public:
  SearchFilterChain() = default;
  SearchFilterChain(const SearchFilterChain&) = delete;
  SearchFilterChain& operator=(const SearchFilterChain&) = delete;
  ~SearchFilterChain();
  // Compiles the chain into `first`; a refused allocation raises.
  void Make(CDatabase* database, const char* const texts[5], const PosFilter* head, SearchFilter* first);

 private:
  SearchFilter* NewFilter();
  std::vector<SearchFilter*> owned_;
};

// The rating of a player from the names-with-Elo list (read once from the
// Tools folder); 0 when the name is not listed or there is no list.
int16_t GetEloByName(ConstStr255Param name);
// The list is read again at the next lookup (the Tools folder changed).
void ForgetEloList();
// A zero-terminated name ('Surname,Given', 'Surname Given' or 'Surname')
// against list entry `index`, like a string comparison; an index below 0
// gives 1, one at or past the end -1.
int EloNameMatch(const char* text, int32_t index);
// Orders of the list's 8-byte records (name offset, Elo, 2 spare bytes).
int sort_by_name(const void* a, const void* b);
int sort_by_elo(const void* a, const void* b);
