/*
 * Cuts game text into tokens, one reader for move numbers and one for move texts. Both skip
 * leading white space, work on a local index and store *pos only at the end, past trailing white
 * space. A rejected number therefore leaves the position where another reader can try.
 */
#include "chess/MoveTokens.h"

#include <cstring>

#include "chess/TextScan.h"

namespace {
constexpr char kEllipsis = '\xC9';  // Mac Roman
// The explicit length 15 takes the final NUL into the set; the space is absent because GetMoveText
// treats it separately.
constexpr CharSet kMoveTextEnd(std::string_view("\t\r\n([{;}])!?.,\0", 15));
}

int16_t ParseMovNo(const char* text, int32_t length, int32_t* pos) {
  int32_t i = SkipWhite(text, length, *pos);
  char first = CharAt(text, length, i);
  if (first < '1' || first > '9') return -1;
  // strchr also matches a zero character, so the second test keeps a 1 followed by zero from being
  // rejected.
  if (first == '1' && std::strchr("-:/", CharAt(text, length, i + 1)) && CharAt(text, length, i + 1)) return -1;
  int32_t digitsEnd = i;
  while (IsDigitChar(CharAt(text, length, digitsEnd))) ++digitsEnd;
  if (digitsEnd - i >= 5) return -1;
  int32_t v = ReadNumber(text, length, &i, 4);
  int32_t ply = 2 * v - 2;
  i = SkipWhite(text, length, i);
  // A dot followed by another dot is left alone, so that "12..." still matches the three dots
  // below.
  if (CharAt(text, length, i) == '.' && CharAt(text, length, i + 1) != '.') i = SkipWhite(text, length, i + 1);
  if (CharAt(text, length, i) == kEllipsis) {
    ++i, ++ply;
  } else if (i + 3 <= length && std::memcmp(text + i, "...", 3) == 0) {
    i += 3, ++ply;
  }
  // Nothing was consumed after the digits, so "4th" is refused, while "12" ending the text passes.
  if (i == digitsEnd && i < length) return -1;
  *pos = SkipWhite(text, length, i);
  return int16_t(ply);
}

void GetMoveText(const char* text, int32_t length, int32_t* pos, char* out) {
  static const char* const kSuffixes[] = {" ch", " ep", " (ep)", " e.p."};
  int32_t i = SkipWhite(text, length, *pos);
  int n = 0;
  while (i < length && n < kMoveTextChars) {
    char c = text[i], next = CharAt(text, length, i + 1);
    if (c == ' ') {
      bool suffix = false;
      if (next != 'c' && next != 'e' && next != '(') break;
      for (const char* s : kSuffixes) {
        int32_t len = int32_t(std::strlen(s));
        char after = CharAt(text, length, i + len);
        if (i + len <= length && std::memcmp(text + i, s, size_t(len)) == 0 &&
            (after == 0 || after == ' ' || after == ';') && n + len <= kMoveTextChars) {
          std::memcpy(out + n, s, size_t(len));
          n += len, i += len;
          suffix = true;
          break;
        }
      }
      if (!suffix) break;
      continue;
    }
    if (kMoveTextEnd(c)) break;
    if ((c == '+' && (next == '/' || next == '-')) || (c == '-' && (next == '/' || next == '+'))) break;
    // "Nf3N" ends before the last N, but "e8N" and "exd8N" keep it, since they start with a file
    // letter and reach rank 1 or 8.
    if (c == 'N' && n > 0 && (IsDigitChar(out[n - 1]) || out[n - 1] == '+') &&
        !(out[0] >= 'a' && out[0] <= 'h' && (out[n - 1] == '1' || out[n - 1] == '8')))
      break;
    out[n++] = c;
    ++i;
  }
  out[n] = 0;
  *pos = SkipWhite(text, length, i);
}
