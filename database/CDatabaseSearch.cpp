// Searching a database and the listing a search leaves.
#include "database/CDatabase.h"
#include "database/MoveStats.h"
#include "database/SearchFilter.h"
#include "toolbox/memory/MacMemory.h"

void CDatabase::ForgetListing() {
  if (matchList) DisposeHandle(matchList);
  if (plyList) DisposeHandle(plyList);
  delete moveStats;
  matchList = plyList = nullptr;
  moveStats = nullptr;
}

void CDatabase::DoSearch(const char* const[5], PosFilter*, int16_t, SearchResult*) {}

void CDatabase::MakeSearchFilter(const char* const[5], const PosFilter*, SearchFilter*) {}

int32_t CDatabase::MatchingGame(int32_t row) { return row; }

int32_t CDatabase::UndeletedGameNo(int32_t row) { return row; }

void CDatabase::FillMatches() {}

Boolean Match_Entry(CDatabase*, int32_t, const IndexEntry&, SearchFilter*, SearchResult*) { return true; }
