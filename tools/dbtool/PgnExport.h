// Writing a database's games out as one PGN file, for the developer tool.
#pragma once

#include <cstdint>
#include <string>

class CDatabase;

// Every game of `db` (its index loaded) as PGN, UTF-8 with LF line ends,
// one blank line between games, into a new file at `path` that replaces
// any file there. The file is written beside under a temporary name and
// renamed only when whole: a failure raises and leaves no file. A game
// whose record is damaged is passed over and named in the log ("Game %ld:
// not exported"); the number of such games is returned.
int32_t ExportPgn(CDatabase* db, const std::string& path);
