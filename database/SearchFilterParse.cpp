// Compiling the five search texts into the header part of a search filter.
// Each text is copied into the filter and cut in place; the filter's text
// pointers point into those copies.
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "chess/ConvertName.h"
#include "chess/HeaderFields.h"
#include "chess/ParseEval.h"
#include "database/CDatabase.h"
#include "database/SearchFilter.h"
#include "foundation/Strings.h"

namespace {
constexpr int32_t kNoEcoLabel = 32006;  // what the game list shows for games from a set-up position
constexpr int kEloMin = 1000, kEloMax = 3199;
constexpr int kYearMin = 1401, kYearMax = 2099, kOpenYearEnd = 2100;
constexpr int16_t kLastEco = 500;

char gNoText[1];  // the empty text the pointers take when a part is missing

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// The character stands alone or before a blank.
bool Alone(const char* at) { return at[1] == 0 || at[1] == ' '; }

// A number range: "a" gives a..a, "a-b" a..b, "a-" a.. and "-b" ..b; the
// ends left out stay as they are. False (nothing set) unless the text starts
// with a digit or with '-' and a digit.
bool ReadRange(const char* text, int32_t* low, int32_t* high) {
  if (text[0] == '-' && IsDigit(text[1])) {
    *high = std::atoi(text + 1);
    return true;
  }
  if (!IsDigit(text[0])) return false;
  char* end;
  *low = int32_t(std::strtol(text, &end, 10));
  if (*end != '-') *high = *low;
  else if (IsDigit(end[1])) *high = std::atoi(end + 1);
  return true;
}

// A rating that ends the pattern, from its first '1', '2' or '3' on: the
// pattern is cut where it starts; 0 when there is none.
int16_t CutElo(char* pattern) {
  char* start = std::strpbrk(pattern, "123");
  if (!start) return 0;
  char* end;
  const long elo = std::strtol(start, &end, 10);
  if (elo <= kEloMin || elo > kEloMax || *end != 0) return 0;
  *start = 0;
  return int16_t(elo);
}

// A name pattern in the form the index keeps its names in ("Chen, Da."
// finds "Chen,Da").
void StoredNameForm(char* pattern) {
  if (pattern[0]) ConvertName(pattern, kNameSurnameGiven, false, kNameAsWritten);
}

void ReadPlayers(SearchFilter* f, bool namesConverted) {
  char* text = f->texts[0];
  f->players = f->whitePattern = f->blackPattern = gNoText;
  f->minWhiteElo = f->minBlackElo = 0;
  const size_t length = std::strlen(text);
  if (length > 0 && text[length - 1] == '*') text[length - 1] = 0;
  char* split = std::strchr(text, '-');
  f->separator = split ? '-' : 0;
  if (!split && (split = std::strchr(text, '&'))) f->separator = '&';
  if (split) {
    *split = 0;
    f->whitePattern = text;
    f->blackPattern = split + 1;
  }
  f->players = text;
  if (const int16_t elo = CutElo(text)) {
    f->minWhiteElo = elo;
    if (f->separator != '-') f->minBlackElo = elo;
  }
  if (split) {
    if (const int16_t elo = CutElo(split + 1)) f->minBlackElo = elo;
  }
  if (namesConverted) {
    StoredNameForm(text);
    if (split) StoredNameForm(split + 1);
  }
  f->playerName = f->players[0] ? f->players : f->blackPattern;
}

void ReadEventAndYears(SearchFilter* f) {
  char* text = f->texts[1];
  f->eventPattern = text;
  f->yearMin = f->yearMax = 0;
  char* blank = std::strrchr(text, ' ');
  const char* word = blank ? blank + 1 : text;
  const int year = std::abs(std::atoi(word));
  if (year < kYearMin || year > kYearMax) return;
  if (blank) *blank = 0;
  else f->eventPattern = gNoText;
  if (word[0] != '-') {
    f->yearMin = f->yearMax = int16_t(year);
    word += 4;
  }
  if (word[0] != '-') return;
  f->yearMax = kOpenYearEnd;
  if (std::strlen(word + 1) < 2) return;
  const int end = std::atoi(word + 1);
  f->yearMax = int16_t(f->yearMin && end >= 1 && end <= 99 ? end + f->yearMin / 100 * 100 : end);
}

int16_t SpecialResultCode(char symbol) {
  switch (symbol) {
    case '#': return kMarkedGames;
    case '-': return kDeletedGames;
    case '\xA5': return kDamagedGames;
    case '+': return kAnnotatedGames;
    case 'x': return kUndecidedGames;
    default: return 0;
  }
}

void ReadResultAndMoves(SearchFilter* f) {
  const char* text = f->texts[2];
  f->resultCode = 0;
  f->minMoves = f->maxMoves = -1;
  const char* blank = std::strrchr(text, ' ');
  int32_t read = 0;
  f->resultCode = int16_t(ParseEval(text, int32_t(blank ? blank - text : std::strlen(text)), &read) & kEvalSymbolMask);
  const bool player = f->players[0] || f->blackPattern[0];
  if (f->resultCode == 0 && player && (text[0] == '1' || text[0] == '0') && Alone(text)) {
    f->resultCode = text[0] == '1' ? kPlayerWon : kPlayerLost;
    read = 1;
  } else if (SpecialResultCode(text[0]) && Alone(text)) {
    f->resultCode = SpecialResultCode(text[0]);
  }
  const char* moves = blank ? blank + 1 : read > 0 ? gNoText : text;
  int32_t low = -1, high = -1;
  if (ReadRange(moves, &low, &high)) {
    f->minMoves = int16_t(low);
    f->maxMoves = int16_t(high);
  }
}

void ReadEcoAndOpening(SearchFilter* f) {
  char* p = f->texts[3];
  f->ecoMin = f->ecoMax = 0;
  // '?' may stand before the '*' of "?*".
  if (p[0] == '?' && (Alone(p) || p[1] == '*')) f->ecoDiffers = true, ++p;
  if (p[0] == '*' && Alone(p)) f->ecoPassed = true, ++p;
  if (p[0] == ' ') ++p;
  if (p[0] == '[') f->useHeaderEco = true, ++p;
  char label[256];
  StrX(label, kNoEcoLabel);
  if (label[0] && std::strcmp(p, label) == 0) {
    f->noEco = true;
    p += std::strlen(p);
  }
  if (std::strlen(p) > 2) {
    const char* firstCode = p;
    if (p[0] != '-') {
      p[0] = char(std::toupper(static_cast<unsigned char>(p[0])));
      f->ecoMin = f->ecoMax = ParseECOString(p);
      if (f->ecoMin) p += 3;
    }
    if (p[0] == '-') {
      f->ecoMax = kLastEco;
      char* end = ++p;
      if (std::strlen(end) >= 2) {
        end[0] = char(std::toupper(static_cast<unsigned char>(end[0])));
        // "B20-40": the end code takes the first code's letter, written
        // over the '-'.
        if (IsDigit(end[0]) && f->ecoMin) {
          end[-1] = firstCode[0];
          --end;
        }
        if (ParseECOString(end)) {
          f->ecoMax = ParseECOString(end);
          p = end + 3;
        }
      }
    }
    if (f->useHeaderEco && p[0] == ']') ++p;
  }
  while (*p == ' ') ++p;
  int words = 0;
  while (*p && words < kMaxOpeningWords) {
    f->openingNames[words++] = p;
    char* comma = std::strchr(p, ',');
    if (!comma) break;
    *comma = 0;
    for (p = comma + 1; *p == ' ';) ++p;
  }
  f->openingNames[words] = gNoText;
}

void ReadGameNumbers(SearchFilter* f) {
  int32_t first = -1, last = -1;
  f->firstGame = f->lastGame = -1;
  if (!ReadRange(f->texts[4], &first, &last)) return;
  if (first > 0) f->firstGame = first - 1;
  if (last > 0) f->lastGame = last - 1;
}
}  // namespace

void CDatabase::MakeSearchFilter(const char* const texts[5], const PosFilter* posFilter, SearchFilter* filter) {
  for (int k = 0; k < 5; ++k) {
    const size_t length = std::min(std::strlen(texts[k]), size_t(kSearchTextSize - 1));
    std::memcpy(filter->texts[k], texts[k], length);
    filter->texts[k][length] = 0;
    if (k < 4 && length > 0) filter->hasHeaderCriteria = true;
  }
  if (posFilter) filter->posFilter = *posFilter;
  else std::memset(&filter->posFilter, 0, sizeof filter->posFilter);
  searchedPlayer[0] = 0;
  if (filter->hasHeaderCriteria) {
    ReadPlayers(filter, !gameIndex->namesAsGiven);
    ReadEventAndYears(filter);
    ReadResultAndMoves(filter);
    ReadEcoAndOpening(filter);
  }
  ReadGameNumbers(filter);
  if (filter->posFilter.valid) MakePosSearchPart(&filter->posFilter, filter);
}
