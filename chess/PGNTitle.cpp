#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "chess/ChessPrefs.h"
#include "chess/FormatPrefs.h"
#include "chess/HeaderFields.h"
#include "chess/ParseEval.h"
#include "chess/ParseSetup.h"
#include "chess/TextScan.h"
#include "chess/TitleParse.h"

namespace {

constexpr int kMaxTagName = 20;
constexpr size_t kMaxTagValue = 63;
constexpr size_t kMaxFenValue = 255;

bool IsTagNameChar(char c) { return IsAsciiLetter(c) || IsDigitChar(c) || c == '_'; }

void Copy(char* field, size_t size, const std::string& value) { std::snprintf(field, size, "%s", value.c_str()); }

int16_t Number(const std::string& value, int maxDigits = 5) {
  int32_t i = 0;
  return int16_t(ReadNumber(value.data(), int32_t(value.size()), &i, maxDigits));
}

// One tag line at *i: its name and value; *i moves behind the line.
void ReadTag(const char* text, int32_t length, int32_t* i, std::string* name, std::string* value) {
  int32_t j = *i + 1;
  const int32_t end = LineEnd(text, length, j);
  int32_t nameStart = j;
  while (j < end && j - nameStart < kMaxTagName && IsTagNameChar(text[j])) ++j;
  name->assign(text + nameStart, size_t(j - nameStart));
  if (j < end && IsTagNameChar(text[j])) name->clear();  // too long: no tag of ours
  value->clear();
  while (j < end && text[j] != '"' && text[j] != ']') ++j;
  if (j < end && text[j] == '"') {
    const size_t limit = *name == "FEN" ? kMaxFenValue : kMaxTagValue;
    for (++j; j < end && text[j] != '"'; ++j) {
      if (text[j] == '\\' && j + 1 < end && (text[j + 1] == '"' || text[j + 1] == '\\')) ++j;
      if (value->size() < limit) *value += text[j];
    }
  }
  if (*value == "?") value->clear();
  *i = BehindLineEnd(text, length, end);
}

}  // namespace

bool PGNTagAt(const char* text, int32_t length, int32_t pos) {
  if (CharAt(text, length, pos) != '[') return false;
  int32_t j = pos + 1;
  while (IsTagNameChar(CharAt(text, length, j))) ++j;
  if (j == pos + 1) return false;
  j = SkipBlanks(text, length, j);
  return CharAt(text, length, j) == '"';
}

Boolean ParsePGNTitle(const char* text, int32_t length, int32_t* pos, GameInfo* info, Board* board) {
  *info = GameInfo{};
  std::string site, name, value;
  int32_t i = *pos, behind = *pos;
  bool read = false;
  for (;;) {
    i = SkipWhite(text, length, i);
    if (CharAt(text, length, i) != '[') break;
    ReadTag(text, length, &i, &name, &value);
    behind = i;
    read = true;
    const int32_t size = int32_t(value.size());
    if (name == "Event") {
      Copy(info->event, sizeof info->event, value);
    } else if (name == "Site") {
      site = value;
    } else if (name == "Date") {
      ParseDate(value.c_str(), info);
    } else if (name == "Round") {
      info->round = Number(value);
    } else if (name == "White") {
      Copy(info->white, sizeof info->white, value);
    } else if (name == "Black") {
      Copy(info->black, sizeof info->black, value);
    } else if (name == "Result") {
      int32_t at = 0;
      info->result = int16_t(ParseEval(value.data(), std::min(size, 3), &at));
    } else if (name == "PlyCount") {
      info->resultPly = Number(value, 3);
    } else if (name == "WhiteElo" || name == "WhiteELO") {
      info->whiteElo = Number(value);
    } else if (name == "BlackElo" || name == "BlackELO") {
      info->blackElo = Number(value);
    } else if (name == "ECO") {
      info->headerEco = ParseECOString(value.c_str());
    } else if (name == "Reference") {
      Copy(info->reference, sizeof info->reference, value);
    } else if (name == "Annotator") {
      Copy(info->annotator, sizeof info->annotator, value);
    } else if (name == "EndYear") {
      int span = Number(value) - info->year;
      if (span >= 1 && span <= 5) info->month = 13, info->day = int16_t(span);
    } else if (name == "FEN") {
      info->flags |= kInfoSetUp;
      int32_t at = 0;
      ParseSetup(value.data(), size, &at, board);
    }
  }
  if (!site.empty()) {
    if (PrefsShort(kPrefSiteInEvent) && info->event[0]) {
      std::string merged = std::string(info->event) + " (" + site + ")";
      Copy(info->event, sizeof info->event, merged);
    } else if (!info->event[0] || !PrefsShort(kPrefKeepEvent)) {
      Copy(info->event, sizeof info->event, site);
    }
  }
  *pos = behind;
  return read;
}
