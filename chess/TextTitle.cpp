// The free-text title of plain game collections.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "chess/CChessObj.h"
#include "chess/ConvertName.h"
#include "chess/HeaderFields.h"
#include "chess/HeaderFormat.h"
#include "chess/MoveTokens.h"
#include "chess/ParseEval.h"
#include "chess/ParseSetup.h"
#include "chess/TextScan.h"
#include "chess/TitleParse.h"
#include "foundation/Failure.h"
#include "foundation/Strings.h"

namespace {

constexpr size_t kMaxNameText = 127;  // White, Black and Event texts
constexpr size_t kMaxKeywordText = 31;  // Reference and Annotator from keyword lines
constexpr int32_t kMaxKeyword = 24;
constexpr size_t kMaxEcoBracket = 6;

// Localised keywords (messages), beside the English ones.
enum : int32_t { kMsgWhite = 31003, kMsgBlack = 31004, kMsgEvent = 31005, kMsgDate = 31006, kMsgAnnotator = 31008 };

void TrimEnd(std::string* s) {
  while (!s->empty() && IsWhiteChar(s->back())) s->pop_back();
}
void Trim(std::string* s) {
  TrimEnd(s);
  size_t first = 0;
  while (first < s->size() && IsWhiteChar((*s)[first])) ++first;
  s->erase(0, first);
}
// Cuts the value to size - 1 characters and terminates the field.
void Copy(char* field, size_t size, const std::string& value) { std::snprintf(field, size, "%s", value.c_str()); }

// At most `limit` characters of the line at i.
std::string LineText(const char* text, int32_t length, int32_t i, size_t limit) {
  int32_t end = LineEnd(text, length, i);
  return std::string(text + i, size_t(std::min<int32_t>(end - i, int32_t(limit))));
}

// Longer texts give 0 without being parsed, so PlayerBracket takes them for an annotator and
// ReadTitleTail for a reference.
int16_t EcoOf(const std::string& s) { return s.size() <= kMaxEcoBracket ? ParseECOString(s.c_str()) : 0; }

// Cuts a final "[...]" off the text (trimming what is left) and returns
// its content; false when the text does not end in one.
bool CutBracket(std::string* s, std::string* content) {
  if (s->size() < 2 || s->back() != ']') return false;
  size_t open = s->rfind('[');
  // The last '[' counts, so repeated calls peel brackets from the end: "Open [Ref] [B33]" first
  // gives "B33" and leaves "Open [Ref]". When the result is false, the text is unchanged.
  if (open == std::string::npos) return false;
  *content = s->substr(open + 1, s->size() - open - 2);
  s->erase(open);
  TrimEnd(s);
  return true;
}

// A final bracket of a player's text: an ECO code, else the annotator.
void PlayerBracket(std::string* name, GameInfo* info) {
  std::string content;
  if (!CutBracket(name, &content)) return;
  if (int16_t eco = EcoOf(content))
    info->headerEco = eco;
  else
    Copy(info->annotator, sizeof info->annotator, content);
}

// A player's text into its field, with a rating behind it.
void SetPlayer(char* field, int16_t* elo, std::string name) {
  TrimEnd(&name);
  // Limits the text to 127 characters; field must have room for 128 bytes, because the final copy
  // is given no size.
  char buffer[kMaxNameText + 1];
  Copy(buffer, sizeof buffer, name);
  int16_t length = int16_t(std::strlen(buffer)), rating;
  if (ParseElo(buffer, &length, &rating)) *elo = rating;
  // Measures the text again, in case ParseElo has cut the rating off the buffer.
  std::memcpy(field, buffer, std::strlen(buffer) + 1);
}

bool KeywordIs(const std::string& word, const char* english, int32_t message) {
  if (word == english) return true;
  char localised[256];
  StrX(localised, message);
  // An empty localised message matches no word.
  return localised[0] && word == localised;
}

// The number behind "label" in the text when it lies in [low, high], else
// 0; *at becomes the label's position when it is found earlier.
int16_t LabelledNumber(const std::string& s, const char* label, int low, int high, size_t* at) {
  size_t found = s.find(label);
  if (found == std::string::npos) return 0;
  *at = std::min(*at, found);
  int32_t i = int32_t(found + std::strlen(label));
  // Reading up to five digits lets a number that is too long fail the range check: "20245" is
  // refused instead of being read as 2024. The label's position has been recorded by then, so the
  // caller cuts the text there even when the number is refused.
  int32_t n = ReadNumber(s.data(), int32_t(s.size()), &i, 5);
  return n >= low && n <= high ? int16_t(n) : 0;
}

// The word at i up to one of " :\r\n" when it is a keyword (at most 24
// characters, followed by ':'), without a leading ';'; *after is behind the
// ':'. Empty when none.
std::string KeywordAt(const char* text, int32_t length, int32_t i, int32_t* after) {
  int32_t j = i;
  while (j < length && !std::strchr(" :\r\n", text[j])) ++j;
  // The limit of 24 includes a leading ';'. A zero byte in the text also ends the word, since
  // strchr finds the terminator of its set.
  if (j - i > kMaxKeyword || CharAt(text, length, j) != ':') return {};
  *after = j + 1;
  if (text[i] == ';') ++i;
  return std::string(text + i, size_t(j - i));
}

// Keyword lines ("Event: Open", "Date: 1990.05.12") from *i on.
void ReadKeywordLines(const char* text, int32_t length, int32_t* i, GameInfo* info) {
  for (;;) {
    int32_t at = SkipWhite(text, length, *i), after = 0;
    std::string word = KeywordAt(text, length, at, &after);
    // *i has not moved for this line yet, so the first line without a keyword is left whole for
    // the caller. Lines with an unknown keyword are consumed and ignored.
    if (word.empty()) return;
    int32_t valueStart = SkipBlanks(text, length, after);
    int32_t end = LineEnd(text, length, valueStart);
    ASSERT(end - valueStart >= 0);
    std::string value(text + valueStart, size_t(end - valueStart));
    *i = BehindLineEnd(text, length, end);
    std::string line = value.substr(0, kMaxNameText);

    if (KeywordIs(word, "White", kMsgWhite)) {
      SetPlayer(info->white, &info->whiteElo, line);
    } else if (KeywordIs(word, "Black", kMsgBlack)) {
      // CutBracket looks only at the last character, so trailing blanks must go first.
      Trim(&line);
      PlayerBracket(&line, info);
      SetPlayer(info->black, &info->blackElo, line);
    } else if (KeywordIs(word, "Event", kMsgEvent) || word == "Place" || word == "Title") {
      // Starting at the full length makes the erase below do nothing when no label is found. "Open
      // Year: 1990 Round: 3" cuts at 5, the earlier label, and leaves "Open" with year 1990 and
      // round 3.
      size_t cut = line.size();
      if (int16_t year = LabelledNumber(line, "Year: ", 1601, 2099, &cut)) info->year = year;
      if (int16_t round = LabelledNumber(line, "Round: ", 1, 98, &cut)) info->round = round;
      line.erase(cut);
      Trim(&line);
      Copy(info->event, sizeof info->event, line);
    } else if (word == "Year") {
      int32_t k = 0;
      int32_t year = ReadNumber(value.data(), int32_t(value.size()), &k, 5);
      if (year >= 1601 && year <= 2099) info->year = int16_t(year);
    } else if (KeywordIs(word, "Date", kMsgDate)) {
      std::string date = value, content;
      TrimEnd(&date);
      // The ECO bracket is taken off first, so that ParseDate gets the date alone. A year that is
      // already known keeps the date from being parsed.
      if (CutBracket(&date, &content))
        if (int16_t eco = EcoOf(content)) info->headerEco = eco;
      if (!info->year) ParseDate(date.c_str(), info);
    } else if (word == "Result") {
      int32_t k = 0;
      // Only the low two bits of the evaluation code serve as the result; 0 leaves an earlier
      // result in place.
      int16_t code = int16_t(ParseEval(value.data(), int32_t(value.size()), &k) & 3);
      if (code) info->result = code;
    } else if (word == "Reference") {
      Copy(info->reference, kMaxKeywordText + 1, value);
    } else if (KeywordIs(word, "Annotator", kMsgAnnotator)) {
      Copy(info->annotator, kMaxKeywordText + 1, value);
    }
  }
}

// The text the title tail works on: the Event, else Black, else White.
char* TailField(GameInfo* info) { return info->event[0] ? info->event : info->black[0] ? info->black : info->white; }

// Rounds, years and references at the end of the title text.
void ReadTitleTail(GameInfo* info) {
  char* field = TailField(info);
  std::string s = field, content;
  Trim(&s);
  if (s.size() >= 3 && CutBracket(&s, &content)) {
    // With an ECO code in the last bracket, a bracket before it is the reference; otherwise the
    // last bracket itself is the reference.
    if (int16_t eco = EcoOf(content)) {
      info->headerEco = eco;
      if (CutBracket(&s, &content)) Copy(info->reference, sizeof info->reference, content);
    } else {
      Copy(info->reference, sizeof info->reference, content);
    }
  }
  Copy(field, 128, s);

  // Chosen anew because the cut may have emptied the field: an event of just "[B33]" is now blank,
  // and the steps below go on with Black or White.
  field = TailField(info);
  s = field;
  if (s.size() > 3) {
    int32_t k = 0;
    int32_t year = ReadNumber(s.data(), int32_t(s.size()), &k, 4);
    // A leading year needs exactly four digits and a comma: "1995, Linares" gives year 1995 and
    // leaves "Linares". It replaces a year found earlier.
    if (k == 4 && s[4] == ',' && year >= 1401 && year <= 2099) {
      info->year = int16_t(year);
      size_t rest = 5;
      while (rest < s.size() && s[rest] == ' ') ++rest;
      s.erase(0, rest);
    }
    if (!info->year) {
      size_t blank = s.rfind(' ');
      size_t start = blank == std::string::npos ? 0 : blank + 1;
      std::string word = s.substr(start);
      // The last word is tried as a date only when it starts with a digit and has at least four
      // characters. If ParseDate accepts it, it is cut off with the blanks and one comma before
      // it.
      if (word.size() > 3 && IsDigitChar(word[0]) && ParseDate(word.c_str(), info)) {
        size_t cut = start;
        while (cut > 0 && s[cut - 1] == ' ') --cut;
        if (cut > 0 && s[cut - 1] == ',') --cut;
        s.erase(cut);
      }
    }
  }
  // "(3)": the round, or "(1995)": the year.
  if (!s.empty() && s.back() == ')') {
    size_t open = s.rfind('(');
    // Only digits and dots may stand between the parentheses, with a digit first. "(5.2)" reads as
    // round 5, since the number ends at the dot.
    if (open != std::string::npos && open + 2 < s.size() &&
        s.find_first_not_of("0123456789.", open + 1) == s.size() - 1 && IsDigitChar(s[open + 1])) {
      int32_t k = int32_t(open + 1);
      int32_t n = ReadNumber(s.data(), int32_t(s.size()), &k, 5);
      bool used = false;
      // A number whose field is already filled, or that fits neither range, stays in the text.
      if (!info->round && n >= 1 && n <= 599)
        info->round = int16_t(n), used = true;
      else if (!info->year && n >= 1900 && n <= 2100)
        info->year = int16_t(n), used = true;
      if (used) {
        size_t cut = open;
        while (cut > 0 && (s[cut - 1] == ' ' || s[cut - 1] == ',')) --cut;
        s.erase(cut);
      }
    }
  }
  Copy(field, 128, s);
}

}  // namespace

// Parses into a local record and position, and stores them only on returning 1; a text that starts
// with a move returns 0 and leaves *out and *pos alone. The order matters: each step starts where
// the one before stopped, and ReadTitleTail needs the event, players and keyword values in place.
int16_t ParseTextTitle(const char* text, int32_t length, int32_t* pos, GameInfo* out, Board* board,
                       CChessObj* game) {
  GameInfo h{};
  int32_t i = *pos;
  // A text that opens with a set-up has no title, so the record holds nothing but the flag.
  if (ParseSetup(text, length, &i, board)) {
    h.flags |= kInfoSetUp;
    *out = h;
    *pos = i;
    return 1;
  }
  // Takes the position by value, so a trial parse does not move the caller's. Without a game
  // object nothing counts as a move.
  auto startsWithMove = [&](int32_t at) {
    if (!game) return false;
    int16_t action = 0, ply;
    Move move;
    EvalCode eval;
    return bool(game->ParseMove(text, length, &at, 0, 0, 0, game->firstPly, &action, &ply, &move, &eval));
  };
  if (startsWithMove(i)) return 0;
  const Boolean twoByte = game ? game->twoByteTitles : 0;

  i = SkipWhite(text, length, i);
  int32_t after = 0;
  std::string keyword = KeywordAt(text, length, i, &after);
  // Any other keyword means there is no players line, and the text goes straight to
  // ReadKeywordLines.
  if (keyword.empty() || keyword == "Game") {
    if (keyword == "Game") {
      i = SkipBlanks(text, length, after);
      if (CharAt(text, length, i) == '(') {
        int32_t k = i + 1;
        int32_t n = ReadNumber(text, length, &k, 3);
        // Skips a game number such as "(12)"; anything else in parentheses stays part of the
        // players line.
        if (n >= 1 && n <= 99 && CharAt(text, length, k) == ')') i = k + 1;
      }
      i = SkipBlanks(text, length, i);
    }
    // Players line.
    int32_t j = i;
    while (j < length && size_t(j - i) < kMaxNameText) {
      char c = text[j], next = CharAt(text, length, j + 1);
      if (c == ';' || c == '\r' || c == '\n') break;
      // A comma ends the players only before a blank, a line end or the end of the text, so "Doe,J
      // - Roe,K" stays whole.
      if (c == ',' && (next == ' ' || next == '\r' || next == '\n' || next == 0)) break;
      if (j + 5 <= length && std::memcmp(text + j, " --- ", 5) == 0) break;
      ++j;
    }
    std::string white(text + i, size_t(j - i)), black;
    // Spaced separators are tried before the bare hyphen below, so a double name as in "Doe-Roe -
    // Poe" is not split.
    for (const char* separator : {" - ", " vs ", " vs. "}) {
      size_t at = white.find(separator);
      if (at != std::string::npos) {
        black = white.substr(at + std::strlen(separator));
        white.erase(at);
        break;
      }
    }
    if (black.empty() && !twoByte) {
      size_t at = white.find('-');
      if (at != std::string::npos) black = white.substr(at + 1), white.erase(at);
    }
    SetPlayer(h.white, &h.whiteElo, white);
    TrimEnd(&black);
    PlayerBracket(&black, &h);
    SetPlayer(h.black, &h.blackElo, black);

    // Kept because i may move on below, while the choice of where the event stands depends on the
    // character that ended the players.
    const char stop = CharAt(text, length, j);
    i = j;
    if (j + 5 <= length && std::memcmp(text + j, " --- ", 5) == 0 && !h.year) {
      std::string date = LineText(text, length, j + 5, kMaxNameText);
      if (ParseDate(date.c_str(), &h)) {
        i = LineEnd(text, length, j);
        Copy(h.event, sizeof h.event, "ICC");
      }
    }
    if (stop == '\r' || stop == '\n') {
      int32_t next = SkipWhite(text, length, i);
      if (game && !startsWithMove(next)) {
        char c = CharAt(text, length, next);
        char eco[8] = {};
        for (int k = 0; k < 7; ++k) eco[k] = CharAt(text, length, next + 1 + k);
        // A '(' with an ECO code behind it is not an event; it is left for the ECO step further
        // down. A line starting with '[' is likewise left, for the annotator step.
        if (IsAsciiLetter(c) || uint8_t(c) >= 0x80 || IsDigitChar(c) || (c == '(' && !ParseECOString(eco))) {
          Copy(h.event, sizeof h.event, LineText(text, length, next, kMaxNameText));
          i = BehindLineEnd(text, length, LineEnd(text, length, next));
        }
      }
    } else if (stop == ',' || stop == ';') {
      // Steps over the separator, one blank and a line end, so the event may follow on the same
      // line or on the next.
      i = BehindLineEnd(text, length, CharAt(text, length, i + 1) == ' ' ? i + 2 : i + 1);
      i = SkipWhite(text, length, i);
      Copy(h.event, sizeof h.event, LineText(text, length, i, kMaxNameText));
      i = BehindLineEnd(text, length, LineEnd(text, length, i));
    }
  }
  ReadKeywordLines(text, length, &i, &h);
  ReadTitleTail(&h);

  i = SkipWhite(text, length, i);
  // A bracket that starts with a digit is not an annotator. One that is not closed within 63
  // characters is left unread.
  if (!h.annotator[0] && CharAt(text, length, i) == '[' && !IsDigitChar(CharAt(text, length, i + 1))) {
    for (int32_t k = i + 1; k < length && k - i <= 63; ++k)
      if (text[k] == ']') {
        Copy(h.annotator, sizeof h.annotator, std::string(text + i + 1, size_t(k - i - 1)));
        i = k + 1;
        break;
      }
  }
  if (CharAt(text, length, i) == '(') {
    char code[16] = {};
    for (int k = 0; k < 15; ++k) code[k] = CharAt(text, length, i + 1 + k);
    if (ParseECOString(code)) {
      if (!h.headerEco) {
        // A code in an inner bracket is preferred: "(B30 [B33])" gives B33. A code already taken
        // from a title or keyword line is kept, but the line is skipped all the same.
        if (code[3] == ' ' && code[4] == '[' && ParseECOString(code + 5))
          h.headerEco = ParseECOString(code + 5);
        else if (code[3] == ' ')
          h.headerEco = ParseECOString(code);
      }
      i = BehindLineEnd(text, length, LineEnd(text, length, i));
    }
  }
  i = SkipWhite(text, length, i);
  // A set-up may also follow the title; the names read so far are kept with it.
  if (ParseSetup(text, length, &i, board)) h.flags |= kInfoSetUp;

  // Done last because ReadTitleTail may still cut text from Black or White when there is no event.
  // Two-byte titles stay as written.
  if (!twoByte) {
    ConvertName(h.white, kNameSurnameGiven, 0, kNameAsWritten);
    ConvertName(h.black, kNameSurnameGiven, 0, kNameAsWritten);
    ConvertEvent(h.event, 0);
  }
  *out = h;
  *pos = i;
  return 1;
}
