// Game object: the game text parser. A text (PGN or free text: a header,
// numbered moves, variations, comments, evaluations and a result) becomes
// the game's move tree. The parser is lenient: what does not read as a
// move becomes comment text, and the first mistyped move of the main line
// is recorded in parseError.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "chess/CChessObj.h"
#include "chess/ChessPrefs.h"
#include "chess/GameDataReaders.h"
#include "chess/GameState.h"
#include "chess/GameStatus.h"
#include "chess/MoveTokens.h"
#include "chess/ParseEval.h"
#include "chess/TextScan.h"
#include "chess/TitleParse.h"
#include "foundation/Failure.h"
#include "foundation/MemoryUtils.h"
#include "toolbox/memory/MacMemory.h"

namespace {

// Variations and alternatives nest at most this deep; a comment brace may
// open one group more, so that it never reads as text.
constexpr int kMaxGroups = 20;
constexpr int kGroupStack = kMaxGroups + 1;

// Header flags that make the letter-set detection try the next set.
constexpr int16_t kUncleanParse = kInfoHasComments | kInfoParseError | 0x1000;
constexpr int kLetterSetTries = 10;

// A variation or alternative: the ply it starts at (after stepping back),
// the main-line move stepped back over (0 none) and its closing character
// (0 for a group opened by a repeated move number).
struct Group {
  int16_t start;
  Move remembered;
  char closer;
};

// One pass over one text.
class TextParser {
 public:
  TextParser(CChessObj* game, const char* text, int32_t length, int16_t mode)
      : game_(game), text_(text), length_(length), mode_(mode) {}
  ~TextParser() {
    __ForgetHandle(&commentState_);
    __ForgetHandle(&cursorState_);
  }
  void Run();
  // True when every token outside comments read as a move, a move number
  // or an evaluation.
  bool ReadEveryToken() const { return strayTokens_ == 0; }

 private:
  void ReadTokens();
  void OpenGroup(char closer);
  void ReturnToGroupStart();
  void CloseGroup();
  void NextAlternative();
  void FreeText(int32_t from, int32_t to, bool stray);
  bool IsResult(int32_t from, int32_t to) const;
  void RecordCut();
  void Move(int16_t action, int16_t ply, ::Move move, EvalCode eval);
  void BeyondPlyLimit(int16_t ply, ::Move move);
  void CaptureCommentState();
  void StoreComment();
  void CaptureCursor();
  int16_t GroupStart() const { return depth_ ? groups_[depth_ - 1].start : game_->firstPly; }

  CChessObj* game_;
  const char* text_;
  int32_t length_;
  int16_t mode_;
  int32_t pos_ = 0;
  Boolean pgnHeader_ = 0;
  bool bracesOpenVariations_ = false;

  Group groups_[kGroupStack];
  int depth_ = 0;
  bool numberRequired_ = false;
  bool commentBody_ = false;
  bool groupJustOpened_ = false;  // the last token opened a group while a comment was pending
  int32_t commentStart_ = -1, commentEnd_ = 0;
  Handle commentState_ = nullptr;
  EvalCode lastEval_ = 0;
  int32_t movesRead_ = 0;
  int32_t strayTokens_ = 0;
  bool cut_ = false;  // the text read so far stops unfinished
  Handle cursorState_ = nullptr;
};

void TextParser::Run() {
  CChessObj* g = game_;
  pos_ = SkipWhite(text_, length_, 0);
  // A text that begins with a tag, even one cut short, is a PGN game: it
  // ends with its result.
  const bool tagged = CharAt(text_, length_, pos_) == '[' && IsAsciiLetter(CharAt(text_, length_, pos_ + 1));
  g->moveNumOffset = 0;
  const bool atFirst = g->curPly == g->firstPly;
  if (atFirst) g->ParseTitle(text_, length_, &pos_, &pgnHeader_, mode_);
  if (mode_ == 0) return;
  bracesOpenVariations_ = mode_ != 1 && PrefsShort(kPrefBracesOpenVariations) != 0;

  pos_ = SkipWhite(text_, length_, pos_);
  CaptureCursor();
  while (length_ > pos_ && IsWhiteChar(text_[length_ - 1])) --length_;
  // A PGN game that ends in "*" is whole; without it, one that stops in
  // its tags is cut there unless a token finishes it.
  const bool marked = pgnHeader_ && length_ > pos_ && text_[length_ - 1] == '*';
  if (marked) --length_;
  cut_ = !marked;

  ReadTokens();
  StoreComment();
  // Groups left open end with the text, so that a header result goes to
  // the main line's last move.
  while (depth_ > 0) CloseGroup();
  if ((pgnHeader_ || tagged) && !marked && cut_ && pos_ >= length_) RecordCut();

  if (atFirst && g->info.result && movesRead_ > 0)
    g->SetEval(EvalCode((g->GetEval() & ~kEvalSymbolMask) | (g->info.result & kEvalSymbolMask)));
  int16_t status = g->GetStatus();
  if ((status & kStatusValid) && (status & kStatusNoMoves) && g->curPly > g->firstPly) {
    EvalCode result = (status & kStatusMated) ? (g->curPly & 1 ? kEvalWhiteWins : kEvalBlackWins) : kEvalDraw;
    g->SetEval(EvalCode((g->GetEval() & ~kEvalSymbolMask) | result));
  }
  g->UpdateStats(1);

  if (cursorState_) {
    g->SetGameState(cursorState_);
    cursorState_ = nullptr;
  } else if (atFirst || mode_ == 1 || mode_ == 2) {
    g->GotoPly(g->firstPly);
  }
}

void TextParser::ReadTokens() {
  CChessObj* g = game_;
  while (pos_ < length_ && !g->stopParse) {
    const char c = text_[pos_];
    const bool openedBefore = groupJustOpened_;
    groupJustOpened_ = false;
    bool freeText = false, unfinished = false;
    const bool commentBody = commentBody_;
    commentBody_ = false;
    if (commentBody && c != '}') {
      const void* close = std::memchr(text_ + pos_, '}', size_t(length_ - pos_));
      int32_t end = close ? int32_t(static_cast<const char*>(close) - text_) : length_;
      FreeText(pos_, end, false);
      pos_ = end;
      freeText = true;
      unfinished = !close;
    } else if (c == '{' && !bracesOpenVariations_ && depth_ < kGroupStack) {
      OpenGroup('}');
      commentBody_ = true;
      ++pos_;
      unfinished = true;
    } else if (g->bookKeyMode && c == '(') {
      const void* close = std::memchr(text_ + pos_, ')', size_t(length_ - pos_));
      int32_t end = close ? int32_t(static_cast<const char*>(close) - text_) + 1 : length_;
      FreeText(pos_, end, false);
      pos_ = end;
      freeText = true;
    } else if ((c == '(' || c == '[' || c == '{') && depth_ < kMaxGroups) {
      OpenGroup(c == '(' ? ')' : c == '[' ? ']' : '}');
      ++pos_;
    } else if (depth_ > 0 && (c == ')' || c == ']' || c == '}')) {
      if (c == groups_[depth_ - 1].closer) ++pos_;
      CloseGroup();
    } else if (depth_ > 0 && c == ';') {
      ++pos_;
      NextAlternative();
    } else {
      int32_t at = pos_;
      int16_t action = depth_ ? int16_t(groups_[depth_ - 1].closer) : 0, ply = 0;
      ::Move move = 0;
      EvalCode eval = 0;
      if (g->ParseMove(text_, length_, &at, numberRequired_, pgnHeader_, int16_t(depth_), GroupStart(), &action,
                       &ply, &move, &eval)) {
        if (move && ply >= CChessObj::cMaxPly) {
          BeyondPlyLimit(ply, move);
          break;
        }
        pos_ = at;
        Move(action, ply, move, eval);
        unfinished = !move;
      } else {
        int32_t end = at >= length_ ? length_ : pos_ + 1;
        static constexpr CharSet kTokenEnd(" \r\n\t([{}]);");
        while (end < length_ && !kTokenEnd(text_[end])) ++end;
        unfinished = !IsResult(pos_, end);
        FreeText(pos_, end, true);
        pos_ = end;
        freeText = true;
      }
    }
    cut_ = unfinished;
    pos_ = SkipWhite(text_, length_, pos_);
    if (!cursorState_ && g->cursorTextPos >= 0 && pos_ >= g->cursorTextPos) {
      CaptureCursor();
      // Free text right after a group that opened while a comment was being
      // collected belongs to the position one ply on.
      if (cursorState_ && freeText && openedBefore) {
        GameState state;
        ReadGameState(cursorState_, &state);
        ++state.ply;
        __ForgetHandle(&cursorState_);
        cursorState_ = NewGameStateHandle(state);
      }
    }
  }
}

void TextParser::CaptureCommentState() {
  if (!commentState_) commentState_ = game_->GetGameState();
}

void TextParser::CaptureCursor() {
  CChessObj* g = game_;
  if (!cursorState_ && g->cursorTextPos >= 0 && g->cursorTextPos <= pos_) cursorState_ = g->GetGameState();
}

void TextParser::OpenGroup(char closer) {
  CChessObj* g = game_;
  groupJustOpened_ = commentStart_ >= 0;
  CaptureCommentState();
  ::Move remembered = 0;
  if (g->curPly > GroupStart()) {
    g->UndoMove();
    remembered = g->NextMove();
  }
  groups_[depth_++] = Group{g->curPly, remembered, closer};
  numberRequired_ = true;
}

// Back at the current group's start ply on the line it left: the move
// stepped back over is made again.
void TextParser::ReturnToGroupStart() {
  CChessObj* g = game_;
  CaptureCommentState();
  const Group& group = groups_[depth_ - 1];
  g->GotoPly(group.start);
  if (group.remembered) g->MakeMove(group.remembered);
}

void TextParser::CloseGroup() {
  ReturnToGroupStart();
  --depth_;
  numberRequired_ = false;
}

// The following moves form another alternative at the group's start.
void TextParser::NextAlternative() {
  ReturnToGroupStart();
  game_->GotoPly(groups_[depth_ - 1].start);
  numberRequired_ = true;
}

void TextParser::FreeText(int32_t from, int32_t to, bool stray) {
  CChessObj* g = game_;
  numberRequired_ = true;
  if (!lastEval_ && SkipWhite(text_, length_, to) >= length_ && g->curPly > g->firstPly) {
    int32_t at = from;
    if (EvalCode code = ParseEval(text_, to - from, &at)) {
      g->SetEval(code);
      return;
    }
  }
  if (commentStart_ < 0) commentStart_ = from;
  commentEnd_ = to;
  strayTokens_ += stray;
}

// True when the text from..to reads as a game's result and nothing more.
bool TextParser::IsResult(int32_t from, int32_t to) const {
  int32_t at = from;
  return EvalResult(ParseEval(text_, to - from, &at)) && at >= to;
}

// A PGN game's text that stops inside a move, a move number or a comment
// was cut there: recorded as a parse error at the word it stops at.
void TextParser::RecordCut() {
  int32_t end = length_;
  while (end > 0 && IsWhiteChar(text_[end - 1])) --end;
  int32_t start = end;
  while (start > 0 && !IsWhiteChar(text_[start - 1]) && text_[start - 1] != '{') --start;
  game_->RecordParseError(kNoLegalMove, start, game_->curPly, std::string_view(text_ + start, size_t(end - start)));
}

void TextParser::StoreComment() {
  if (commentStart_ >= 0) {
    Handle state = commentState_;
    commentState_ = nullptr;
    game_->ProcessNote(text_ + commentStart_, commentEnd_ - commentStart_, state);
  } else {
    __ForgetHandle(&commentState_);
  }
  commentStart_ = -1;
}

void TextParser::Move(int16_t action, int16_t ply, ::Move move, EvalCode eval) {
  CChessObj* g = game_;
  if (action == kGroupOpenImplicit && depth_ < kMaxGroups) OpenGroup(0);
  if (action == kGroupEnd && depth_ > 0) CloseGroup();
  numberRequired_ = false;
  if (!move) return;  // a move number alone at the end
  StoreComment();
  g->GotoPly(ply);
  g->MakeMove(move);
  g->SetEval(eval);
  g->SetNote(nullptr, nullptr, 0);
  lastEval_ = eval;
  ++movesRead_;
}

// A move beyond the longest line a game may have ends the parse at its
// token, recorded as the game's parse error when none is yet.
void TextParser::BeyondPlyLimit(int16_t ply, ::Move move) {
  CChessObj* g = game_;
  if (!(g->info.flags & kInfoParseError)) {
    g->GotoPly(ply);
    g->RecordParseError(kNoLegalMove, pos_, ply, g->PutChMove(move));
  }
  pos_ = length_;
}

// One parse of the whole text; the text handle is locked meanwhile, and
// UTF-16 text is narrowed to 8 bits first.
// Returns true when every token outside comments was read.
bool ParseOnce(CChessObj* game, Handle text, int16_t mode) {
  const int8_t state = HGetState(text);
  HLock(text);
  const char* chars = *text;
  int32_t length = GetHandleSize(text);
  std::vector<char> narrow;
  bool everyToken = false;
  TRY {
    const unsigned char* b = reinterpret_cast<const unsigned char*>(chars);
    if (length > 3) {
      int keep = -1;
      if (b[0] && !b[1] && b[2] && !b[3]) keep = 0;  // little-endian
      if (!b[0] && b[1] && !b[2] && b[3]) keep = 1;  // big-endian
      if (keep >= 0) {
        narrow.resize(size_t(length / 2));
        for (int32_t i = 0; i < length / 2; ++i) narrow[size_t(i)] = chars[2 * i + keep];
        chars = narrow.data();
        length /= 2;
      }
    }
    TextParser parser(game, chars, length, mode);
    parser.Run();
    everyToken = parser.ReadEveryToken();
  }
  CATCH(code) {
    HSetState(text, state);
    game->cursorTextPos = -1;
    RERAISE;
  }
  ENDTRY
  HSetState(text, state);
  return everyToken;
}

}  // namespace

void CChessObj::RecordParseError(int16_t code, int32_t offset, int16_t ply, std::string_view text) {
  if (info.flags & kInfoParseError) return;
  parseError = ParseError{code, int16_t(std::min<int32_t>(offset, INT16_MAX)), ply, {}};
  text = text.substr(0, sizeof parseError.text - 1);
  std::memcpy(parseError.text, text.data(), text.size());
  info.flags |= kInfoParseError;
}

void CChessObj::ParseGame(Handle text, int16_t mode) {
  if (!text) return;
  if (letterSet != -1) {
    ParseOnce(this, text, mode);
    cursorTextPos = -1;
    return;
  }
  const int32_t cursor = cursorTextPos;
  int16_t best = 0, bestLength = -1;
  const int16_t preferred = PrefsShort(kPrefLetterSet);
  for (int16_t set = 0; set < kLetterSetTries; ++set) {
    Reset();
    cursorTextPos = cursor;
    SetMoveStyle(stylePreset, set);
    const bool everyToken = ParseOnce(this, text, mode);
    if (lineEnd >= bestLength && !(info.flags & kUncleanParse)) {
      cursorTextPos = -1;
      return;
    }
    // A try that read every token outside the comments, with no parse
    // error, holds the longest line any set can read: a later try could
    // only take its place with an equally long line under the preferred
    // set, or by reading without comments, which no set does when the
    // text has them. Stopping here saves the other tries.
    const bool laterPreferred = preferred > set && preferred < kLetterSetTries;
    if (everyToken && !(info.flags & kInfoParseError) && !laterPreferred &&
        (lineEnd > bestLength || set == preferred)) {
      cursorTextPos = -1;
      return;
    }
    if (lineEnd > bestLength || (lineEnd == bestLength && set == preferred)) {
      best = set;
      bestLength = lineEnd;
    }
  }
  Reset();
  cursorTextPos = cursor;
  SetMoveStyle(stylePreset, best);
  ParseOnce(this, text, mode);
  cursorTextPos = -1;
}

namespace {

// True when two headers differ in what the user edits: texts, round, date,
// ratings and the two format codes.
bool HeaderChanged(const GameInfo& a, const GameInfo& b) {
  return std::strcmp(a.white, b.white) || std::strcmp(a.black, b.black) || std::strcmp(a.event, b.event) ||
         std::strcmp(a.reference, b.reference) || std::strcmp(a.annotator, b.annotator) || a.round != b.round ||
         a.year != b.year || a.month != b.month || a.day != b.day || a.whiteElo != b.whiteElo ||
         a.blackElo != b.blackElo || a.formatCode[0] != b.formatCode[0] || a.formatCode[1] != b.formatCode[1];
}

bool SameBoard(const Board& a, const Board& b) {
  return std::memcmp(a.square, b.square, sizeof a.square) == 0 && a.side == b.side && a.castling == b.castling &&
         a.enpas == b.enpas;
}

}  // namespace

void CChessObj::ParseTitle(const char* text, int32_t length, int32_t* pos, Boolean* pgnHeader, int16_t mode) {
  *pgnHeader = length - *pos > 5 && PGNTagAt(text, length, *pos);
  const GameInfo old = info;
  PrepNotation();
  GameInfo header{};
  Board board{};
  board.enpas = kNoSquare;
  std::string tags;
  SetupCounters counters;
  bool read = *pgnHeader ? ParsePGNTitle(text, length, pos, &header, &board, &tags, &counters)
                         : ParseTextTitle(text, length, pos, &header, &board, this) != 0;
  if (read) {
    // The notation pane's text is this game again: it keeps its tags.
    if (*pgnHeader || mode != 3) KeepTags(tags, header);
    info = header;
    SetNote(nullptr, nullptr, 0);
  }
  const bool setUp = info.flags & kInfoSetUp;
  const int16_t halfMoves = startHalfMoves;
  if (mode != 0) {
    if (read)
      SetBoard(setUp ? &board : nullptr);
    else
      SetBoard(standardStart ? nullptr : &startBoard);
  } else if (read && setUp && (standardStart || !SameBoard(board, startBoard))) {
    SetBoard(&board);
  }
  // The position's counters: the move number numbers the moves unless the
  // move text numbers them otherwise (ParseMove).
  startHalfMoves = read && setUp ? counters.halfMoves : halfMoves;
  if (read && setUp) moveNumOffset = int16_t((counters.moveNumber - 1) * 2);
  if (HeaderChanged(old, info)) changed = 1;
}

// Keeps `tags` (PGNTags.h; empty: none) as the tags that gave `header`.
void CChessObj::KeepTags(const std::string& tags, const GameInfo& header) {
  Handle kept = nullptr;
  if (!tags.empty()) {
    kept = NewHandleOrFail(int32_t(tags.size()));
    std::memcpy(*kept, tags.data(), tags.size());
  }
  __ForgetHandle(&keptTags);
  keptTags = kept;
  keptTagsInfo = header;
}

int16_t CChessObj::ParseGameData(Handle data, int16_t gameDataType, int16_t mode) {
  GameDataReader reader = GameDataReaderFor(gameDataType);
  return reader ? reader(data, this, mode) : mode;
}
