// Rebuilding, compacting and removing the indexes of databases of the
// games-folder list, as the list's context menu and the database-list
// window ask for them.
#pragma once

#include <cstdint>
#include <vector>

enum : int32_t {
  kCmdListRebuild = 523,
  kCmdListCompact = 524,
  kCmdListRemoveIndex = 525,
};

// Runs one of the three commands on the database rows among gDBList rows
// `rows`; `show` opens each database in its window first (the rebuild).
// A database that does not open, or is busy, is skipped.
void RunDBListCommand(int32_t command, const std::vector<int32_t>& rows, bool show);
