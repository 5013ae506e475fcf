/*
 * Marks a damaged record in its header and takes trimmed, bounded or bracketed pieces and years
 * out of header texts. The text functions keep no state; a problem report remembers, in one flag,
 * whether its line has been logged.
 */
#include "database/formats/RecordReading.h"

#include <algorithm>
#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "chess/GameInfo.h"
#include "foundation/Logging.h"

namespace {
constexpr int kFirstYearAtEnd = 1601, kLastYearAtEnd = 2099;

bool IsDigit(char c) { return std::isdigit(uint8_t(c)) != 0; }
}  // namespace

bool RecordProblems::Report(const char* format, ...) {
  header_.flags |= kInfoParseError;
  if (logged_) return false;
  logged_ = true;
  char line[256];
  va_list args;
  va_start(args, format);
  std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  // Printed through %s so that a percent sign in the finished text is not read as a format.
  printd("%s", line);
  return false;
}

// strchr also finds the set's own terminator, so the loop tests for NUL first; a NUL at the end
// stops the trimming.
size_t TrimmedLength(std::string_view text, const char* set) {
  size_t n = text.size();
  while (n > 0 && text[n - 1] && std::strchr(set, text[n - 1])) --n;
  return n;
}

void CopyText(char* out, size_t size, std::string_view text) {
  const size_t n = std::min(text.size(), size - 1);
  std::memcpy(out, text.data(), n);
  out[n] = 0;
}

size_t BracketStart(std::string_view text, const char* closers, const char* openers) {
  if (text.empty() || !text.back() || !std::strchr(closers, text.back())) return std::string_view::npos;
  return text.substr(0, text.size() - 1).find_last_of(openers);
}

int16_t YearAtEnd(std::string_view text) {
  const size_t n = text.size();
  // "May 1999" passes and gives 1999, while "11999" gives 0.
  if (n < 4 || (n > 4 && IsDigit(text[n - 5]))) return 0;
  int year = 0;
  for (size_t i = n - 4; i < n; ++i) {
    if (!IsDigit(text[i])) return 0;
    year = year * 10 + (text[i] - '0');
  }
  return int16_t(year >= kFirstYearAtEnd && year <= kLastYearAtEnd ? year : 0);
}
