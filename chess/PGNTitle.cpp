/*
 * Reads the block of tag lines in front of a PGN game into a header record and, when a FEN tag is
 * present, sets up the board. ParsePGNTitle takes one line at a time through ReadTag, which
 * delivers a shortened name and value for the header and can append the whole value to the kept
 * tags. Fields are filled as their tags arrive, except the site, which waits until all tags are
 * read because it may have to be joined to the event. PGNTagAt is a separate test that changes
 * nothing.
 */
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
constexpr int32_t kMaxTagValue = 63;
constexpr int32_t kMaxFenValue = 255;

bool IsTagNameChar(char c) { return IsAsciiLetter(c) || IsDigitChar(c) || c == '_'; }

// A tag line's name and value (zero-terminated, the value cut to its limit).
struct Tag {
  char name[kMaxTagName + 1];
  char value[kMaxFenValue + 1];
  int32_t size;
  bool Is(const char* n) const { return std::strcmp(name, n) == 0; }
};

// The size is that of the whole field and must be at least 1, as one byte goes to the terminator.
void Copy(char* field, size_t size, const char* value) {
  size_t n = std::min(std::strlen(value), size - 1);
  std::memcpy(field, value, n);
  field[n] = 0;
}

// The number the value begins with, 0 when none. A number that does not
// fit a short ("68000") is refused with 0, never wrapped; the tag's text
// stays with the game's kept tags.
int16_t Number(const Tag& tag, int maxDigits = 6) {
  int32_t i = 0;
  const int32_t n = ReadNumber(tag.value, tag.size, &i, maxDigits);
  return n <= INT16_MAX ? int16_t(n) : 0;
}

// The tag line at *i; *i moves behind the line. With `kept`, a tag with a
// name gets its whole value appended there (see KeptTags).
void ReadTag(const char* text, int32_t length, int32_t* i, Tag* tag, std::string* kept) {
  int32_t j = *i + 1;
  const int32_t end = LineEnd(text, length, j);
  int32_t n = 0;
  while (j < end && n < kMaxTagName && IsTagNameChar(text[j])) tag->name[n++] = text[j++];
  // A name of more than 20 characters is emptied instead of cut, so it cannot pass for a known
  // tag. Its line is still consumed, but nothing of it is kept.
  if (j < end && IsTagNameChar(text[j])) n = 0;  // too long: no tag of ours
  tag->name[n] = 0;
  tag->size = 0;
  // The extra byte is the name's terminator. The zero appended after the value follows even when
  // the line has no value, so names and values stay in pairs.
  if (kept && n) kept->append(tag->name, size_t(n) + 1);
  while (j < end && text[j] != '"' && text[j] != ']') ++j;
  if (j < end && text[j] == '"') {
    const int32_t limit = tag->Is("FEN") ? kMaxFenValue : kMaxTagValue;
    for (++j; j < end && text[j] != '"'; ++j) {
      // The backslash of an escaped quote or backslash is skipped, so \" is stored as a plain
      // quote and does not end the value.
      if (text[j] == '\\' && j + 1 < end && (text[j + 1] == '"' || text[j + 1] == '\\')) ++j;
      if (tag->size < limit) tag->value[tag->size++] = text[j];
      if (kept && n) *kept += text[j];
    }
  }
  if (kept && n) *kept += '\0';
  // A lone "?" means unknown and reaches the header as an empty text; the kept tags still have the
  // "?".
  if (tag->size == 1 && tag->value[0] == '?') tag->size = 0;
  tag->value[tag->size] = 0;
  *i = BehindLineEnd(text, length, end);
}

}  // namespace

bool PGNTagAt(const char* text, int32_t length, int32_t pos) {
  if (CharAt(text, length, pos) != '[') return false;
  int32_t j = pos + 1;
  while (IsTagNameChar(CharAt(text, length, j))) ++j;
  // A bracket without a name is no tag, as in the text "[%".
  if (j == pos + 1) return false;
  j = SkipBlanks(text, length, j);
  return CharAt(text, length, j) == '"';
}

Boolean ParsePGNTitle(const char* text, int32_t length, int32_t* pos, GameInfo* info, Board* board,
                      std::string* kept, SetupCounters* counters) {
  if (kept) kept->clear();
  *info = GameInfo{};
  char site[kMaxTagValue + 1] = "";
  Tag tag;
  int32_t i = *pos, behind = *pos;
  bool read = false;
  for (;;) {
    i = SkipWhite(text, length, i);
    if (CharAt(text, length, i) != '[') break;
    ReadTag(text, length, &i, &tag, kept);
    // Taken before the next white space is skipped, so the caller's position ends right behind the
    // last tag line, or stays where it was when no tag was found.
    behind = i;
    read = true;
    const char* value = tag.value;
    switch (tag.name[0]) {
      // EndYear is measured against info->year, so the date has to come earlier. With year 1998,
      // an EndYear of 2000 gives a span of 2, stored as month 13 and day 2; spans outside 1 to 5
      // are ignored.
      case 'E':
        if (tag.Is("Event"))
          Copy(info->event, sizeof info->event, value);
        else if (tag.Is("ECO"))
          info->headerEco = ParseECOString(value);
        else if (tag.Is("EndYear"))
          if (int span = Number(tag) - info->year; span >= 1 && span <= 5) info->month = 13, info->day = int16_t(span);
        break;
      case 'S':
        if (tag.Is("Site")) Copy(site, sizeof site, value);
        break;
      case 'D':
        if (tag.Is("Date")) ParseDate(value, info);
        break;
      case 'R':
        if (tag.Is("Round")) {
          info->round = Number(tag);
        } else if (tag.Is("Result")) {
          int32_t at = 0;
          // At most three characters are passed on: all of "1-0", but just "1/2" of "1/2-1/2".
          info->result = int16_t(ParseEval(value, std::min<int32_t>(tag.size, 3), &at));
        } else if (tag.Is("Reference")) {
          Copy(info->reference, sizeof info->reference, value);
        }
        break;
      case 'W':
        if (tag.Is("White"))
          Copy(info->white, sizeof info->white, value);
        else if (tag.Is("WhiteElo") || tag.Is("WhiteELO"))
          info->whiteElo = Number(tag);
        break;
      case 'B':
        if (tag.Is("Black"))
          Copy(info->black, sizeof info->black, value);
        else if (tag.Is("BlackElo") || tag.Is("BlackELO"))
          info->blackElo = Number(tag);
        break;
      case 'P':
        if (tag.Is("PlyCount")) info->resultPly = Number(tag, 3);
        break;
      case 'A':
        if (tag.Is("Annotator")) Copy(info->annotator, sizeof info->annotator, value);
        break;
      case 'F':
        if (tag.Is("FEN")) {
          info->flags |= kInfoSetUp;
          int32_t at = 0;
          ParseSetup(value, tag.size, &at, board, counters);
        }
        break;
    }
  }
  if (site[0]) {
    // With the first preference on, "Open" and "Paris" become "Open (Paris)", cut to the field.
    // Otherwise the site replaces the event, unless there is an event and the second preference
    // keeps it.
    if (PrefsShort(kPrefSiteInEvent) && info->event[0]) {
      std::string merged = std::string(info->event) + " (" + site + ")";
      Copy(info->event, sizeof info->event, merged.c_str());
    } else if (!info->event[0] || !PrefsShort(kPrefKeepEvent)) {
      Copy(info->event, sizeof info->event, site);
    }
  }
  *pos = behind;
  return read;
}
