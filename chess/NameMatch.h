// Comparing player names and position hashes; the developer view of the
// DOS character map.
#pragma once

#include "chess/ChessTypes.h"

// True when two player names denote the same player: both are normalised to
// "Surname,Given names" (at most 63 characters each are compared), and a
// name with initials matches the same surname with fuller given names, a
// bare surname the same surname with given names.
Boolean NameMatch(const char* a, const char* b);

// Developer command: writes two lines of 128 characters to the console:
// for each code 128..255 the Windows-1252 code read as it ('?' when none),
// then the codes 128..255 themselves.
void print_map2dos_map();

inline Boolean EqualHash(PosHash a, PosHash b) { return a.low == b.low && a.high == b.high; }
