// Normalising player names: surname and given names in one of four forms.
#pragma once

#include <cstdint>

#include "toolbox/memory/MacTypes.h"

// Output forms of ConvertName.
enum : int16_t {
  kNameSurname = 0,        // "Surname"
  kNameInitialDot = 1,     // "G.Surname"
  kNameSurnameInitial = 2, // "Surname,G"
  kNameSurnameGiven = 3,   // "Surname,Given names"
};

// How a name without a comma is split (see ConvertName).
enum : int16_t {
  kNameAsWritten = 1,  // the whole text is the surname
  kNameGivenFirst = 2, // "Given Surname"
  kNameSurnameFirst = 3, // "Surname Given", after a leading particle ("Van der ")
};

// Rewrites a zero-terminated Mac Roman name in place; the result is never
// longer than the name. With lowerCaseCapitals every capital that follows a
// capital becomes lower case ("NUNN" -> "Nunn"). A name holding none of
// ',', '.' and ' ' is otherwise left alone. "Surname, Given", "Surname G"
// and "G.Surname" are recognised whatever the rule; a name with a given part
// but no surname cannot occur. Double quotes become single quotes.
void ConvertName(char* name, int16_t mode, Boolean lowerCaseCapitals, int16_t rule);
