// Sorting the listing and the names lists.
#include "database/CDatabase.h"

void CDatabase::Sort(int16_t) {}

void CDatabase::ShowNames(int16_t mode) { listMode = mode; }
