// The reader of the own format's records (layout in VyxCodec.h). It never
// reads past the record's handle: a record cut short is reported as damaged.
#include <algorithm>
#include <cctype>
#include <cstring>

#include "chess/CChessObj.h"
#include "chess/GameStatus.h"
#include "chess/MoveGen.h"
#include "chess/Position.h"
#include "database/formats/FiveBitText.h"
#include "database/formats/LineResult.h"
#include "database/formats/RecordReading.h"
#include "database/formats/ShortMoveCode.h"
#include "database/formats/VyxCodec.h"
#include "database/formats/VyxFields.h"
#include "foundation/Logging.h"
#include "toolbox/memory/MacMemory.h"

using namespace vyx;

int32_t gBadGameNo = -1;

namespace {

// Nesting needs a ply per level, so no game the writer stores nests deeper.
constexpr int kMaxOpenVariations = kUndoPlies;
struct OpenVariation {
  int16_t ply;    // the ply after the move the variation replaces
  int16_t varNo;  // that move's place among its alternatives
};
OpenVariation gOpen[kMaxOpenVariations];

// Room for the longest comment, either form.
char gNote[1 << kLongCommentBits];

// "Club [Weekly]" without an Annotator field is the Event "Club" with the
// Annotator "Weekly"; "<...>" likewise.
void AnnotatorFromEvent(GameInfo& h) {
  const std::string_view event = h.event;
  const size_t open = BracketStart(event, "]>", "[<");
  if (open == std::string_view::npos) return;
  CopyText(h.annotator, kShortTextLimit, event.substr(open + 1, event.size() - open - 2));
  h.event[TrimmedLength(event.substr(0, open), " ")] = 0;
}

// "Open (7)" without a round field is the Event "Open" in round 7: a digit,
// then digits or periods up to the closing parenthesis.
void RoundFromEvent(GameInfo& h) {
  const size_t n = std::strlen(h.event);
  if (n == 0 || h.event[n - 1] != ')') return;
  const char* open = std::strrchr(h.event, '(');
  if (!open || !std::isdigit(uint8_t(open[1]))) return;
  for (const char* p = open + 1; p < h.event + n - 1; ++p)
    if (!std::isdigit(uint8_t(*p)) && *p != '.') return;
  int round = 0;
  for (const char* p = open + 1; std::isdigit(uint8_t(*p)); ++p) round = std::min(round * 10 + (*p - '0'), 0x7FFF);
  h.round = int16_t(round);
  h.event[TrimmedLength(std::string_view(h.event, size_t(open - h.event)), " ,")] = 0;
}

class RecordReader {
 public:
  RecordReader(Handle data, CChessObj* game)
      : in_(reinterpret_cast<const uint8_t*>(*data), size_t(GetHandleSize(data))),
        size_(size_t(GetHandleSize(data))),
        game_(game),
        h_(game->info),
        problems_(h_, gCurGameNo == gBadGameNo) {}

  int16_t Read(int16_t mode) {
    gBadGameNo = gCurGameNo;
    Board start{};
    if (!ReadHeader() || ((flags_ & kHasStartPosition) && !ReadStartPosition(&start))) return 0;
    in_.SkipToByte();
    if (in_.Overrun()) return TooShort();
    if (mode == 0) {
      gBadGameNo = -1;
      return 1;
    }
    const bool setUp = (flags_ & kHasStartPosition) != 0;
    game_->SetBoard(setUp ? &start : nullptr);
    if (setUp && !(game_->GetStatus() & kStatusValid)) {
      printd("Game %ld: illegal start position\n", long(gCurGameNo));
      return 0;
    }
    if (!ReadMoves()) return 0;
    RestoreResult();
    h_.resultPly = game_->lineEnd;
    gBadGameNo = -1;
    return 1;
  }

 private:
  BitReader in_;
  size_t size_;
  CChessObj* game_;
  GameInfo& h_;
  uint16_t flags_ = 0;
  size_t movesEnd_ = 0;
  int16_t storedPlies_ = 0;
  int depth_ = 0;
  // A game whose last parse failed logs no more.
  RecordProblems problems_;

  bool TooShort() { return problems_.Report("Game %ld: record too short\n", long(gCurGameNo)); }

  void ReadText(char* out, int limit) {
    GetFiveBitText(in_, out, size_t(limit));
    out[limit - 1] = 0;  // a text that used all its codes keeps limit - 1
  }

  bool ReadHeader() {
    const uint32_t length = in_.Get(16);
    const uint32_t pad = in_.Get(3);
    const uint32_t version = in_.Get(5);
    if (in_.Overrun()) return TooShort();
    if (version != kVersion) return problems_.Report("Game %ld: version error %d\n", long(gCurGameNo), int(version));
    movesEnd_ = length * 8 > pad ? length * 8 - pad : 0;
    flags_ = uint16_t(in_.Get(16));
    h_.flags = int16_t(((flags_ & kHasStartPosition) ? kInfoSetUp : 0) | ((flags_ >> kGameFlagsShift) & 0x0F));
    if (size_ < length) h_.flags |= kInfoParseError;
    ReadText(h_.white, kNameLimit);
    ReadText(h_.black, kNameLimit);
    ReadText(h_.event, kNameLimit);
    h_.reference[0] = h_.annotator[0] = 0;
    if (flags_ & kHasReference) ReadText(h_.reference, kShortTextLimit);
    if (flags_ & kHasAnnotator) ReadText(h_.annotator, kShortTextLimit);
    else AnnotatorFromEvent(h_);
    if (flags_ & kHasExtraText) ReadText(gNote, kNameLimit);
    const bool elos = flags_ & kHasElos, spares = flags_ & kHasSpares;
    h_.whiteElo = int16_t(elos ? in_.Get(12) : 0);
    h_.blackElo = int16_t(elos ? in_.Get(12) : 0);
    h_.formatCode[0] = int16_t(spares ? in_.Get(4) : 0);
    h_.formatCode[1] = int16_t(spares ? in_.Get(4) : 0);
    h_.round = int16_t((flags_ & kHasRound) ? in_.Get(8) : 0);
    h_.result = int16_t(in_.Get(5));
    const uint32_t year = in_.Get(9);
    h_.year = int16_t(year ? year + kYearBase : 0);
    const bool monthDay = flags_ & kHasMonthDay;
    h_.month = int16_t(monthDay ? in_.Get(4) : 0);
    h_.day = int16_t(monthDay ? in_.Get(5) : 0);
    storedPlies_ = h_.resultPly = int16_t(in_.Get(kPlyCountBits));
    h_.eco = h_.headerEco = int16_t((flags_ & kHasEco) ? in_.Get(9) : 0);
    h_.moveNumOffset = 0;
    if (flags_ & kHasExtension) ReadExtension();
    game_->moveNumOffset = h_.moveNumOffset;
    if (h_.round == 0) RoundFromEvent(h_);
    return in_.Overrun() ? TooShort() : true;
  }

  // A byte count, then a 16-bit mask whose bit 0 announces the move-number
  // offset; bytes not understood are skipped.
  void ReadExtension() {
    uint32_t bytes = in_.Get(6);
    if (bytes >= 2) {
      const uint32_t mask = in_.Get(16);
      bytes -= 2;
      if (bytes >= 1 && (mask & kExtensionHasOffset)) {
        h_.moveNumOffset = int16_t(in_.Get(8));
        bytes -= 1;
      }
    }
    in_.Skip(bytes * 8);
  }

  bool ReadStartPosition(Board* b) {
    for (int16_t& square : b->square) {
      square = int16_t(in_.Get(1) ? in_.Get(4) : 0);
      if (square > kBKing) return problems_.Report("Game %ld: starting position error\n", long(gCurGameNo));
    }
    b->side = int16_t(in_.Get(1));
    b->castling = int16_t(in_.Get(4));
    b->enpas = kNoSquare;
    if (in_.Get(1)) {
      // Kept only behind a pawn of the side that has just moved.
      const int file = int(in_.Get(3));
      const int sq = b->side == kWhite ? Square(file, 5) : Square(file, 2);
      const int pawnSq = b->side == kWhite ? sq - 8 : sq + 8;
      if (b->square[pawnSq] == PawnOf(1 - b->side)) b->enpas = int16_t(sq);
    }
    return in_.Overrun() ? TooShort() : true;
  }

  bool ReadMoves() {
    const bool annotated = flags_ & kAnnotated;
    depth_ = 0;
    while (in_.Bit() < movesEnd_ && !game_->stopParse) {
      const bool ok = annotated && in_.Get(1) ? ReadAnnotation() : ReadMove();
      if (!ok) return false;
      if (in_.Overrun()) return TooShort();
    }
    return true;
  }

  bool ReadAnnotation() {
    switch (in_.Get(2)) {
      case kEvalItem: game_->SetEval(EvalCode(in_.Get(8))); return true;
      case kCommentItem: {
        const size_t limit = in_.Get(1) ? in_.Get(kLongCommentBits) : size_t(kCommentLimit);
        const size_t length = GetFiveBitText(in_, gNote, limit);
        game_->SetNote(nullptr, gNote, int32_t(length));
        return true;
      }
      case kVariationStart:
        if (depth_ == kMaxOpenVariations) return problems_.Report("Game %ld: varstack start error\n", long(gCurGameNo));
        gOpen[depth_++] = {game_->curPly, game_->ThisVarNo()};
        game_->UndoMove();
        return true;
      default: return CloseVariation();
    }
  }

  bool CloseVariation() {
    if (depth_ == 0) {
      problems_.Report("Game %ld: varstack end error\n", long(gCurGameNo));
      return true;
    }
    const OpenVariation v = gOpen[--depth_];
    game_->GotoPly(v.ply);
    if (v.ply > game_->firstPly) {
      game_->UndoMove();
      const Move replaced = game_->GetVar(v.varNo);
      if (!replaced) return problems_.Report("Game %ld: varstack bad move error\n", long(gCurGameNo));
      game_->MakeMove(replaced);
    }
    return true;
  }

  bool ReadMove() {
    game_->PrepEngine();
    const size_t begin = in_.Bit();
    const Move move = GetShortMove(in_);
    if (in_.Overrun()) return TooShort();
    if (move && legalmove(move) && game_->curPly < CChessObj::cMaxPly) {
      game_->MakeMove(move);
      return true;
    }
    const int16_t ply = game_->curPly;
    const int from = MoveFrom(move), to = MoveTo(move);
    return problems_.Report("Game %ld: move error %c%c%c%c [bits %d-%d of %d] at %d%s.[%d]\n", long(gCurGameNo),
                  'a' + FileOf(from), '1' + RankOf(from), 'a' + FileOf(to), '1' + RankOf(to), int(begin),
                  int(in_.Bit()), int(movesEnd_), ply / 2 + 1, (ply & 1) ? "\xC9" : "", ply - storedPlies_);
  }

  // The writer leaves out a result on the last move of a line, and a game
  // without annotations stores no eval codes at all: the header's result
  // goes back onto its main line, at the stored ply count (else the line's
  // end), unless a move of the line carries one.
  void RestoreResult() { RestoreLineResult(game_, EvalResult(EvalCode(h_.result)), storedPlies_); }
};

}  // namespace

int16_t ParseVyxGame(Handle data, CChessObj* game, int16_t mode) {
  if (!data) return 0;
  return RecordReader(data, game).Read(mode);
}
