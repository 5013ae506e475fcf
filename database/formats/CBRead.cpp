// The reader of the old ChessBase format's records (CBRecord.h). It never
// reads past the record's handle.
#include <cctype>
#include <cstring>
#include <string>

#include "chess/CChessObj.h"
#include "chess/GameStatus.h"
#include "chess/MoveGen.h"
#include "database/formats/CBFields.h"
#include "database/formats/CBMoveOrder.h"
#include "database/formats/CBRecord.h"
#include "database/formats/CBText.h"
#include "database/formats/LineResult.h"
#include "database/formats/RecordReading.h"
#include "database/formats/VyxCodec.h"
#include "foundation/Logging.h"
#include "toolbox/memory/Endian.h"
#include "toolbox/memory/MacMemory.h"

using namespace cb;

namespace {

constexpr size_t kAnnotatorLimit = 31;
constexpr int kMaxRoundInText = 127;

void TrimBlanks(std::string& text) { text.resize(TrimmedLength(text, " ")); }

// "... (N)" with N 1-127 at the end (blanks after it ignored): N, the text
// cut before the '(' and its blanks; else 0.
int16_t TakeRound(std::string& text) {
  // Works on a copy, so text stays as it was, blanks included, when no round is found. "Wien (7) "
  // gives 7 and leaves "Wien".
  std::string t = text;
  TrimBlanks(t);
  const size_t open = t.rfind('(');
  if (t.empty() || t.back() != ')' || open == std::string::npos || open + 2 >= t.size()) return 0;
  int n = 0;
  for (size_t i = open + 1; i + 1 < t.size(); ++i) {
    if (!std::isdigit(uint8_t(t[i]))) return 0;
    n = std::min(n * 10 + (t[i] - '0'), 1000);
  }
  if (n < 1 || n > kMaxRoundInText) return 0;
  text = t.substr(0, open);
  TrimBlanks(text);
  return int16_t(n);
}

// "... [name]": the Annotator, the text cut before the '['.
void TakeAnnotator(std::string& event, GameInfo& h) {
  const size_t open = BracketStart(event, "]", "[");
  if (open == std::string::npos) return;
  CopyText(h.annotator, std::min(sizeof h.annotator, kAnnotatorLimit + 1),
           std::string_view(event).substr(open + 1, event.size() - open - 2));
  event.resize(open);
}

// Four digits ending the event that give a year: the year, cut off (a
// blank before them stays); else 0.
int16_t TakeYear(std::string& event) {
  const int16_t year = YearAtEnd(event);
  if (year) event.resize(event.size() - 4);
  return year;
}

std::string MacText(const uint8_t* bytes, size_t length) {
  std::string text;
  for (size_t i = 0; i < length; ++i) text += char(CBToMac(bytes[i]));
  return text;
}

// Inverts kPieceNibble by search. Nibbles 7, 8 and 15 stand for no piece and give -1.
int16_t PieceOfNibble(uint8_t nibble) {
  for (int16_t piece = 0; piece < kPieceCodes; ++piece)
    if (kPieceNibble[piece] == nibble) return piece;
  return -1;
}

// Reads one record into one game. h_ refers to the game's own info, so header fields written
// before a failure stay there. p_ points straight into the handle's block, which must not move or
// be freed while the reader lives.
class RecordReader {
 public:
  RecordReader(Handle data, CChessObj* game)
      : p_(reinterpret_cast<const uint8_t*>(*data)),
        size_(size_t(GetHandleSize(data))),
        game_(game),
        h_(game->info),
        problems_(h_) {}

  int16_t Read(int16_t mode) {
    // Both checks come before any other access: the header must be whole before its lengths are
    // read, and the record they describe must fit the handle, which keeps the offsets made in
    // ReadHeader inside it.
    const int32_t length = size_ >= size_t(kCBHeaderSize) ? CBRecordLength(p_) : -1;
    if (length < 0 || size_t(length) > size_) return problems_.Report("Game %ld: record too short\n", long(gCurGameNo));
    ReadHeader();
    if (mode == 0) return 1;
    Board start{};
    const bool setUp = p_[10] & kStartPosition;
    if (setUp && !ReadStartPosition(&start)) return 0;
    game_->SetBoard(setUp ? &start : nullptr);
    if (setUp && !(game_->GetStatus() & kStatusValid))
      return problems_.Report("Game %ld: illegal start position\n", long(gCurGameNo));
    const bool read = ReadMoves();
    // Runs after a failed ReadMoves too, so the moves kept still get their result and line end.
    RestoreResult();
    h_.resultPly = game_->lineEnd;
    if (movesLength_ > size_t(game_->lineEnd - game_->firstPly)) h_.flags |= kInfoHasVariations;
    return read ? 1 : 0;
  }

 private:
  const uint8_t* p_;
  size_t size_;
  CChessObj* game_;
  GameInfo& h_;
  size_t movesStart_ = 0, movesLength_ = 0;
  size_t entry_ = 0, commentsEnd_ = 0;  // the next comment entry
  RecordProblems problems_;

  void ReadHeader() {
    const size_t players = p_[4] & 0x3F, event = p_[5] & 0x3F;
    movesStart_ = kCBHeaderSize + players + event;
    // The field holds M + 1. Read has refused 0, which would wrap around here.
    movesLength_ = GetBE16(p_ + 2) - 1u;
    entry_ = movesStart_ + movesLength_;
    commentsEnd_ = entry_ + GetBE16(p_ + 6);
    const bool setUp = p_[10] & kStartPosition;
    h_.flags = int16_t(((p_[11] & kAlternativeSymbols) ? 0x80 : 0) | ((p_[10] & 0x80) ? 0x40 : 0) |
                       ((p_[10] & 0x40) ? 0x20 : 0) | (setUp ? kInfoSetUp : 0));
    std::string names = MacText(p_ + kCBHeaderSize, players);
    const size_t dash = names.find('-');
    std::string white = names.substr(0, dash), black = dash == std::string::npos ? "" : names.substr(dash + 1);
    std::string text = MacText(p_ + kCBHeaderSize + players, event);
    const int8_t yearByte = int8_t(p_[0]);
    // The year comes off first because it is looked for at the very end, then the round, then the
    // annotator. With year byte 127, "Wien [AB] (7) 1985" loses 1985, then (7), then [AB].
    // Otherwise the byte is signed: 0x80 is -128 and gives 1772.
    h_.year = int16_t(yearByte == kUnknownYear ? TakeYear(text) : 1900 + yearByte);
    h_.round = TakeRound(black);
    if (const int16_t round = TakeRound(text)) h_.round = round;
    h_.annotator[0] = h_.reference[0] = 0;
    TakeAnnotator(text, h_);
    CopyText(h_.white, sizeof h_.white, white);
    CopyText(h_.black, sizeof h_.black, black);
    CopyText(h_.event, sizeof h_.event, text);
    h_.month = h_.day = 0;
    // A byte of 200 gives 2600. As 0 means no rating, 1600 itself cannot be expressed.
    h_.whiteElo = int16_t(p_[8] ? p_[8] * kEloStep + kEloBase : 0);
    h_.blackElo = int16_t(p_[9] ? p_[9] * kEloStep + kEloBase : 0);
    // A set-up game's low ECO bits are its side and castling.
    const int eco = ((p_[10] >> 1) & 0x1F) | (p_[4] >> 6) << 5 | (p_[5] >> 6) << 7;
    h_.eco = h_.headerEco = int16_t(setUp || eco > 500 ? 0 : eco);
    h_.result = ResultOfByte(p_[1]);
    // An estimate, one too high for an odd number of plies: 41 plies are stored as 21 and give 42.
    // Read sets the real resultPly once the moves are in.
    h_.resultPly = h_.nodeCount = int16_t(2 * p_[12]);
    if (commentsEnd_ > entry_) h_.flags |= kInfoHasEvals | kInfoHasComments;
  }

  bool ReadStartPosition(Board* b) {
    const uint8_t* at = p_ + movesStart_ + movesLength_ + GetBE16(p_ + 6);
    for (int sq = 0; sq < 64; ++sq) {
      const int16_t piece = PieceOfNibble(uint8_t(sq % 2 ? at[sq / 2] & 0x0F : at[sq / 2] >> 4));
      if (piece < 0) return problems_.Report("Game %ld: illegal start position\n", long(gCurGameNo));
      b->square[sq] = piece;
    }
    b->side = (p_[10] & kBlackToMove) ? kBlack : kWhite;
    b->castling = 0;
    for (int i = 0; i < 4; ++i)
      if (p_[10] & kCastleBits[i]) b->castling |= kCastleRights[i];
    b->enpas = kNoSquare;
    const int file = (p_[11] & kEnPassantFileMask) - 1;
    if (file >= 0 && file < 8) {
      // Kept only behind a pawn of the side that has just moved.
      const int sq = b->side == kWhite ? Square(file, 5) : Square(file, 2);
      if (b->square[EnPassantVictim(b->side, sq)] == PawnOf(1 - b->side)) b->enpas = int16_t(sq);
    }
    return true;
  }

  struct OpenVariation {
    int16_t ply;    // the ply after the move the variation replaces
    int16_t varNo;  // that move's place among its alternatives
  };

  bool ReadMoves() {
    // Steps over the 255 that opens the comments. If another byte stands there, entry_ goes to the
    // end, and the first move with an entry fails in ReadEntry.
    if (commentsEnd_ > entry_ && p_[entry_++] != kEntryEnd) entry_ = commentsEnd_;  // entries fail to start
    OpenVariation open[kMaxOpenVariations];
    int depth = 0;
    for (size_t at = movesStart_; at < movesStart_ + movesLength_ && !game_->stopParse; ++at) {
      const uint8_t byte = p_[at];
      if (byte == kVariationStart && depth < kMaxOpenVariations) {
        open[depth++] = {game_->curPly, game_->ThisVarNo()};
        game_->UndoMove();
      } else if (byte == kVariationEnd && depth > 0) {
        const OpenVariation v = open[--depth];
        // The line may now run through the variation, so the replaced move is made again by its
        // saved place. After 1.e4 e5, a variation 1...c5 is opened at ply 2; closing it goes to
        // ply 2, back to 1, and plays e5 again.
        game_->GotoPly(v.ply);
        if (v.ply > game_->firstPly) {
          game_->UndoMove();
          const Move replaced = game_->GetVar(v.varNo);
          if (!replaced) return problems_.Report("Game %ld: variation error at %d.\n", long(gCurGameNo), int(v.ply));
          game_->MakeMove(replaced);
        }
      } else if (!ReadMove(byte)) {
        return false;
      }
    }
    return true;
  }

  bool ReadMove(uint8_t byte) {
    // GetCBMove works on the shared position, so the engine is prepared from the game before each
    // lookup.
    game_->PrepEngine();
    const Move move = GetCBMove(byte & ~kHasEntry);
    if (!move || !legalmove(move) || game_->curPly >= CChessObj::cMaxPly) {
      const int16_t ply = game_->curPly;
      return problems_.Report("Game %ld: move error at %d%s.\n", long(gCurGameNo), ply / 2 + 1, (ply & 1) ? "\xC9" : "");
    }
    game_->MakeMove(move);
    // Entries carry no move reference and are matched by order alone, so each flagged move must
    // use up exactly one.
    if ((byte & kHasEntry) && !ReadEntry())
      return problems_.Report("Game %ld: comment error at %d.\n", long(gCurGameNo), int(game_->curPly));
    return true;
  }

  // The next comment entry onto the move just made; false when it does not
  // end with 255 within the comments.
  bool ReadEntry() {
    const auto next = [this](uint8_t* byte) {
      if (entry_ >= commentsEnd_) return false;
      *byte = p_[entry_++];
      return true;
    };
    uint8_t mark, assessment, byte;
    if (!next(&mark)) return false;
    // Marks of 10 and above count as none; mark 2 gives CBMoveEval[2] = 5, shifted into the mark
    // field.
    EvalCode eval = EvalCode((mark < kMoveMarks ? CBMoveEval[mark] : 0) << kEvalMarkShift);
    if (!next(&assessment)) return false;
    // A 255 here ends an entry with a mark alone. Otherwise 1-15 become codes 5-19, so 3 gives 7,
    // and other values are ignored.
    if (assessment != kEntryEnd) {
      if (assessment >= 1 && assessment <= kLastAssessment - 4) eval = EvalCode(eval | (assessment + 4));
      if (!next(&byte)) return false;
      if (byte != kEntryEnd && !ReadText(byte)) return false;
    }
    if (eval) game_->SetEval(eval);
    return true;
  }

  // After the assessment: 0, then 0 and text up to 255, or a length byte,
  // that many bytes and 255.
  bool ReadText(uint8_t first) {
    if (first != 0 || entry_ >= commentsEnd_) return false;
    // A length of 0 means that the text runs to the next 255: 0, 0, 'a', 'b', 255 and 0, 2, 'a',
    // 'b', 255 both give "ab". With a length, a 255 inside the text does not end it.
    const size_t length = p_[entry_++];
    const size_t begin = entry_;
    size_t end = begin + length;
    if (length == 0) {
      end = begin;
      while (end < commentsEnd_ && p_[end] != kEntryEnd) ++end;
    }
    if (end >= commentsEnd_ || p_[end] != kEntryEnd) return false;
    entry_ = end + 1;
    const std::string text = CBCommentText(p_ + begin, end - begin, h_.flags & 0x80);
    game_->SetNote(nullptr, text.data(), int32_t(std::min<size_t>(text.size(), 0x7FFF)));
    return true;
  }

  // The writer leaves out a result on the last move: the header's result
  // goes back onto the main line's end unless a move of the line has one.
  void RestoreResult() { RestoreLineResult(game_, EvalResult(EvalCode(h_.result)), 0); }
};

}  // namespace

// A null handle gives 0 without a logged problem and leaves the game untouched.
int16_t ParseCBGame(Handle data, CChessObj* game, int16_t mode) {
  if (!data) return 0;
  return RecordReader(data, game).Read(mode);
}
