// The reader of NicBase records (layout in NicCodec.h). It never reads past
// the record's handle: a record cut short is reported as damaged.
#include <cstring>

#include "chess/CChessObj.h"
#include "chess/MoveGen.h"
#include "database/IndexRecords.h"
#include "database/formats/NicCodec.h"
#include "database/formats/NicFields.h"
#include "database/formats/NicMoves.h"
#include "database/formats/RecordReading.h"
#include "database/formats/VyxCodec.h"
#include "toolbox/memory/MacMemory.h"

using namespace nic;

namespace {

// The groups of a classification key's kind, and whether 4 more bits end it.
int KeyGroups(uint32_t kind, bool* extra) {
  *extra = kind == 12;
  // The first group is part of each count, although it takes no bits after the selector.
  switch (kind) {
    case 0: return 1;
    case 4: case 8: case 12: return 2;
    case 5: case 6: return 3;
    default: return 4;
  }
}

// "Open 1750" without a year field: the year 1750, the Event "Open ".
void YearFromEvent(GameInfo& h) {
  // A year found fills the last four characters, so n - 4 is not negative; "1750" alone leaves an
  // empty Event.
  const size_t n = std::strlen(h.event);
  if (const int16_t year = YearAtEnd(std::string_view(h.event, n))) {
    h.year = year;
    h.event[n - 4] = 0;
  }
}

// Reads a record in one pass, header first, then the moves replayed on the game. Fields have no
// stored positions, so each one present must be consumed in order, even when its value is dropped;
// one wrong width shifts all that follows. The bit reader points into the handle's block, which
// must stay in place until Read returns.
class RecordReader {
 public:
  RecordReader(Handle data, CChessObj* game)
      : in_(reinterpret_cast<const uint8_t*>(*data), size_t(GetHandleSize(data))),
        game_(game),
        h_(game->info),
        problems_(h_) {}

  int16_t Read(int16_t mode) {
    if (!ReadHeader()) return 0;
    // Header-only reading returns before the board is set up.
    if (mode == 0) return 1;
    game_->SetBoard(nullptr);
    // This counts as read whole: the result is 1 with the header filled and no moves, as move
    // codes mean nothing without the position they start from.
    if (gameByte_ & kGameStartPosition) {  // its start position is not decoded
      h_.flags |= kInfoSetUp;
      return 1;
    }
    return ReadMoves() ? 1 : 0;
  }

 private:
  NicBitReader in_;
  CChessObj* game_;
  GameInfo& h_;
  uint32_t gameByte_ = 0;
  int plies_ = 0;
  RecordProblems problems_;

  // A 7-bit text of at most `limit` characters into `out` (null: skipped).
  void GetText(char* out, size_t limit) {
    size_t n = 0;
    // The limit is tested before the next character is read, so a text that fills it has no end
    // code: 48 characters take 336 bits and the next field follows at once. The buffer needs limit
    // + 1 bytes.
    for (uint32_t c; n < limit && (c = in_.Get(kCharBits)) != 0 && !in_.Overrun();) {
      if (out) out[n] = char(c);
      ++n;
    }
    if (out) out[n] = 0;
  }

  void SkipClassificationKey() {
    in_.Skip(5 + 5 + 2);
    bool extra;
    const int groups = KeyGroups(in_.Get(4), &extra);
    static constexpr int kSelectorBits[4] = {0, 4, 4, 8};
    in_.Skip(size_t(kSelectorBits[in_.Get(2)]));
    // Kind 5 has 3 groups and skips 4 * 2 = 8 bits; kind 12 has 2 groups and skips 4 + 4 = 8.
    in_.Skip(size_t(4 * (groups - 1) + (extra ? 4 : 0)));
  }

  bool ReadHeader() {
    // A game byte of 0 would be taken for the marker; written game bytes have bit 7 set, which
    // rules that out.
    if (in_.PeekByte() == 0) in_.Skip(8);
    gameByte_ = in_.Get(8);
    // The declarators are evaluated left to right, so A is read before B.
    const uint32_t a = in_.Get(8), b = in_.Get(8);
    plies_ = int(in_.Get(8));
    if (plies_ > kPlyByteLimit) in_.Skip(kPlyExtensionBits);
    h_.flags = int16_t(((gameByte_ & kGameDeleted) ? kEntryDeleted : 0) | ((gameByte_ & kGameStartPosition) ? kInfoSetUp : 0) |
                       ((gameByte_ & kGameComments) ? kInfoHasComments : 0) |
                       ((gameByte_ & kGameVariations) ? kInfoHasVariations : 0));
    if (gameByte_ & kGameStartPosition) in_.Skip(kStartPositionBits);
    if (gameByte_ & kGameClassKey) SkipClassificationKey();
    // Emptied first, because a text whose flag is clear is not touched below.
    h_.white[0] = h_.black[0] = h_.event[0] = 0;
    if (a & kHasWhite) GetText(h_.white, kNameReadChars);
    if (a & kHasBlack) GetText(h_.black, kNameReadChars);
    h_.whiteElo = int16_t((a & kHasWhiteElo) ? in_.Get(kEloBits) : 0);
    h_.blackElo = int16_t((a & kHasBlackElo) ? in_.Get(kEloBits) : 0);
    if (a & kHasWhiteTitle) in_.Skip(kTitleBits);
    if (a & kHasBlackTitle) in_.Skip(kTitleBits);
    if (a & kHasEvent) GetText(h_.event, kNameReadChars);
    if (a & kHasFurtherText) GetText(nullptr, kFurtherTextChars);
    if (b & kHasText1) GetText(nullptr, kText1Chars);
    if (b & kHasText2) GetText(nullptr, kText2Chars);
    const uint32_t year = (b & kHasYear) ? in_.Get(8) : 0;
    // A stored 0 means no year, not 1800; 150 gives 1950.
    h_.year = int16_t(year ? year + kYearBase : 0);
    // Stored 3 becomes 2 and 2 becomes 3. Codes 4 to 15 pass through the map unchanged and are
    // cleared on the next line.
    h_.result = int16_t((b & kHasResult) ? StoredResult(int(in_.Get(kResultBits))) : 0);
    if (h_.result > 3) h_.result = 0;
    h_.round = int16_t((b & kHasRound) ? in_.Get(kRoundBits) : 0);
    if (b & kHasValue) in_.Skip(kValueBits);
    // Has to follow both the Event and the year field, since it changes the one only when the
    // other gave nothing.
    if (h_.year == 0) YearFromEvent(h_);
    h_.reference[0] = h_.annotator[0] = 0;
    h_.month = h_.day = h_.eco = h_.headerEco = h_.moveNumOffset = 0;
    h_.formatCode[0] = h_.formatCode[1] = 0;
    h_.resultPly = int16_t(plies_);
    in_.SkipToByte();
    if (in_.PeekByte() == 0) in_.Skip(8);
    // One test covers the whole header, because Overrun stays set once a read has failed. The
    // fields are filled by then, those past the end with zeros.
    return in_.Overrun() ? problems_.Report("Game %ld: record too short\n", long(gCurGameNo)) : true;
  }

  bool ReadMoves() {
    const bool markBits = gameByte_ & (kGameComments | kGameVariations);
    // A stop through stopParse is no error: the moves made so far stand and the last of them gets
    // the result.
    for (int ply = 0; ply < plies_ && !game_->stopParse; ++ply) {
      if (markBits) in_.Skip(1);
      // GetNicMove works on the shared board, so the engine is prepared anew for the current
      // position before each code.
      game_->PrepEngine();
      const Move move = GetNicMove(in_);
      // The generator ignores checks and castling rights, hence the legality test. Moves already
      // made stay in the game. Plies 6 and 7 are both reported as move 4, the odd one with a
      // suffix.
      if (in_.Overrun() || !move || !legalmove(move))
        return problems_.Report("Game %ld: move error at %d%s.\n", long(gCurGameNo), ply / 2 + 1, (ply & 1) ? "\xC9" : "");
      game_->MakeMove(move);
    }
    PutResultOnLastMove();
    return true;
  }

  // The header's result also marks the main line's last move, as other
  // formats' games carry it.
  void PutResultOnLastMove() {
    if (h_.result == 0 || game_->lineEnd == game_->firstPly) return;
    game_->GotoPly(game_->lineEnd);
    const EvalCode eval = game_->GetEval();
    // The result is OR-ed in, so it goes only where the symbol bits are clear; otherwise two codes
    // would mix.
    if ((eval & kEvalSymbolMask) == 0) game_->SetEval(EvalCode(eval | h_.result));
    game_->GotoPly(game_->firstPly);
  }
};

}  // namespace

int16_t ParseNicGame(Handle data, CChessObj* game, int16_t mode) {
  // ReadNicGame's null can be passed straight in: it gives 0 and leaves the game untouched.
  if (!data) return 0;
  return RecordReader(data, game).Read(mode);
}
