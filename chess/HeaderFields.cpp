/*
 * Picks dates, ratings and ECO codes out of loosely written header text by trying known layouts in
 * turn and keeping a value only when it lies in an accepted range. ParseDate stores its result in
 * the record, with zeros for what did not fit; ParseElo shortens the name in place; ParseECOString
 * only returns a number. No state is kept between calls, and text that fits no layout gives false
 * or 0.
 */
#include "chess/HeaderFields.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "chess/TextScan.h"

namespace {

constexpr int32_t kUnbounded = INT32_MAX;

// Month 1..12 of three letters (any case), 13 when they name none.
int16_t MonthByName(const char* letters) {
  static const char kMonths[] = "JANFEBMARAPRMAYJUNJULAUGSEPOCTNOVDEC";
  char upper[3];
  for (int i = 0; i < 3; ++i) {
    if (!letters[i]) return 13;
    upper[i] = char(std::toupper(uint8_t(letters[i])));
  }
  for (int m = 0; m < 12; ++m)
    if (std::memcmp(kMonths + 3 * m, upper, 3) == 0) return int16_t(m + 1);
  return 13;
}

// The index is a copy, so the caller's position does not move while ReadNumber advances its own.
int32_t NumberAt(const char* text, int32_t i) { return ReadNumber(text, kUnbounded, &i, 5); }

}  // namespace

Boolean ParseDate(const char* text, GameInfo* info) {
  const int32_t length = int32_t(std::strlen(text));
  int32_t numbers[3] = {0, 0, 0};
  int32_t i = 0;
  numbers[0] = ReadNumber(text, length, &i, 5);
  char separator = CharAt(text, length, i);
  if ((separator == '-' || separator == '.' || separator == '/') && IsDigitChar(CharAt(text, length, i + 1))) {
    ++i;
    numbers[1] = ReadNumber(text, length, &i, 5);
    if (CharAt(text, length, i) == separator && IsDigitChar(CharAt(text, length, i + 1))) {
      ++i;
      numbers[2] = ReadNumber(text, length, &i, 5);
    }
  }
  int32_t year = numbers[0], month = numbers[1], day = numbers[2];
  // A first number of 1 to 31 is taken as the day, so the order is day, month, year; otherwise the
  // year stands first.
  if (numbers[0] >= 1 && numbers[0] <= 31) {
    day = numbers[0], month = numbers[1], year = numbers[2];
    // "12-JAN-1990": the month by name.
    int32_t sep = 0;
    while (IsDigitChar(CharAt(text, length, sep))) ++sep;
    if (month == 0 && IsAsciiLetter(CharAt(text, length, 3)) && sep + 3 < length) {
      month = MonthByName(text + sep + 1);
      year = 0;
      // The search starts behind the month name: the year's digits begin at index 7 in
      // "12-JAN-1990" and at 6 in "1-JAN-1990".
      for (int32_t j = 5; j <= 11 && j < length; ++j)
        if (IsDigitChar(text[j])) {
          year = NumberAt(text, j);
          break;
        }
      if (!year && length > 12) year = NumberAt(text, 12);
    }
  }
  // "Sat May 12 10:11:12 GMT 1990"
  static const char kDays[] = "SunMonTueWedThuFriSat";
  if (!year && length > 26 && text[3] == ' ') {
    for (int d = 0; d < 7; ++d)
      if (std::memcmp(kDays + 3 * d, text, 3) == 0) {
        day = NumberAt(text, 8);
        month = MonthByName(text + 4);
        // A three-letter time zone puts the year at 24; a two-letter one leaves a blank at 22 and
        // the year at 23.
        year = NumberAt(text, text[22] != ' ' ? 24 : 23);
        break;
      }
  }
  // A year out of range discards the whole date: "12.05.90" gives three zeros.
  if (year < 1600 || year > 2100) year = month = day = 0;
  if (month >= 1 && month <= 12) {
    if (day < 1 || day > 31) day = 0;
  } else {
    // "1993-95" gives (95 - 93 + 100) % 100 = 2, and the added 100 lets "1999-00" give 1.
    // "1998-02" does not get here, because 2 reads as a month.
    int32_t span = (month - year % 100 + 100) % 100;
    if (CharAt(text, length, 4) == '-' && span >= 1 && span <= 5 && day == 0) {
      month = 13, day = span;
    } else {
      month = day = 0;
    }
  }
  info->year = int16_t(year);
  info->month = int16_t(month);
  info->day = int16_t(day);
  return year != 0;
}

Boolean ParseElo(char* name, int16_t* length, int16_t* rating) {
  int32_t n = *length, cut = -1, value = 0;
  auto digitsValue = [&](int32_t from, int32_t count) {
    int32_t v = 0;
    for (int32_t k = from; k < from + count; ++k) {
      if (!IsDigitChar(name[k])) return -1;
      v = v * 10 + (name[k] - '0');
    }
    return v;
  };
  // In "Amber (2605)" the bracket is at 12 - 6 = 6, and trimming the blank then moves cut to 5. A
  // character that is no digit makes the value -1, which fails the range test.
  if (n >= 6 && name[n - 1] == ')' && name[n - 6] == '(') {
    value = digitsValue(n - 5, 4);
    if (value >= 1000 && value <= 3200) cut = n - 6;
  }
  if (cut < 0 && n >= 5 && name[n - 1] == ')' && name[n - 5] == '(') {
    value = digitsValue(n - 4, 3);
    if (value >= 600 && value <= 999) cut = n - 5;
  }
  if (cut < 0) {
    // The first "Elo: " decides, and everything from it on is cut, even text behind the number.
    for (int32_t k = 0; k + 5 <= n; ++k)
      if (std::memcmp(name + k, "Elo: ", 5) == 0) {
        int32_t j = k + 5;
        value = ReadNumber(name, n, &j, 5);
        if (value >= 600 && value <= 3200) cut = k;
        break;
      }
  }
  if (cut < 0) return 0;
  while (cut > 0 && IsBlankChar(name[cut - 1])) --cut;
  name[cut] = 0;
  *length = int16_t(cut);
  *rating = int16_t(value);
  return 1;
}

int16_t ParseECOString(const char* text) {
  if (text[0] < 'A' || text[0] > 'E' || !IsDigitChar(text[1]) || !IsDigitChar(text[2])) return 0;
  const char* end = text + 3;
  if (*end == '/' && IsDigitChar(end[1])) end += IsDigitChar(end[2]) ? 3 : 2;
  if (*end && !IsWhiteChar(*end) && *end != ')' && *end != '-' && *end != ']') return 0;
  // "A00" gives 1 and "E99" gives 500, which keeps 0 free for failure. A "/n" suffix is checked
  // but does not enter the number.
  return int16_t((text[0] - 'A') * 100 + (text[1] - '0') * 10 + (text[2] - '0') + 1);
}
