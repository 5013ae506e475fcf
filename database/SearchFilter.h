// One search compiled from the database window's five search texts and a
// position filter, and the result of a search.
#pragma once

#include <cstdint>

#include "database/IndexRecords.h"
#include "database/PosFilter.h"
#include "toolbox/memory/MacTypes.h"

struct MoveStatsSet;

struct SearchFilter {
  SearchFilter* next;  // next alternative of a chain, or null
  char texts[5][64];
  Boolean hasHeaderCriteria;
  int32_t firstGame, lastGame;  // 0-based; -1 open
  PosFilter posFilter;          // a copy of the position filter
  PosSearchPart pos;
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
