// Position search: the position part of a search filter and its test.
#include "database/PosFilter.h"
#include "database/SearchFilter.h"

void MakePosSearchPart(const PosFilter*, SearchFilter*) {}

void ReversePosFilter(PosFilter*) {}

Boolean Match_Position(CDatabase*, int32_t, const PosIndex&, SearchFilter*, SearchResult*) { return true; }
