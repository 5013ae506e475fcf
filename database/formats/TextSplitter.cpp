#include "database/formats/TextSplitter.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <string_view>

#include "chess/MoveInput.h"
#include "chess/TitleParse.h"
#include "foundation/Failure.h"

namespace {
constexpr size_t kReadBuffer = 32768;
// A free-text title opens a game when it scores above this.
constexpr int kTitleScore = 2;
// Names with more blanks than this after their first letter are no names.
constexpr int kMaxNameBlanks = 3;

bool IsBlankChar(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

size_t SkipBlanks(std::string_view line) {
  size_t i = 0;
  while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
  return i;
}

// The line begins, after white space, with `word` and a blank or tab.
bool BeginsWithTag(std::string_view line, std::string_view word) {
  line.remove_prefix(SkipBlanks(line));
  return line.size() > word.size() && line.starts_with(word) &&
         (line[word.size()] == ' ' || line[word.size()] == '\t');
}

int BlanksAfterFirst(const char* name) {
  return name[0] ? int(std::count(name + 1, name + std::strlen(name), ' ')) : 0;
}

bool IsLetter(char c) {
  unsigned char u = static_cast<unsigned char>(c);
  return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || u >= 0x80;
}

// A free-text title line that opens a game: read by the title parser and
// scoring above kTitleScore for the fields it gave.
bool IsGameTitle(std::string_view line) {
  line.remove_prefix(SkipBlanks(line));
  if (line.empty()) return false;
  char first = line[0];
  if (first == '\0' || first == '\r' || first == '\n' || first == '(' || first == '[' || first == '{' ||
      (first >= '0' && first <= '9'))
    return false;
  if (IsMove(line.data(), int32_t(line.size()))) return false;
  GameInfo header{};
  Board board{};
  int32_t pos = 0;
  if (!ParseTextTitle(line.data(), int32_t(line.size()), &pos, &header, &board, nullptr)) return false;
  int score = (header.eco ? 3 : 0) + (header.year ? 2 : 0) + (header.round ? 1 : 0) + (header.event[0] ? 1 : 0) +
              (header.whiteElo ? 1 : 0) + (header.blackElo ? 1 : 0);
  bool whiteName = header.white[0] && BlanksAfterFirst(header.white) <= kMaxNameBlanks;
  if (whiteName) score += 1;
  if (whiteName && IsLetter(header.black[0]) && BlanksAfterFirst(header.black) <= kMaxNameBlanks) score += 2;
  return score > kTitleScore;
}

// A PGN tag pair alone on its line: [Name "value"].
bool IsTagPair(std::string_view line) {
  line.remove_prefix(SkipBlanks(line));
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n' || IsBlankChar(line.back()))) line.remove_suffix(1);
  if (line.size() < 5 || line[0] != '[' || line.back() != ']' || !std::isalpha(static_cast<unsigned char>(line[1])))
    return false;
  const size_t quote = line.find('"');
  return quote != std::string_view::npos && quote > 2 && line[quote - 1] == ' ' && line[line.size() - 2] == '"' &&
         line.size() - 2 > quote;
}

struct LineKind {
  bool blank;
  bool event;
  bool site;
  bool gameLabel;  // "Game:"
  bool tagPair;
};

LineKind Classify(std::string_view line) {
  bool blank = std::all_of(line.begin(), line.end(), IsBlankChar);
  return {blank, BeginsWithTag(line, "[Event"), BeginsWithTag(line, "[Site"),
          line.substr(SkipBlanks(line)).starts_with("Game:"), IsTagPair(line)};
}
}  // namespace

void TextSplitter::Release() {
  std::vector<char>().swap(buffer_);
  std::string().swap(line_);
  stream_ = nullptr;
  pending_ = false;
  pendingStart_ = -1;
}

void TextSplitter::Restart(std::FILE* stream, int32_t offset) {
  Release();
  stream_ = stream;
  buffer_.resize(kReadBuffer);
  errno = 0;
  if (std::fseek(stream, offset, SEEK_SET) != 0) Failure(int16_t(errno ? errno : ioErr));
  bufferStart_ = offset;
  bufferLength_ = readPos_ = 0;
  atEnd_ = false;
}

bool TextSplitter::Refill() {
  if (atEnd_) return false;
  bufferStart_ += int32_t(bufferLength_);
  readPos_ = bufferLength_ = 0;
  errno = 0;
  size_t got = std::fread(buffer_.data(), 1, buffer_.size(), stream_);
  if (got == 0) {
    if (std::ferror(stream_)) Failure(int16_t(errno ? errno : ioErr));
    atEnd_ = true;
    return false;
  }
  bufferLength_ = got;
  return true;
}

// The next line, whole, with its line end, into line_; *kind is its line
// end's kind, 0 for a last line without one. False at the end of the file.
bool TextSplitter::ReadLine(int16_t* kind) {
  line_.clear();
  *kind = 0;
  for (;;) {
    if (readPos_ == bufferLength_ && !Refill()) break;
    const char* start = buffer_.data() + readPos_;
    const char* stop = buffer_.data() + bufferLength_;
    const char* p = start;
    while (p < stop && *p != '\n' && *p != '\r') ++p;
    if (p == stop) {
      line_.append(start, p);
      readPos_ = bufferLength_;
      continue;
    }
    const char closer = *p++;
    line_.append(start, p);
    readPos_ = size_t(p - buffer_.data());
    if (closer == '\n') {
      *kind = 2;
      break;
    }
    // A CR closing the buffer: the file's next byte decides.
    if (readPos_ == bufferLength_) Refill();
    if (readPos_ < bufferLength_ && buffer_[readPos_] == '\n') {
      line_ += '\n';
      ++readPos_;
      *kind = 3;
    } else {
      *kind = 1;
    }
    break;
  }
  std::replace(line_.begin(), line_.end(), '\0', ' ');
  return !line_.empty();
}

int32_t TextSplitter::NextGame(std::FILE* stream, int32_t offset, int16_t* lineEnd, std::string* game) {
  if (stream != stream_ || buffer_.empty() || offset != pendingStart_) Restart(stream, offset);
  game->clear();
  // The pending line opened this game; the first line read here starts
  // another one only when it is a "Game:" line.
  bool content = pending_;
  if (pending_) game->append(line_);
  pending_ = false;
  pendingStart_ = -1;
  LineKind previous{false, true, true, false, false};
  bool moves = false;  // a line that is neither blank nor a tag pair
  int32_t end;
  for (;;) {
    const int32_t lineStart = bufferStart_ + int32_t(readPos_);
    int16_t kind;
    if (!ReadLine(&kind)) {
      end = lineStart;
      break;
    }
    if (*lineEnd == 0) *lineEnd = kind;
    const LineKind line = Classify(line_);
    // A game holds more than white space: blank lines go with the game
    // that follows them.
    const bool opens = content && ((line.event && !previous.site) || (line.site && !previous.event) ||
                                   line.gameLabel || (previous.blank && !line.blank && IsGameTitle(line_)) ||
                                   (moves && previous.blank && line.tagPair));
    if (opens) {
      pending_ = true;
      pendingStart_ = end = lineStart;
      break;
    }
    game->append(line_);
    content = content || !line.blank;
    moves = moves || (!line.blank && !line.tagPair);
    previous = line;
  }
  if (!pending_) Release();
  return end - offset;
}
