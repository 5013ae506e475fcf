// Game object: reading one move token of game text, and storing comments.
#include <algorithm>
#include <cstring>
#include <string>

#include "chess/CChessObj.h"
#include "chess/GameState.h"
#include "chess/MoveTokens.h"
#include "chess/ParseEval.h"
#include "chess/TextScan.h"
#include "foundation/MemoryUtils.h"
#include "toolbox/memory/MacMemory.h"

namespace {

// The most words looked at when deciding whether a repeated move number
// ends an implicit group; bounds the look-ahead on pathological text.
constexpr int kLookAheadWords = 4096;

// Position of the next word (after the current one and white space).
int32_t NextWord(const char* text, int32_t length, int32_t i) {
  while (i < length && !IsWhiteChar(text[i])) ++i;
  return SkipWhite(text, length, i);
}

// Group action rules for a move numbered `n` (a ply) inside an implicit
// group: does it end the group? When n is the current ply, the move may as
// well continue the group: a later number naming the current ply again,
// followed by a move, shows that the main line comes back there.
bool EndsImplicitGroup(const char* text, int32_t length, int32_t pos, int16_t n, int16_t curPly,
                       int16_t groupStart, int16_t numOffset) {
  if (n != curPly) return true;
  int32_t i = NextWord(text, length, pos);
  for (int words = 0; i < length && words < kLookAheadWords; ++words) {
    int32_t at = i;
    int16_t later = ParseMovNo(text, length, &at);
    if (later >= 0) {
      later = int16_t(later - numOffset);
      if (later == curPly && IsMove(text + at, length - at)) return false;
      if (later <= curPly || later <= groupStart) return true;
      i = at;
      continue;
    }
    i = NextWord(text, length, i);
  }
  return true;
}

}  // namespace

Boolean CChessObj::ParseMove(const char* text, int32_t length, int32_t* pos, Boolean numberRequired,
                             Boolean /*pgnHeader*/, int16_t depth, int16_t groupStart, int16_t* groupAction,
                             int16_t* ply, Move* move, EvalCode* eval) {
  const bool implicitGroup = depth > 0 && *groupAction == 0;
  *groupAction = kGroupNone;
  *move = kNoMove;
  *eval = 0;
  int32_t i = *pos;
  int16_t n = ParseMovNo(text, length, &i);
  // The main line's first number numbers a set-up game's moves.
  if (!standardStart && curPly == firstPly && depth == 0 && n >= 0) moveNumOffset = int16_t(n & ~1);
  if (n >= 0) n = int16_t(n - moveNumOffset);

  int16_t g = curPly > firstPly && GameOver() ? 1 : 0;
  if (depth == 1 && groupStart == curPly && n == curPly + 1) {
    g = 0;
    if (curPly < lineEnd) {
      RedoMove();
      g = GameOver();
      UndoMove();
    }
  }
  if (n < 0 && !numberRequired) {
    n = curPly;
  } else {
    if (n > curPly + g) return 0;
    int16_t lowest = depth > 0 ? groupStart : int16_t(curPly - 1);
    if (!bookKeyMode && n < lowest) return 0;
    n = std::max(n, firstPly);
  }

  bool ending = false;
  if (!bookKeyMode) {
    if (implicitGroup && n == groupStart + 1) {
      ending = EndsImplicitGroup(text, length, i, n, curPly, groupStart, moveNumOffset);
      if (ending) *groupAction = kGroupEnd;
    } else if (n == curPly - 1 && n >= firstPly && (n != groupStart || (depth == 0 && n == 0))) {
      *groupAction = kGroupOpenImplicit;
    }
  }

  i = SkipWhite(text, length, i);
  if (i >= length) {
    *pos = i;
    *ply = n;
    return 1;
  }
  char moveText[kMoveTextChars + 1];
  const int32_t textStart = i;
  GetMoveText(text, length, &i, moveText);
  if (!moveText[0]) return 0;

  // Read the text in the position it is played from, then come back.
  const int16_t saved = curPly;
  Handle path = nullptr;
  if (ending) {
    path = GetGameState();
    GotoPly(int16_t(n - 1));
    MakeMove(GetVar(0));
  } else {
    GotoPly(n);
  }
  MoveErr err{};
  Move found = GetChMove(moveText, &err);
  if (found && !bookKeyMode && !NewVar(found)) found = kNoMove, err.code = kMoveOK;
  const int16_t readAt = curPly;
  if (path)
    SetGameState(path);
  else
    GotoPly(saved);

  if (!found) {
    if ((err.code == kNoLegalMove || err.code == kAmbiguousMove) && !(info.flags & kInfoParseError) && depth == 0) {
      RecordParseError(err.code, textStart, readAt, moveText);
      if (i >= length) *pos = length;
    }
    return 0;
  }
  *eval = ParseEval(text, length - i, &i);
  *pos = i;
  *ply = n;
  *move = found;
  return 1;
}

namespace {

constexpr int kMaxOpenBrackets = 12;
constexpr unsigned char kFigurinePawn = 0xF8;

// Cleans a comment: line ends and tabs become blanks, piece tags "<N>"
// figurines, brackets are balanced, runs of blanks shrink to one, and the
// ends are trimmed of blanks, dots and semicolons. `letters` is the
// current piece-letter set.
std::string CleanComment(const char* text, int32_t length, const char* letters) {
  std::string s;
  s.reserve(size_t(length) + kMaxOpenBrackets);
  for (int32_t i = 0; i < length; ++i) {
    char c = text[i];
    if (c == '\r' && i + 1 < length && text[i + 1] == '\n') ++i;
    if (c == '\t' || c == '\r' || c == '\n') c = ' ';
    const char* letter = nullptr;
    if (c == '<' && i + 2 < length && text[i + 2] == '>' && text[i + 1] &&
        (letter = std::strchr(letters, text[i + 1])) != nullptr) {
      s += char(kFigurinePawn + (letter - letters));
      i += 2;
      continue;
    }
    s += c;
  }
  size_t first = s.find_first_not_of(" .;");
  s.erase(0, first == std::string::npos ? s.size() : first);
  while (!s.empty() && (s.back() == ' ' || s.back() == ';')) s.pop_back();

  static const char kBrackets[] = "([{}])";
  char open[kMaxOpenBrackets];
  int depth = 0;
  for (size_t i = 0; i < s.size() && depth < kMaxOpenBrackets; ++i) {
    const char* b = std::strchr(kBrackets, s[i]);
    if (!b || !s[i]) continue;
    int k = int(b - kBrackets);
    if (k < 3)
      open[depth++] = s[i];
    else if (depth > 0 && kBrackets[5 - (std::strchr(kBrackets, open[depth - 1]) - kBrackets)] == s[i])
      --depth;
    else
      s[i] = ' ';
  }
  while (depth > 0) s += kBrackets[5 - (std::strchr(kBrackets, open[--depth]) - kBrackets)];

  std::string out;
  out.reserve(s.size());
  for (char c : s)
    if (c != ' ' || out.empty() || out.back() != ' ') out += c;
  if (!out.empty() && out.back() == ' ') out.pop_back();

  // A leading clock time ("0:05").
  size_t i = 0;
  while (i < out.size() && IsDigitChar(out[i])) ++i;
  if (i > 0 && i < out.size() && out[i] == ':' && i + 1 < out.size() && IsDigitChar(out[i + 1])) {
    ++i;
    while (i < out.size() && IsDigitChar(out[i])) ++i;
    while (i < out.size() && out[i] == ' ') ++i;
    out.erase(0, i);
  }
  return out;
}

}  // namespace

void CChessObj::ProcessNote(const char* text, int32_t length, Handle state) {
  int16_t ply = curPly;
  if (state) {
    GameState where;
    ReadGameState(state, &where);
    ply = where.ply;
  }
  if (bookKeyMode && length == 5) text += 1, length = 3;
  int32_t i = 0;
  int16_t n = ParseMovNo(text, length, &i);
  if (n >= 0 && n - moveNumOffset == ply && (i >= length || IsWhiteChar(text[i - 1]))) {
    text += i;
    length -= i;
  }
  PrepNotation();
  std::string note = CleanComment(text, length, PieceNames);
  if (note.empty()) {
    __ForgetHandle(&state);
    return;
  }

  Handle saved = nullptr;
  if (state && IsAtState(state)) {
    __ForgetHandle(&state);
  } else if (state) {
    saved = GetGameState();
    SetGameState(state);
  }
  int32_t at = 0;
  EvalCode code = ParseEval(note.data(), int32_t(note.size()), &at);
  if (code > 0 && at == int32_t(note.size())) {
    // Replace the symbol and the mark that the comment gives; keep the other.
    EvalCode old = GetEval();
    if (code & kEvalSymbolMask) old = EvalCode((old & ~kEvalSymbolMask) | (code & kEvalSymbolMask));
    if (code & kEvalMarkMask) old = EvalCode((old & ~kEvalMarkMask) | (code & kEvalMarkMask));
    SetEval(old);
  } else if (Handle existing = GetNote()) {
    // A second comment at the same position joins the first.
    std::string joined(*existing, size_t(GetHandleSize(existing)));
    __ForgetHandle(&existing);
    joined += ' ';
    joined += note;
    SetNote(nullptr, joined.data(), int32_t(joined.size()));
  } else {
    SetNote(nullptr, note.data(), int32_t(note.size()));
  }
  if (saved) SetGameState(saved);
}
