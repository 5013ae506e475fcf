// Comparing player names and position hashes.
#pragma once

#include "chess/ChessTypes.h"

// True when two player names denote the same player: both are normalised to
// "Surname,Given names" (at most 63 characters each are compared), and a
// name with initials matches the same surname with fuller given names, a
// bare surname the same surname with given names.
Boolean NameMatch(const char* a, const char* b);

inline Boolean EqualHash(PosHash a, PosHash b) { return a.low == b.low && a.high == b.high; }
