// The writer of the old ChessBase format's records (CBRecord.h).
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "chess/CChessObj.h"
#include "chess/ChessPrefs.h"
#include "chess/FormatPrefs.h"
#include "chess/GameStatus.h"
#include "database/formats/CBFields.h"
#include "database/formats/CBMoveOrder.h"
#include "database/formats/CBRecord.h"
#include "database/formats/CBText.h"
#include "database/formats/RecordWriting.h"
#include "database/formats/StoredEco.h"
#include "database/formats/VyxCodec.h"
#include "foundation/Failure.h"
#include "foundation/Logging.h"
#include "foundation/MemoryUtils.h"
#include "toolbox/memory/Endian.h"

using namespace cb;

namespace {

constexpr size_t kNameLimit = 32, kEventLimit = 55, kYearRoom = 57;

// The year is a signed distance from 1900, so 1985 gives 85. EventText compares the result with
// kUnknownYear to learn whether the year must go into the text instead.
uint8_t YearByte(int16_t year) {
  return year >= kMinYear && year <= kMaxYear ? uint8_t(int8_t(year - 1900)) : uint8_t(kUnknownYear);
}

// An Elo the byte cannot hold is stored as none.
uint8_t EloByte(int16_t elo) {
  // Division drops the remainder, so an Elo is rounded down to a whole step above the base. Less
  // than one full step gives 0, the code for none.
  const int code = (elo - kEloBase) / kEloStep;
  return elo > kEloBase && code >= 1 && code <= 255 ? uint8_t(code) : 0;
}

void AppendText(std::string& out, const char* text, size_t limit) {
  for (size_t i = 0; i < limit && text[i]; ++i) out += char(CBFromMac(uint8_t(text[i])));
}

std::string PlayersText(const GameInfo& h) {
  std::string text;
  AppendText(text, h.white, kNameLimit);
  text += '-';
  // White's limit of 32 and the dash leave Black at least kMaxText - 33 characters. The
  // subtraction is unsigned, so kMaxText must not fall below 33. The total must also stay under
  // 64, as it shares its header byte with two ECO bits.
  AppendText(text, h.black, size_t(kMaxText) - text.size());
  return text;
}

// The Event, a round as " (N)" and a year the header byte cannot hold.
std::string EventText(const GameInfo& h) {
  std::string text;
  AppendText(text, h.event, kEventLimit);
  const char* blank = text.empty() ? "" : " ";
  char more[24];
  if (h.round > 0) {
    // With the preference on, round 3 is written "(03)", otherwise "(3)".
    std::snprintf(more, sizeof more, "%s(%0*d)", blank, PrefsShort(kPrefTwoDigitRounds) ? 2 : 1, int(h.round));
    text += more;
  }
  // The year is added only while there is room for it: 40 characters and " (3)" make 44 and take
  // it, 55 and " (3)" make 59 and do not.
  if (h.year > 0 && YearByte(h.year) == kUnknownYear && text.size() <= kYearRoom) {
    std::snprintf(more, sizeof more, "%s%d", text.empty() ? "" : " ", int(h.year));
    text += more;
  }
  return text.substr(0, size_t(kMaxText));
}

// The mark sits above the low five bits of the evaluation. One that the table lacks gives 0, which
// PutMove treats as no mark.
uint8_t MarkByte(EvalCode eval) {
  for (int k = 0; k < kMoveMarks; ++k)
    if (CBMoveEval[k] == eval >> 5) return uint8_t(k);
  return 0;
}

uint8_t AssessmentByte(EvalCode eval) {
  const int symbol = eval & kEvalSymbolMask;
  return symbol >= kFirstAssessment && symbol <= kLastAssessment ? uint8_t(symbol - 4) : 0;
}

// Builds one record in two streams: moves go straight to record_, their entries to comments_,
// which Write appends after the moves. Entries follow the order of the moves flagged kHasEntry. An
// object serves for one Write, since record_ is moved out and comments_ is not cleared.
class RecordWriter {
 public:
  explicit RecordWriter(CChessObj* game) : game_(game), h_(game->info) {}

  // The record; empty (logged) when the game does not fit.
  std::vector<uint8_t> Write() {
    game_->SetGameState(nullptr);
    const bool setUp = !game_->standardStart;
    if (setUp && !(game_->GetStatus() & kStatusValid)) {
      printd("Game %ld: illegal start position\n", long(gCurGameNo));
      return {};
    }
    // Its castling would read back as that of ordinary chess.
    if (h_.flags & kInfoChess960) {
      printd("Game %ld: a Chess960 game is not stored\n", long(gCurGameNo));
      return {};
    }
    const int plies = game_->lineEnd - game_->firstPly;
    if (Handle note = game_->GetNote()) {
      printd("Game %ld: the comment before the first move is not stored\n", long(gCurGameNo));
      DisposeHandle(note);
    }
    // The header is reserved as zeros and filled in last, when the lengths are known.
    record_.assign(kCBHeaderSize, 0);
    const std::string players = PlayersText(h_), event = EventText(h_);
    record_.insert(record_.end(), players.begin(), players.end());
    record_.insert(record_.end(), event.begin(), event.end());
    const size_t movesStart = record_.size();
    if (!FormatCBLine(0, 0)) return {};
    const size_t moves = record_.size() - movesStart;
    if (!comments_.empty()) record_.push_back(kEntryEnd);
    record_.insert(record_.end(), comments_.begin(), comments_.end());
    // This count includes the kEntryEnd that opens the comments; without comments it is 0.
    const size_t commentBytes = record_.size() - movesStart - moves;
    // The position goes last in the record, before the size check, so that it is counted too.
    if (setUp) PutStartPosition();
    if (record_.size() > size_t(kCBMaxRecord)) {
      printd("Game %ld: record too long (%d bytes)\n", long(gCurGameNo), int(record_.size()));
      return {};
    }
    // A set-up game's ECO would share its bits with the side and castling.
    const int16_t eco = setUp ? 0 : StoredEco(h_);
    // Taken only after the last insertion, since a growing vector moves its bytes.
    uint8_t* head = record_.data();
    head[0] = YearByte(h_.year);
    head[1] = ResultByte(h_.result);
    PutBE16(head + 2, uint16_t(moves + 1));
    // The ECO number is split over three bytes: bits 5-6 here, bits 7-8 in byte 5, bits 0-4 in
    // byte 10. ECO 300 puts 1 in the top bits here, 2 in those of byte 5, and 12 << 1 = 24 in byte
    // 10, whose bit 0 stays clear because CBRecordLength reads it as the sign of a stored
    // position.
    head[4] = uint8_t(players.size() | ((eco >> 5) & 3) << 6);
    head[5] = uint8_t(event.size() | ((eco >> 7) & 3) << 6);
    PutBE16(head + 6, uint16_t(commentBytes));
    head[8] = EloByte(h_.whiteElo);
    head[9] = EloByte(h_.blackElo);
    if (!setUp) head[10] = uint8_t((eco & 0x1F) << 1);
    // Plies become moves, rounded up: 81 plies give 41.
    head[12] = uint8_t(std::min((plies + 1) / 2, 255));
    return std::move(record_);
  }

 private:
  CChessObj* game_;
  const GameInfo& h_;
  std::vector<uint8_t> record_;
  std::vector<uint8_t> comments_;

  // From the current ply: continuation varNo, then the main continuations,
  // each with its comment entry and, for main continuations, the
  // alternatives beside it. False when a move or a nesting does not fit.
  bool FormatCBLine(int16_t varNo, int depth) {
    const int16_t start = game_->curPly;
    // An alternative's first move must not list its siblings again, as the caller's loop is
    // already doing that. From its second move on it is a main line of its own. So 1.e4 e5 (1...c5
    // 2.Nf3) 2.Nf3 is stored as e4, e5, start, c5, Nf3, end, Nf3.
    bool main = varNo == 0;
    for (Move e = game_->GetVar(varNo); e; e = game_->GetVar(0), main = true) {
      const int16_t ply = game_->curPly;
      game_->MakeMove(e);
      EvalCode eval = game_->GetEval();
      // A final move that ends the game keeps its mark but loses its assessment symbol.
      if (!game_->GetVar(0) && game_->GameOver()) eval &= EvalCode(~kEvalSymbolMask);
      Handle note = game_->GetNote();
      // Evaluation and note are read after the move, but its ordinal is found in the position
      // before it, so the move is taken back first.
      game_->GotoPly(ply);
      const bool fits = PutMove(e, eval, note);
      // PutMove copies the text of the note; the handle is disposed of here whether the move fits
      // or not.
      if (note) DisposeHandle(note);
      if (!fits) return false;
      for (int16_t k = 1; main && game_->GetVar(k); ++k) {
        if (depth == kMaxOpenVariations) {
          printd("Game %ld: variations nested too deep\n", long(gCurGameNo));
          return false;
        }
        record_.push_back(kVariationStart);
        if (!FormatCBLine(k, depth + 1)) return false;
        record_.push_back(kVariationEnd);
      }
      game_->MakeMove(e);
    }
    // The caller goes on from the ply where it called, so a completed line returns there.
    game_->GotoPly(start);
    return true;
  }

  // The move's place, which must give the move back, and its entry.
  bool PutMove(Move e, EvalCode eval, Handle note) {
    game_->PrepEngine();
    const int ordinal = PutCBMove(e);
    // The ordinal must turn back into the same move, or a reader would play another one. Its limit
    // also matters because kHasEntry is joined to it in one byte.
    if (ordinal < 1 || ordinal > kCBMaxOrdinal || GetCBMove(ordinal) != e) {
      const int16_t ply = game_->curPly;
      printd("Game %ld: move %d%s has no place (%d)\n", long(gCurGameNo), ply / 2 + 1, (ply & 1) ? "\xC9" : "",
             ordinal);
      return false;
    }
    const uint8_t mark = MarkByte(eval), assessment = AssessmentByte(eval);
    const bool entry = mark || assessment || note;
    record_.push_back(uint8_t(ordinal | (entry ? kHasEntry : 0)));
    if (!entry) return true;
    if (comments_.empty()) comments_.reserve(1000);
    comments_.push_back(mark);
    // Parts of an entry go by position, so a note forces the assessment out even when it is 0. A
    // mark of 2 alone gives 2 and the end byte; a note "ab" alone gives four zeros, a, b and the
    // end byte.
    if (assessment || note) comments_.push_back(assessment);
    if (note) {
      const std::string text = CBCommentBytes(*note, size_t(GetHandleSize(note)));
      comments_.push_back(0);
      comments_.push_back(0);
      comments_.insert(comments_.end(), text.begin(), text.end());
    }
    comments_.push_back(kEntryEnd);
    return true;
  }

  void PutStartPosition() {
    Board start;
    game_->GotoPly(game_->firstPly);
    game_->GetBoard(&start);
    uint8_t position[kCBPositionSize] = {};
    // Two squares share a byte, the even one in the high half: square 0 is the high half of byte
    // 0, square 63 the low half of byte 31.
    for (int sq = 0; sq < 64; ++sq) position[sq / 2] |= uint8_t(kPieceNibble[start.square[sq]] << (sq % 2 ? 0 : 4));
    record_.insert(record_.end(), position, position + kCBPositionSize);
    uint8_t side = uint8_t(kStartPosition | (start.side == kBlack ? kBlackToMove : 0));
    for (int i = 0; i < 4; ++i)
      if (start.castling & kCastleRights[i]) side |= kCastleBits[i];
    // Replaces the whole byte, which is why Write puts no ECO there for a set-up game.
    record_[10] = side;
    // The file is stored plus one, leaving 0 for no en passant square.
    record_[11] = uint8_t(start.enpas >= 0 ? FileOf(start.enpas) + 1 : 0);
  }
};

}  // namespace

// Returns a new handle that the caller owns, or null when the writer refused the game.
Handle FormatCBGame(CChessObj* game) {
  const std::vector<uint8_t> record = WriteKeepingPath(game, [game] { return RecordWriter(game).Write(); });
  if (record.empty()) return nullptr;
  Handle data = NewHandleOrFail(Size(record.size()));
  std::memcpy(*data, record.data(), record.size());
  return data;
}
