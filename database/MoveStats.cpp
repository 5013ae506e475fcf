// Move statistics of a searched position.
#include "database/CDatabase.h"
#include "database/MoveStats.h"

void CDatabase::SortMoveStats() {}
