// dbtool search: the database window's search texts filled from options,
// the search run, and the matching games and move statistics printed.
#pragma once

#include <string>

class CDatabase;

struct SearchOptions {
  std::string white, black, event, years, result, eco;
  std::string fen;  // an exact position, when given
};

// Reads "--white NAME", "--black NAME", "--event TEXT", "--years YEARS",
// "--result TEXT", "--eco TEXT" and "--fen FEN" pairs; false for an unknown
// option, a missing value or a FEN that does not read.
bool ReadSearchOptions(int count, char** args, SearchOptions* options);
// Prints the matching game numbers (1-based, in file order), then with a
// position and its move statistics a blank line and one line per move
// played from it: "move games whiteWins draws blackWins".
void PrintSearch(CDatabase* db, const SearchOptions& options);
