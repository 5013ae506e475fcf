#include "chess/ParseEval.h"

#include <cstring>
#include <string_view>

#include "chess/TextScan.h"

const int16_t nageval[22] = {0, 2, 5, 1, 6, 3, 4, 19, 19, 0, 8, 8, 8, 9, 7, 10, 6, 11, 5, 12, 5, 12};

namespace {

struct Symbol {
  std::string_view text;
  int16_t code;
};

// Results: tried only when the text begins like one. Longer forms first.
const Symbol kResults[] = {
    {"1/2-1/2", 3},
    {"1/2\xD0" "1/2", 3},                            // Mac Roman en dash
    {"1\xDA" "2-1\xDA" "2", 3},                      // Mac Roman fraction slash
    {"1\xE2\x81\x84" "2-1\xE2\x81\x84" "2", 3},      // UTF-8 fraction slash
    {"1/2:1/2", 3},
    {"0.5-0.5", 3},
    {"0.5:0.5", 3},
    {"\xC2\xBD-\xC2\xBD", 3},                        // UTF-8 one half
    {"1-0", 1},
    {"1\xD0" "0", 1},
    {"1:0", 1},
    {"0-1", 2},
    {"0\xD0" "1", 2},
    {"0:1", 2},
    {"1/2", 3},
};

const Symbol kSymbols[] = {
    {"+/-", 6}, {"+/=", 7}, {"=/+", 10}, {"-/+", 11}, {"+-", 5},    {"-+", 12},   {"=", 8},
    {"(oo)", 9}, {"(->)", 17}, {"(tm)", 18}, {"([])", 19}, {"(<->)", 15}, {"(N)", 13}, {"(&)", 14},
    {"(^)", 16}, {"(=)", 20},
};

bool StartsWith(const char* p, int32_t n, std::string_view s, int32_t* len) {
  *len = int32_t(s.size());
  return *len <= n && std::memcmp(p, s.data(), s.size()) == 0;
}

// Characters that can begin a mark, a symbol, a result, '*' or a NAG.
constexpr CharSet kEvalFirst("!?01Dd\xC2+-=(N*$");

// The result or symbol at p (n characters available); its length in *len.
int16_t ReadSymbol(const char* p, int32_t n, int32_t* len) {
  if (n <= 0) return 0;
  char c = p[0];
  // Every result text has one of these second characters.
  static constexpr CharSet kResultSecond("-/:.\xD0\xDA\xE2raRA\xBD");
  if (n > 2 && (c == '0' || c == '1' || c == 'D' || c == 'd' || c == '\xC2') && kResultSecond(p[1])) {
    for (const Symbol& s : kResults)
      if (StartsWith(p, n, s.text, len)) return s.code;
    if (n > 3 && p[0] == '0' && p[1] == '.' && p[2] == '5' && !IsDigitChar(p[3])) return *len = 3, 3;
    if (n == 3 && std::memcmp(p, "0.5", 3) == 0) return *len = 3, 3;
    if (n > 4 && (std::memcmp(p, "draw", 4) == 0 || std::memcmp(p, "Draw", 4) == 0) && !IsAsciiLetter(p[4]))
      return *len = 4, 3;
  }
  static constexpr CharSet kSymbolFirst("+-=(");
  if (kSymbolFirst(c))
    for (const Symbol& s : kSymbols)
      if (StartsWith(p, n, s.text, len)) return s.code;
  if (c == 'N' && (n == 1 || IsWhiteChar(p[1]))) return *len = 1, 13;
  return 0;
}

// "$n" with 0 <= n <= 199 at *i: n in *nag, *i behind it.
bool ReadNag(const char* text, int32_t end, int32_t* i, int32_t* nag) {
  int32_t j = *i;
  if (CharAt(text, end, j) != '$' || !IsDigitChar(CharAt(text, end, j + 1))) return false;
  ++j;
  int32_t n = ReadNumber(text, end, &j, 4);
  if (n > 199 || IsDigitChar(CharAt(text, end, j))) return false;
  *nag = n;
  *i = j;
  return true;
}

}  // namespace

EvalCode ParseEval(const char* text, int32_t length, int32_t* pos) {
  if (length <= 0 || !kEvalFirst(text[*pos])) return 0;
  const int32_t end = *pos + length;
  int32_t i = *pos;
  int16_t mark = 0;
  static const Symbol kMarks[] = {{"!!", 1}, {"!?", 3}, {"?!", 4}, {"??", 6}, {"!", 2}, {"?", 5}};
  int32_t len = 0;
  for (const Symbol& m : kMarks)
    if (StartsWith(text + i, end - i, m.text, &len)) {
      mark = m.code;
      i = SkipBlanks(text, end, i + len);
      break;
    }
  int16_t symbol = ReadSymbol(text + i, end - i, &len);
  if (symbol) i += len;

  int32_t code = symbol + mark * 32;
  if (!mark && !symbol) {
    int32_t nag;
    if (CharAt(text, end, i) == '*') {
      ++i;
    } else if (ReadNag(text, end, &i, &nag)) {
      if (nag <= 6) {
        code = nageval[nag] * 32;
        int32_t j = SkipBlanks(text, end, i), second;
        if (nag >= 1 && ReadNag(text, end, &j, &second) && second >= 7 && second <= 21) {
          code += nageval[second];
          i = j;
        }
      } else if (nag <= 21) {
        code = nageval[nag];
      }
    } else {
      return 0;
    }
  }
  if (symbol && CharAt(text, end, i) == '.') ++i;
  *pos = SkipBlanks(text, end, i);
  return EvalCode(code);
}
