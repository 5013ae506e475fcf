// The writer of NicBase records (layout in NicCodec.h).
#include <cstring>
#include <string>

#include "chess/CChessObj.h"
#include "database/formats/NicCodec.h"
#include "database/formats/NicFields.h"
#include "database/formats/NicMoves.h"
#include "database/formats/RecordWriting.h"
#include "database/formats/VyxCodec.h"
#include "foundation/Failure.h"
#include "foundation/Logging.h"
#include "foundation/MemoryUtils.h"
#include "toolbox/text/TextEncoding.h"

using namespace nic;

namespace {

// Kept between records so that its buffer is allocated once.
NicBitWriter& Out() {
  static NicBitWriter out;
  return out;
}

// A character as seven bits: an accented letter as its plain letter, what
// has no such form as '?' (its low bits could read as the end code).
uint32_t SevenBit(char c) {
  const uint8_t plain = MacRomanBaseLetter(uint8_t(c));
  return plain < 0x80 ? plain : '?';
}

// At most `length` characters of the text, then the end code.
void PutText(NicBitWriter& out, const char* text, size_t length) {
  for (size_t k = 0; k < length && text[k]; ++k) out.Put(kCharBits, SevenBit(text[k]));
  out.Put(kCharBits, 0);
}

// A number its field holds; 0 (none) and a number too large are not stored.
bool Fits(int value, int bits) { return value > 0 && value < (1 << bits); }

// The Event as stored: a year the year field cannot hold is joined to it
// when the reader can take it back from there.
std::string StoredEvent(const GameInfo& h) {
  std::string event(h.event, strnlen(h.event, kEventChars));
  const bool yearField = h.year >= kFirstYear && h.year <= kLastYear;
  if (yearField || h.year < kFirstEventYear || h.year > kLastEventYear) return event;
  if (event.size() > kEventBeforeYear) {
    printd("Game %ld: year %d not stored\n", long(gCurGameNo), int(h.year));
    return event;
  }
  if (!event.empty()) event += ' ';
  return event + std::to_string(h.year);
}

void PutHeader(NicBitWriter& out, const GameInfo& h, int plies) {
  const std::string event = StoredEvent(h);
  const int16_t result = EvalResult(EvalCode(h.result));
  const bool elos[2] = {Fits(h.whiteElo, kEloBits), Fits(h.blackElo, kEloBits)};
  const bool year = h.year >= kFirstYear && h.year <= kLastYear, round = Fits(h.round, kRoundBits);
  uint32_t a = 0, b = 0;
  if (h.white[0]) a |= kHasWhite;
  if (h.black[0]) a |= kHasBlack;
  if (elos[0]) a |= kHasWhiteElo;
  if (elos[1]) a |= kHasBlackElo;
  if (!event.empty()) a |= kHasEvent;
  if (result) b |= kHasResult;
  if (year) b |= kHasYear;
  if (round) b |= kHasRound;
  out.Put(8, kWrittenGameByte);
  out.Put(8, a);
  out.Put(8, b);
  out.Put(8, uint32_t(plies));
  if (plies > kPlyByteLimit) out.Put(kPlyExtensionBits, 1);
  if (a & kHasWhite) PutText(out, h.white, kNameChars);
  if (a & kHasBlack) PutText(out, h.black, kNameChars);
  if (elos[0]) out.Put(kEloBits, uint32_t(h.whiteElo));
  if (elos[1]) out.Put(kEloBits, uint32_t(h.blackElo));
  if (a & kHasEvent) PutText(out, event.c_str(), kEventChars);
  if (year) out.Put(8, uint32_t(h.year - kYearBase));
  if (result) out.Put(kResultBits, uint32_t(StoredResult(result)));
  if (round) out.Put(kRoundBits, uint32_t(h.round));
  out.PadToByte();
}

// Notes what the format leaves out of the game.
void ReportDropped(CChessObj* game) {
  game->GotoPly(game->firstPly);
  Handle note = game->GetNote();
  if (note || (game->info.flags & (kInfoHasEvals | kInfoHasVariations | kInfoHasComments))) {
    printd("Game %ld: comments, variations and evaluations not stored\n", long(gCurGameNo));
  }
  if (note) DisposeHandle(note);
}

bool PutRecord(NicBitWriter& out, CChessObj* game) {
  out.Reset();
  if (!game->standardStart) {
    printd("Game %ld: set-up position not stored\n", long(gCurGameNo));
    return false;
  }
  const int plies = game->lineEnd - game->firstPly;
  if (plies > kNicMaxPlies) {
    printd("Game %ld: %d plies, more than %d\n", long(gCurGameNo), plies, int(kNicMaxPlies));
    return false;
  }
  ReportDropped(game);
  PutHeader(out, game->info, plies);
  game->GotoPly(game->firstPly);
  for (Move e = game->GetVar(0); e; e = game->GetVar(0)) {
    game->PrepEngine();
    if (!PutNicMove(out, e)) {
      printd("Game %ld: move error on output\n", long(gCurGameNo));
      return false;
    }
    game->MakeMove(e);
  }
  out.PadToByte();
  return true;
}

}  // namespace

Handle FormatNicGame(CChessObj* game) {
  return WriteKeepingPath(game, [game]() -> Handle {
    NicBitWriter& out = Out();
    if (!PutRecord(out, game)) return nullptr;
    Handle record = NewHandleOrFail(Size(out.Size()));
    std::memcpy(*record, out.Data(), out.Size());
    return record;
  });
}
