#include "chess/GameBreaks.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "chess/GameInfo.h"
#include "chess/MoveInput.h"
#include "chess/TextScan.h"
#include "chess/TitleParse.h"

namespace {
// A free-text title opens a game when it scores above this.
constexpr int kTitleScore = 2;
// Names with more blanks than this after their first letter are no names.
constexpr int kMaxNameBlanks = 3;

bool IsBlankLine(std::string_view line) {
  return std::all_of(line.begin(), line.end(), [](char c) { return IsWhiteChar(c) || c == '\0'; });
}

std::string_view Unindented(std::string_view line) {
  while (!line.empty() && IsBlankChar(line.front())) line.remove_prefix(1);
  return line;
}

// The line begins, after white space, with `word` and a blank or tab.
bool BeginsWithTag(std::string_view line, std::string_view word) {
  line = Unindented(line);
  return line.size() > word.size() && line.starts_with(word) && IsBlankChar(line[word.size()]);
}

// A tag line, whole or cut short: '[', a name, then nothing or a value.
bool IsTagLine(std::string_view line) {
  line = Unindented(line);
  if (line.size() < 2 || line[0] != '[' || !IsAsciiLetter(line[1])) return false;
  size_t i = 2;
  while (i < line.size() && (IsAsciiLetter(line[i]) || IsDigitChar(line[i]) || line[i] == '_')) ++i;
  const size_t value = line.find_first_not_of(" \t", i);
  return value == std::string_view::npos || line[value] == '\r' || line[value] == '\n' ||
         (value > i && line[value] == '"');
}

// A PGN tag pair alone on its line: [Name "value"].
bool IsTagPair(std::string_view line) {
  line = Unindented(line);
  while (!line.empty() && IsWhiteChar(line.back())) line.remove_suffix(1);
  if (line.size() < 5 || line[0] != '[' || line.back() != ']' || !IsAsciiLetter(line[1])) return false;
  const size_t quote = line.find('"');
  return quote != std::string_view::npos && quote > 2 && line[quote - 1] == ' ' && line[line.size() - 2] == '"' &&
         line.size() - 2 > quote;
}

int BlanksAfterFirst(const char* name) {
  return name[0] ? int(std::count(name + 1, name + std::strlen(name), ' ')) : 0;
}

bool IsLetter(char c) {
  const unsigned char u = static_cast<unsigned char>(c);
  return IsAsciiLetter(c) || u >= 0x80;
}

// A free-text title line that opens a game: read by the title parser and
// scoring above kTitleScore for the fields it gave.
bool IsGameTitle(std::string_view line) {
  line = Unindented(line);
  if (line.empty()) return false;
  const char first = line[0];
  if (first == '\0' || first == '\r' || first == '\n' || first == '(' || first == '[' || first == '{' ||
      IsDigitChar(first))
    return false;
  if (IsMove(line.data(), int32_t(line.size()))) return false;
  GameInfo header{};
  Board board{};
  int32_t pos = 0;
  if (!ParseTextTitle(line.data(), int32_t(line.size()), &pos, &header, &board, nullptr)) return false;
  int score = (header.eco ? 3 : 0) + (header.year ? 2 : 0) + (header.round ? 1 : 0) + (header.event[0] ? 1 : 0) +
              (header.whiteElo ? 1 : 0) + (header.blackElo ? 1 : 0);
  const bool whiteName = header.white[0] && BlanksAfterFirst(header.white) <= kMaxNameBlanks;
  if (whiteName) score += 1;
  if (whiteName && IsLetter(header.black[0]) && BlanksAfterFirst(header.black) <= kMaxNameBlanks) score += 2;
  return score > kTitleScore;
}
}  // namespace

GameBreaks::Scanned GameBreaks::Scan(std::string_view line) {
  // The characters looked at one by one; every other one is text.
  static constexpr auto kMarks = [] {
    std::array<bool, 256> marks{};
    for (const unsigned char c : std::string_view("{;[() \t\r\n\0", 10)) marks[c] = true;
    return marks;
  }();
  Scanned scanned;
  for (size_t i = 0; i < line.size(); ++i) {
    if (inComment_) {
      i = line.find('}', i);
      if (i == std::string_view::npos) break;
      inComment_ = false;
      continue;
    }
    const char c = line[i];
    if (!kMarks[static_cast<unsigned char>(c)]) {
      scanned.text = true;
    } else if (c == '{') {
      inComment_ = true;
    } else if (c == ';' && parentheses_ == 0) {
      break;
    } else if (c == '[' && scanned.text && parentheses_ == 0 && IsTagPair(line.substr(i))) {
      scanned.tagAt = i;
      break;
    } else if (!IsWhiteChar(c) && c != '\0') {
      scanned.text = true;
      parentheses_ += (c == '(') - (c == ')' && parentheses_ > 0);
    }
  }
  return scanned;
}

size_t GameBreaks::GameStartIn(std::string_view line) {
  if (!inComment_ && line.starts_with('%')) return kNone;
  const bool blank = IsBlankLine(line);
  const bool event = BeginsWithTag(line, "[Event");
  bool opens = false, tag = false;
  if (inComment_) {
    opens = text_ && previousBlank_ && event && IsTagPair(line);
    tag = opens;
  } else {
    tag = event || BeginsWithTag(line, "[Site") || IsTagLine(line);
    opens = text_ && ((tag && moves_) || Unindented(line).starts_with("Game:") ||
                      (previousBlank_ && !blank && !tag && IsGameTitle(line)));
  }
  if (opens) *this = GameBreaks();
  const Scanned scanned = tag ? Scanned{true, kNone} : Scan(line);
  if (!opens) {
    text_ = text_ || scanned.text;
    moves_ = moves_ || (scanned.text && !tag);
  }
  text_ = text_ || opens;
  previousBlank_ = blank;
  if (opens) return 0;
  if (scanned.tagAt == kNone) return kNone;
  // Tags behind a game's last word on its line begin the next game there.
  Restart();
  GameStartIn(line.substr(scanned.tagAt));
  return scanned.tagAt;
}

bool GameBreaks::BeginsGameBehindAnother(std::string_view line) {
  GameBreaks breaks;
  breaks.GameStartIn("*");
  breaks.GameStartIn("");
  return breaks.GameStartIn(line) == 0;
}
