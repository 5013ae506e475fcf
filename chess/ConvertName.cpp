/*
 * Splits a player's name into surname and given names and writes it back over the original in the
 * chosen form. ConvertName first lowers capitals if asked, trims the text, lets Split find the two
 * parts, and then joins them in a separate string that is copied back. Split first tries the forms
 * that punctuation or a lone initial gives away, and only then applies the caller's rule. When no
 * split is found the whole text counts as the surname.
 */
#include "chess/ConvertName.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <string_view>

#include "chess/StrMatch.h"

namespace {

// Surname particles that rule 3 keeps in front of the surname, in the order
// they are tried.
constexpr const char* kParticles[] = {"Al ",      "Da ",      "Del ",    "De La ", "De ",
                                      "Di ",      "La ",      "Le ",     "Van den ", "Van der ",
                                      "Van de ",  "Van ",     "Von "};

bool IsCapital(unsigned char c) { return FoldCase(c) != c; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

// Both views point into the caller's name, so they must be used up before the result is copied
// over it.
struct NameParts {
  std::string_view surname, given;
};

// "Surname G" or "Surname G H": a first word of two or more characters and
// then one single letter, optionally a blank and one more character.
bool SurnameThenInitial(std::string_view s) {
  size_t blank = s.find(' ');
  if (blank == std::string_view::npos || blank < 2) return false;
  std::string_view rest = s.substr(blank + 1);
  unsigned char initial = uint8_t(rest.empty() ? 0 : rest[0]);
  bool letter = std::isalpha(initial) || initial >= 0x80;
  return letter && (rest.size() == 1 || (rest.size() == 3 && rest[1] == ' '));
}

// The first blank at or after `from` that may split surname and given names:
// not after a '.', not before '(' or the end.
size_t SplitBlank(std::string_view s, size_t from) {
  // Only this one blank is tested: if it is unsuited, no later one is tried and the name stays
  // whole.
  size_t blank = s.find(' ', from);
  if (blank == std::string_view::npos || blank == 0 || s[blank - 1] == '.' ||
      blank + 1 >= s.size() || s[blank + 1] == '(')
    return std::string_view::npos;
  return blank;
}

NameParts Split(std::string_view s, int16_t rule) {
  size_t first = s.find_first_of(",. ");
  if (first == std::string_view::npos) return {s, {}};
  if (s[first] == ',') return {s.substr(0, first), s.substr(first + 1)};
  if (s.find(',') != std::string_view::npos) return {s, {}};
  if (SurnameThenInitial(s)) {
    size_t blank = s.find(' ');
    return {s.substr(0, blank), s.substr(blank + 1)};
  }
  if (s.size() >= 2 && (s[0] == '.' || s[1] == '.')) {
    size_t dot = s.find('.');
    return {s.substr(dot + 1), s.substr(0, dot)};
  }
  if (rule == kNameGivenFirst) {
    size_t blank = SplitBlank(s, 0);
    if (blank == std::string_view::npos) return {s, {}};
    // "Given P. Surname": the initial joins the given names.
    if (blank + 3 < s.size() && s[blank + 2] == '.' && s[blank + 3] == ' ') blank += 3;
    return {s.substr(blank + 1), s.substr(0, blank)};
  }
  if (rule == kNameSurnameFirst) {
    size_t from = 0;
    // "Van der Berg Jan" matches "Van der " and sets from to 8, so the split falls at blank 12.
    // Longer particles stand before their own beginnings in the list, or "Van " would win here.
    for (const char* particle : kParticles) {
      int16_t n = int16_t(std::strlen(particle));
      if (s.size() >= size_t(n) && StrMatch(s.data(), particle, n)) {
        from = size_t(n);
        break;
      }
    }
    size_t blank = SplitBlank(s, from);
    if (blank == std::string_view::npos) return {s, {}};
    return {s.substr(0, blank), s.substr(blank + 1)};
  }
  return {s, {}};
}

}  // namespace

void ConvertName(char* name, int16_t mode, Boolean lowerCaseCapitals, int16_t rule) {
  size_t length = std::strlen(name);
  // Goes from the end so that each letter's left neighbour still has its original case; forwards,
  // "NUNN" would come out as "NuNn".
  if (lowerCaseCapitals)
    for (size_t i = length; i-- > 1;)
      if (IsCapital(uint8_t(name[i])) && IsCapital(uint8_t(name[i - 1]))) name[i] = char(FoldCase(uint8_t(name[i])));
  std::string_view text(name, length);
  if (text.find_first_of(",. ") == std::string_view::npos) return;

  while (!text.empty() && (text.back() == ' ' || text.back() == '.')) text.remove_suffix(1);
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  std::string out;
  if (!text.empty()) {
    NameParts parts = Split(text, rule);
    std::string_view surname = Trim(parts.surname), given = Trim(parts.given);
    // A lone #, X or x counts as no given name, but only beside a surname of five characters or
    // more; "Li X" keeps its initial.
    if (given.size() == 1 && (given[0] == '#' || given[0] == 'X' || given[0] == 'x') && surname.size() >= 5)
      given = {};
    if (given.empty() || mode == kNameSurname) {
      out = surname;
    } else if (mode == kNameInitialDot) {
      out = std::string(1, given[0]) + "." + std::string(surname);
    } else {
      out = std::string(surname) + "," + std::string(mode == kNameSurnameInitial ? given.substr(0, 1) : given);
    }
  }
  for (char& c : out)
    if (c == '"') c = '\'';
  // The caller's buffer is only sure to hold the old length.
  out.resize(std::min(out.size(), length));
  std::memcpy(name, out.c_str(), out.size() + 1);
}
