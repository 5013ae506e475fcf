// Balancing the brackets "([{}])" of a comment, so that a comment written
// without delimiters can never close a variation or comment around it.
#pragma once

#include <string>

// The most openers kept open; further openers become blanks.
constexpr int kMaxOpenBrackets = 12;

// A closer that matches the innermost open opener closes it; any other
// closer becomes a blank; closers for the openers still open are appended,
// innermost first.
void BalanceBrackets(std::string* text);
