// UCI engines: the child process and its pipes, reading lines, the UCI
// messages, and the engine's "info" and "bestmove" lines turned into
// reports for the application.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "chess/CSearchObj.h"
#include "chess/EngineHooks.h"
#include "chess/MoveGen.h"
#include "chess/MoveOutput.h"
#include "chess/Position.h"
#include "foundation/Logging.h"

// Counts passes, not time: each pass in UCIReadUntil takes one line or gives up after a single
// wait.
int32_t gEngineReplyPolls = 200;

namespace {

constexpr int32_t kMaxTokens = 40;
constexpr int16_t kEngineLineStyle = 0;

bool StartsWith(const char* text, const char* prefix) { return std::strncmp(text, prefix, std::strlen(prefix)) == 0; }

// Splits `line` in place at blanks; returns the number of tokens.
int32_t SplitTokens(char* line, char** tokens) {
  int32_t count = 0;
  for (char* save = nullptr; count < kMaxTokens;) {
    char* token = strtok_r(count == 0 ? line : nullptr, " \t", &save);
    if (!token) break;
    tokens[count++] = token;
  }
  return count;
}

// Waits up to ms for the engine's output to become readable.
void WaitForOutput(int fd, int ms) {
  pollfd p{fd, POLLIN, 0};
  while (poll(&p, 1, ms) < 0 && errno == EINTR) {
  }
}

// Hands out the first line of the buffer, when it holds a whole one.
Boolean TakeLine(char* line, EngineLineReader* r) {
  char* end = static_cast<char*>(std::memchr(r->buffer, '\n', size_t(r->count)));
  if (!end) return false;
  // pos only marks the line as handed out; its bytes stay in the buffer until the next UCIReadLine
  // moves the rest down. The copy keeps the newline, so line needs pos + 1 bytes.
  r->pos = int32_t(end - r->buffer) + 1;
  std::memcpy(line, r->buffer, size_t(r->pos));
  line[r->pos] = 0;
  return true;
}

// Drops the buffer's bytes up to the end of an over-long line.
void SkipLongLine(EngineLineReader* r) {
  char* end = static_cast<char*>(std::memchr(r->buffer, '\n', size_t(r->count)));
  // Without a newline everything held goes and skipping stays set, so the tail of the same line is
  // dropped as later reads bring it; with one, reading resumes at the byte after it.
  const int32_t drop = end ? int32_t(end - r->buffer) + 1 : r->count;
  std::memmove(r->buffer, r->buffer + drop, size_t(r->count - drop));
  r->count -= drop;
  r->skipping = end == nullptr;
}

}  // namespace

Boolean LaunchChild(const char* path, ChildProcess* child, int* toChild, int* fromChild) {
  // Without this, writing to an engine that has exited would kill the whole process; with it the
  // write fails and WriteChild returns a short count. The static makes it happen once, at the
  // first launch.
  [[maybe_unused]] static const bool sigPipeIgnored = signal(SIGPIPE, SIG_IGN) != SIG_ERR;
  if (!child->Start(path, {}, {.pipeInput = true, .pipeOutput = true})) return false;
  *toChild = child->Input();
  *fromChild = child->TakeOutput();
  // UCIReadLine reads until nothing is left, so a blocking descriptor would hang it as soon as the
  // engine falls silent.
  const int flags = fcntl(*fromChild, F_GETFL);
  fcntl(*fromChild, F_SETFL, flags | O_NONBLOCK);
  return true;
}

int32_t ReadChild(int fd, char* buffer, int32_t size) { return int32_t(read(fd, buffer, size_t(size))); }

// A length of 0 means the text is zero-terminated. The pipe may take only part of it, so the loop
// goes on from there; a short result means a write failed.
int32_t WriteChild(int fd, const char* text, int32_t length) {
  if (length == 0) length = int32_t(std::strlen(text));
  int32_t written = 0;
  while (written < length) {
    const ssize_t n = write(fd, text + written, size_t(length - written));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return written;
    written += int32_t(n);
  }
  return written;
}

Boolean UCIReadLine(int fd, char* line, EngineLineReader* r, int32_t maxWait) {
  constexpr int32_t kHeld = kEngineLineMax - 1;  // a line and its terminating zero fit `line`
  // Only now does the line given out by the last call leave the buffer; bytes read beyond it stay
  // as the start of the next one.
  std::memmove(r->buffer, r->buffer + r->pos, size_t(r->count - r->pos));
  r->count -= r->pos;
  r->pos = 0;
  // maxWait is counted in steps of 100, each after the first preceded by one wait of up to
  // kEngineWaitMs: 0 drains what is there without waiting, 100 waits once.
  for (int32_t attempt = 0; attempt <= maxWait; attempt += 100) {
    if (attempt > 0) WaitForOutput(fd, kEngineWaitMs);
    for (;;) {
      if (r->skipping) SkipLongLine(r);
      if (!r->skipping && TakeLine(line, r)) return true;
      if (r->count == kHeld) {  // a line longer than the buffer: skip it
        r->skipping = true;
        continue;
      }
      const int32_t n = fd < 0 ? 0 : ReadChild(fd, r->buffer + r->count, kHeld - r->count);
      if (n > 0) {
        r->count += n;
        continue;
      }
      if (n == 0 || (errno != EAGAIN && errno != EINTR)) r->ended = true;
      break;
    }
    if (r->ended) return false;
  }
  return false;
}

// Lines that do not match are logged and lost, so info lines arriving meanwhile never reach
// UCIListen. Gives up early once the output ends.
OSErr CSearchObj::UCIReadUntil(const char* prefix) {
  for (int32_t i = 0; i < gEngineReplyPolls && !reader.ended; ++i) {
    if (!UCIReadLine(fromChild, lineBuf, &reader, 100)) continue;
    log_printf("<grey>< %s</grey>", lineBuf);
    if (StartsWith(lineBuf, prefix)) return noErr;
  }
  return kEngineTimeout;
}

OSErr CSearchObj::UCISendMessage(uint32_t message, const char* text, char* reply) {
  if (reply) reply[0] = 0;
  if (!text) text = "";
  const char code[4] = {char(message >> 24), char(message >> 16), char(message >> 8), char(message)};
  int length = int(std::strlen(text));
  if (length > 0 && text[length - 1] == '\n') --length;
  log_printf("\n<red>Sending '%.4s' \"%.*s\"</red>\n", code, length, text);
  const char* command = nullptr;
  switch (message) {
    case kMsgInit:
      command = "uci\n";
      break;
    case kMsgMove:
    case kMsgSearch:
    case kMsgOption:
      // Sent as it stands: the caller's text must bring its own newline.
      command = text;
      break;
    case kMsgCancel:
      command = "stop\n";
      break;
    case kMsgQuit:
      command = "quit\n";
      break;
    case kMsgDispose:
      return noErr;
    default:
      return kEngineUnknownMessage;
  }
  const int32_t size = int32_t(std::strlen(command));
  const bool written = toChild >= 0 && WriteChild(toChild, command, size) == size;
  if (message == kMsgQuit) {
    isRunning = false;
    return noErr;
  }
  if (!written) return kEngineWriteErr;
  if (message == kMsgInit) return UCIReadUntil("uciok");
  // A stop that nobody waits for: its late answer is consumed here.
  if (message == kMsgCancel && (!itsGame || itsGame->pendingSearch == 0) && UCIReadUntil("bestmove") == noErr)
    answerOwed = false;
  return noErr;
}

// ---- Moves as the engine writes them ----------------------------------------

// In Chess960 castling is the king taking its own rook; otherwise the
// king's own from and to squares, as in the coordinate notation.
Move CSearchObj::ReadEngineMove(const char* text, MoveErr* err) {
  // "e1h1" gives from 4 and to 7. A king landing on its own side's rook can be no ordinary move,
  // so only then is the matching castling move looked for; everything else falls through to
  // GetChMove.
  if (chess960Sent && std::strlen(text) == 4) {
    PrepEngine();
    const int from = (text[0] - 'a') + 8 * (text[1] - '1'), to = (text[2] - 'a') + 8 * (text[3] - '1');
    if (from >= 0 && from < 64 && to >= 0 && to < 64 && board[from] == KingOf(turn) && board[to] == RookOf(turn)) {
      Move moves[kMaxMoves];
      const int16_t n = genmoves(nullptr, moves);
      for (int16_t i = 0; i < n; ++i)
        if (IsSpecial(moves[i]) && MoveFrom(moves[i]) == from && CastleRookFrom(turn, MoveTo(moves[i])) == to &&
            legalmove(moves[i])) {
          if (err) *err = MoveErr{};
          return moves[i];
        }
    }
  }
  return GetChMove(text, err);
}

// Coordinate squares, no check sign, a lower-case promotion letter.
void CSearchObj::AppendEngineMove(Move move, std::string* text) {
  char word[kMoveTextMax];
  std::snprintf(word, sizeof word, "%s", PutChMove(move));
  PrepEngine();
  const int from = MoveFrom(move);
  // Must run before the move is made, since it looks for the king on its from square. King e1 with
  // rook h1 becomes "e1h1", whatever square the king lands on.
  if (chess960Sent && IsSpecial(move) && board[from] == KingOf(turn)) {
    const int rook = CastleRookFrom(turn, MoveTo(move));
    std::snprintf(word, sizeof word, "%c%c%c%c", 'a' + from % 8, '1' + from / 8, 'a' + rook % 8, '1' + rook / 8);
  }
  size_t n = std::strlen(word);
  while (n > 0 && (word[n - 1] == '+' || word[n - 1] == '#')) word[--n] = 0;
  // With the check signs gone, the last character is the promotion letter if there is one:
  // "e7e8Q+" ends as "e7e8q". A digit is left as it is.
  if (n > 0) word[n - 1] = char(std::tolower(static_cast<unsigned char>(word[n - 1])));
  *text += word;
  *text += ' ';
}

// ---- Listening ----------------------------------------------------------------

void CSearchObj::ReadPV(char** tokens, int32_t count) {
  // Each move is read in the position its predecessors leave, so moves are made on the board as
  // they are read and all undone at the end. The first unreadable token ends the line but keeps
  // the moves before it.
  int32_t stored = 0;
  for (int32_t i = 0; i < count && stored < kEnginePVMax; ++i) {
    MoveErr err{};
    const Move move = ReadEngineMove(tokens[i], &err);
    if (!move) {
      if (stored == 0) log_printf("Received error (code %d, move '%s')\n", err.code, tokens[i]);
      break;
    }
    pvMoves[stored++] = move;
    MakeMove(move);
  }
  pvLength = stored;
  for (int32_t i = 0; i < stored; ++i) UndoMove();
}

void CSearchObj::HandleInfo(char** tokens, int32_t count, Boolean* scoreSeen, Boolean* lineSeen) {
  for (int32_t i = 1; i < count; ++i) {
    if (StartsWith(tokens[i], "depth")) {
      ++i;
    } else if (StartsWith(tokens[i], "score") && i + 1 < count && StartsWith(tokens[i + 1], "cp")) {
      i += 2;
      score = i < count ? std::atoi(tokens[i]) : 0;
      *scoreSeen = true;
    } else if (StartsWith(tokens[i], "score") && i + 1 < count && StartsWith(tokens[i + 1], "mate")) {
      i += 2;
      const int32_t n = i < count ? std::atoi(tokens[i]) : 0;
      // Mate distances become scores near 32768: mate 3 gives 32765 and mate -2 gives -32766, so a
      // nearer mate is more extreme.
      score = n >= 0 ? 32768 - n : -32768 - n;
      *scoreSeen = true;
    } else if (StartsWith(tokens[i], "pv")) {
      ReadPV(tokens + i + 1, count - i - 1);
      *lineSeen = true;
      break;
    }
  }
}

void CSearchObj::HandleBestMove(char** tokens, int32_t count) {
  answerOwed = false;
  char text[kEngineAnswerMax] = "";
  // No legal move: an empty answer, so the game stops waiting and reads
  // the end of the game from its position.
  if (count > 1 && std::strcmp(tokens[1], "(none)") == 0) {
    if (gEngineHooks.uciEvent) gEngineHooks.uciEvent(kMsgAnswer, text, this);
    return;
  }
  const Move move = count > 1 ? ReadEngineMove(tokens[1], nullptr) : kNoMove;
  if (!move) {
    log_printf("Received error\n");
    return;
  }
  bestMove = move;
  // Keeps the reported line starting with the move actually chosen; a pv for another move is
  // replaced by this one alone.
  if (pvLength == 0 || pvMoves[0] != move) {
    pvMoves[0] = move;
    pvLength = 1;
  }
  FormatBestLine(pvMoves, pvLength, score, text);
  if (gEngineHooks.uciEvent) gEngineHooks.uciEvent(kMsgAnswer, text, this);
}

void CSearchObj::UCIListen() {
  Boolean scoreSeen = false, lineSeen = false;
  while (UCIReadLine(fromChild, lineBuf, &reader, 0)) {
    if (StartsWith(lineBuf, "info currmove"))
      log_printf(".");
    else
      log_printf("<grey>< %s</grey>", lineBuf);
    // Without the cut the last token could carry the line end and fail the exact tests for
    // "(none)" and four-character moves.
    lineBuf[std::strcspn(lineBuf, "\r\n")] = 0;
    char* tokens[kMaxTokens];
    const int32_t count = SplitTokens(lineBuf, tokens);
    if (count == 0) continue;
    if (StartsWith(tokens[0], "info")) {
      HandleInfo(tokens, count, &scoreSeen, &lineSeen);
      if (pvLength >= 2 && (scoreSeen || lineSeen)) {
        char text[kEngineAnswerMax];
        FormatBestLine(pvMoves, pvLength, score, text);
        if (gEngineHooks.uciEvent) gEngineHooks.uciEvent(kMsgStatus, text, this);
        scoreSeen = lineSeen = false;
      }
    } else if (StartsWith(tokens[0], "bestmove")) {
      HandleBestMove(tokens, count);
    }
  }
  if (reader.ended) PollChild();
}

void CSearchObj::FormatBestLine(const Move* moves, int32_t count, int32_t lineScore, char* out) {
  // The line style is switched for PutChMove and the object's own preset is put back at the end,
  // so an early return in between would leave the wrong style set.
  const int16_t ownStyle = stylePreset;
  SetMoveStyle(kEngineLineStyle, letterSet);
  out[0] = 0;
  size_t used = 0;
  auto append = [&](const char* format, auto... args) {
    // snprintf returns the length it wanted, so used can pass the end of out; without this test
    // the size left would wrap round to a huge value.
    if (used < size_t(kEngineAnswerMax))
      used += size_t(std::snprintf(out + used, size_t(kEngineAnswerMax) - used, format, args...));
  };
  const int16_t startPly = curPly;
  // The engine scores for the side to move; an odd ply is Black's turn, so the sign change gives
  // the score from White's view.
  if (startPly % 2 == 1) lineScore = -lineScore;
  int32_t made = 0;
  for (; made < count && used + kMoveTextMax + 24 < size_t(kEngineAnswerMax); ++made) {
    const bool black = curPly % 2 == 1;
    // From ply 0, Black's first reply repeats the number 1 because the braces with the score part
    // it from White's move; later Black moves go without a number.
    if (made < 2 || !black) append("%s%d%s", made ? " " : "", curPly / 2 + 1, black ? "\xC9" : "");
    append(" %s", PutChMove(moves[made]));
    if (made == 0) {
      if (count == 1 && curPly <= 20)
        append(" {book}");
      else
        append(" {%+.2f}", lineScore / 100.0);
    }
    MakeMove(moves[made]);
  }
  for (int32_t i = 0; i < made; ++i) UndoMove();
  SetMoveStyle(ownStyle, letterSet);
}
