// Position search: the position part of a search filter and its test.
#include "database/CDatabase.h"
#include "database/PosFilter.h"
#include "database/SearchFilter.h"

void MakePosSearchPart(const PosFilter*, SearchFilter*) {}

void ReversePosFilter(PosFilter*) {}

Boolean Match_Position(CDatabase*, int32_t, const PosIndex&, SearchFilter*, SearchResult*) { return true; }

int16_t CDatabase::MatchingMovNo(int32_t, const char* const[5], PosFilter*) { return 0; }
