/*
 * Reads one line of a position file at a time and turns it into a game made of a start position
 * and suggested moves. CPosBase::ReadGame cuts the line out of the data stream, and ParsePosGame
 * later takes that text apart. ParsePosGame hands lines without a side-to-move field to
 * ParseFinGame, and both build their moves with MoveWords and store them through SetPosition. The
 * parsers touch no database state, only the text and the game object they are given.
 */
#include "database/formats/CPosBase.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "chess/CChessObj.h"
#include "chess/LineEndings.h"
#include "chess/ParseEval.h"
#include "chess/ParseSetup.h"
#include "foundation/Failure.h"
#include "foundation/MemoryUtils.h"

REGISTER_CLASS(CPosBase, CDatabase);

namespace {
constexpr int16_t kPosFormat = 6;
constexpr size_t kMaxMoves = 9;
constexpr size_t kMaxMoveWord = 19;
constexpr size_t kMaxName = 49;
constexpr size_t kMaxComment = 250;

struct BestMove {
  std::string text;
  EvalCode eval;
};

bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

size_t SkipBlanks(std::string_view text, size_t pos) {
  while (pos < text.size() && text[pos] == ' ') ++pos;
  return pos;
}

// A move word without its trailing '!' and '?' marks, which become its
// eval code.
BestMove CutMarks(std::string_view word) {
  // The word is cut to 19 characters before its marks are split off, so marks beyond that length
  // are lost.
  word = word.substr(0, kMaxMoveWord);
  // For "Nf3!?" the last other character is at 2, so marks is 3 and "!?" goes to ParseEval. For a
  // word of marks alone the search gives npos, which wraps to 0 when 1 is added, leaving an empty
  // move text.
  size_t marks = word.find_last_not_of("!?") + 1;
  BestMove best{std::string(word.substr(0, marks)), 0};
  std::string_view rest = word.substr(marks);
  int32_t pos = 0;
  if (!rest.empty()) best.eval = ParseEval(rest.data(), int32_t(rest.size()), &pos);
  return best;
}

// The words of `text` from `pos` separated by `separator`, up to one of
// `enders`, the line's end or kMaxMoves words.
std::vector<BestMove> MoveWords(std::string_view text, size_t pos, char separator, std::string_view enders) {
  std::vector<BestMove> words;
  while (pos < text.size() && words.size() < kMaxMoves) {
    size_t end = pos;
    while (end < text.size() && text[end] != separator && enders.find(text[end]) == std::string_view::npos &&
           !IsLineEnd(text[end]))
      ++end;
    // Empty words, as between two separators in a row, are skipped and do not count towards
    // kMaxMoves.
    if (end > pos) words.push_back(CutMarks(text.substr(pos, end - pos)));
    if (end >= text.size() || text[end] != separator) break;
    pos = end + 1;
  }
  return words;
}

// Start position and best moves into the game: each move that reads as a
// move of the position becomes a continuation with its eval code.
void SetPosition(CChessObj* game, const Board& board, const std::vector<BestMove>& moves) {
  game->SetBoard(&board);
  for (const BestMove& best : moves) {
    MoveErr err{};
    Move move = game->GetChMove(best.text.c_str(), &err);
    if (!move) continue;
    // The move is made so that the eval code lands on it, then undone so that the next best move
    // starts from the same position and becomes a sibling, not a reply.
    game->MakeMove(move);
    if (best.eval) game->SetEval(best.eval);
    game->UndoMove();
  }
  if (game->GetVar(0)) {
    game->RedoMove();
    game->UndoMove();
  }
}

void CopyText(char* to, size_t size, std::string_view text) {
  // Needs a size of at least 1: one byte is kept for the closing zero, and size - 1 would wrap for
  // 0.
  size_t n = std::min(text.size(), size - 1);
  std::memcpy(to, text.data(), n);
  to[n] = 0;
}

// The view points into the handle's block without copying, so it is valid only until the handle is
// resized or disposed.
std::string_view HandleText(Handle h) { return std::string_view(*h, size_t(GetHandleSize(h))); }
}  // namespace

void CPosBase::IPosBase(CDirectorOwner* application) {
  IDatabase(application, kPosFormat);
  readOnly = true;
}

Handle CPosBase::ReadGame(int32_t n) {
  ASSERT(n >= 0 && n < gameIndex->nGames);
  int32_t offset, length;
  gameIndex->GetOffset(n, &offset, &length);
  // During a rebuild the length is what this read is to find out, so it is tested only outside
  // one.
  if (gameIndex->opKind != kOpRebuild && length < 1) return nullptr;
  errno = 0;
  if (std::fseek(dataStream, offset, SEEK_SET) != 0) return nullptr;
  std::string record;
  size_t lineStart = 0;  // of the record's line, after blank lines
  bool content = false;
  for (int c; (c = std::getc(dataStream)) != EOF;) {
    record += char(c);
    if (c == '\r' || c == '\n') {
      // CR LF counts as one line end. If the LF were left in the stream, it would fall to the next
      // record as a blank line; another byte after a lone CR is put back.
      if (c == '\r') {
        int next = std::getc(dataStream);
        if (next == '\n') record += '\n';
        else if (next != EOF) std::ungetc(next, dataStream);
      }
      if (content) break;
      lineStart = record.size();
    } else if (c != ' ' && c != '\t') {
      content = true;
    }
  }
  if (std::ferror(dataStream)) return nullptr;
  // The length covers the skipped blank lines too, and is set even when no content was found. With
  // two LFs before a 60-byte line, lineStart is 2, lastLength 62 and the returned text 60 bytes.
  gameIndex->lastLength = int32_t(record.size());
  if (!content) return nullptr;
  const size_t size = record.size() - lineStart;
  Handle text = NewHandle(SizeOfLength(size));
  if (!text) {
    errno = 13;
    return nullptr;
  }
  std::memcpy(*text, record.data() + lineStart, size);
  TextFromOutside(text);
  return text;
}

int16_t ParsePosGame(Handle h, CChessObj* game, int16_t mode) {
  const std::string_view text = HandleText(h);
  const size_t blank = text.find(' ');
  // Guarantees that the two characters after the first blank exist before they are read.
  if (blank == std::string_view::npos || blank + 2 >= text.size()) return 0;
  // A lone "w" or "b" as second field marks the EPD form. A move such as "b4" fails the test
  // because no blank follows the letter, so the line goes to ParseFinGame.
  if (!((text[blank + 1] == 'w' || text[blank + 1] == 'b') && text[blank + 2] == ' '))
    return ParseFinGame(h, game, mode);
  Board board{};
  int32_t setupEnd = 0;
  if (!ParseSetup(text.data(), int32_t(text.size()), &setupEnd, &board)) return 0;
  // The operations follow the board's fields; the board holds no blank.
  const std::string_view rest = text.substr(blank);
  std::vector<BestMove> moves;
  if (size_t bm = rest.find("bm "); bm != std::string_view::npos) moves = MoveWords(rest, bm + 3, ' ', ";");
  game->info = GameInfo{};
  // The name is the "id" operation's text, wherever it stands.
  if (size_t id = rest.find("id \""); id != std::string_view::npos) {
    std::string_view name = rest.substr(id + 4);
    CopyText(game->info.white, kMaxName + 1, name.substr(0, name.find('"')));
  }
  if (mode != 0) SetPosition(game, board, moves);
  game->UpdateStats(1);
  return 1;
}

int16_t ParseFinGame(Handle h, CChessObj* game, int16_t mode) {
  const std::string_view text = HandleText(h);
  Board board{};
  int32_t setupEnd = 0;
  if (!ParseSetup(text.data(), int32_t(text.size()), &setupEnd, &board)) return 0;
  // The moves follow the board's first blank: the board holds none.
  size_t pos = text.find(' ');
  if (pos == std::string_view::npos) return 0;
  ++pos;
  const std::vector<BestMove> moves = MoveWords(text, pos, ',', " ");
  pos = text.find(' ', pos);
  pos = SkipBlanks(text, pos == std::string_view::npos ? text.size() : pos);

  std::string_view source;
  // A source in parentheses may hold blanks; without them it is one word, and a '.' right after it
  // is dropped. An unclosed parenthesis takes the rest of the text.
  if (pos < text.size() && text[pos] == '(') {
    size_t close = text.find(')', pos + 1);
    source = text.substr(pos + 1, (close == std::string_view::npos ? text.size() : close) - pos - 1);
    pos = close == std::string_view::npos ? text.size() : close + 1;
  } else {
    size_t end = text.find_first_of(". \r\n", pos);
    if (end == std::string_view::npos) end = text.size();
    source = text.substr(pos, end - pos);
    pos = end < text.size() && text[end] == '.' ? end + 1 : end;
  }
  source = source.substr(0, kMaxName);
  pos = SkipBlanks(text, pos);

  std::string_view comment = text.substr(std::min(pos, text.size()));
  comment = comment.substr(0, std::min(comment.find_first_of("\r\n"), kMaxComment));
  if (comment.starts_with('(')) {
    comment.remove_prefix(1);
    if (comment.ends_with(')')) comment.remove_suffix(1);
  }
  long number = 0;
  if (size_t digit = comment.find_first_of("0123456789"); digit != std::string_view::npos) {
    size_t end = digit;
    // The bound stops after nine digits at most, so number stays below 1000000000 and fits even a
    // 32-bit long.
    while (end < comment.size() && comment[end] >= '0' && comment[end] <= '9' && number < 100000000)
      number = number * 10 + (comment[end++] - '0');
    // A leading number is cut with the one character after it: "#12 White wins" gives number 12,
    // end 3, and leaves "White wins". A number further in, as in "Mate in 3", is used but stays in
    // the comment.
    if (digit == 0 || (digit == 1 && comment[0] == '#')) comment.remove_prefix(std::min(comment.size(), end + 1));
  }

  game->info = GameInfo{};
  CopyText(game->info.white, sizeof game->info.white, source);
  // At least three digits are written, so 7 becomes "No. 007" and a comment without a number gives
  // "No. 000".
  std::snprintf(game->info.event, sizeof game->info.event, "No. %.3ld", number);
  if (mode != 0) {
    SetPosition(game, board, moves);
    game->SetNote(nullptr, comment.data(), int32_t(comment.size()));
  }
  game->UpdateStats(1);
  return 1;
}
