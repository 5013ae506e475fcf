// Readers of single header fields: dates, ratings behind names, ECO codes.
#pragma once

#include <cstdint>

#include "chess/GameInfo.h"

// Sets year, month and day of `info` from a zero-terminated date text:
// "1990.05.12", "12.05.1990", "12-MAY-1990", "Sat May 12 10:11:12 GMT 1990",
// a year range "1993-95" (month 13, day = the years spanned) and partial
// dates ("1990.??.??"). Parts that do not read are 0. True when a year was
// found.
Boolean ParseDate(const char* text, GameInfo* info);

// A rating at the end of a name ("Amber (2605)", "Amber (850)") or behind
// "Elo: ": sets *rating, cuts the rating and the blanks before it off the
// name (zero-terminated, *length updated) and returns true.
Boolean ParseElo(char* name, int16_t* length, int16_t* rating);

// The ECO number 1..500 of a zero-terminated code "A00".."E99" (optionally
// "/n" or "/nn" behind it), ended by the end, white space, ')', '-' or ']';
// 0 for anything else.
int16_t ParseECOString(const char* text);
