// The writer of the own format's records (layout in VyxCodec.h).
#include <algorithm>
#include <cstring>

#include "chess/CChessObj.h"
#include "database/formats/FiveBitText.h"
#include "database/formats/RecordWriting.h"
#include "database/formats/ShortMoveCode.h"
#include "database/formats/StoredEco.h"
#include "database/formats/VyxCodec.h"
#include "database/formats/VyxFields.h"
#include "foundation/Failure.h"
#include "foundation/Logging.h"
#include "foundation/MemoryUtils.h"

using namespace vyx;

int32_t gCurGameNo = 0;

namespace {

// Kept between records so that its buffer is allocated once.
BitWriter& Out() {
  static BitWriter out;
  return out;
}

uint16_t RecordFlags(const GameInfo& h, int16_t eco) {
  uint16_t f = uint16_t((h.flags & 0x0F) << kGameFlagsShift);
  if (h.reference[0]) f |= kHasReference;
  if (h.annotator[0]) f |= kHasAnnotator;
  if (h.whiteElo || h.blackElo) f |= kHasElos;
  if (h.formatCode[0] || h.formatCode[1]) f |= kHasSpares;
  if (h.round > 0) f |= kHasRound;
  if (h.year > 0 && h.month > 0) f |= kHasMonthDay;
  if (eco > 0) f |= kHasEco;
  if (h.moveNumOffset) f |= kHasExtension;
  if (h.flags & kInfoSetUp) f |= kHasStartPosition;
  return f;
}

// A number too large for its field keeps the field's largest value instead
// of wrapping; a negative one is 0.
void PutNumber(BitWriter& out, int bits, int value) {
  out.Put(bits, uint32_t(std::clamp(value, 0, (1 << bits) - 1)));
}

void PutStartPosition(BitWriter& out, const Board& b) {
  for (int16_t piece : b.square) {
    if (piece) out.Put(5, 0x10u | uint32_t(piece));
    else out.Put(1, 0);
  }
  out.Put(1, uint32_t(b.side));
  out.Put(4, uint32_t(b.castling));
  if (b.enpas >= 0) out.Put(4, 0x8u | uint32_t(FileOf(b.enpas)));
  else out.Put(1, 0);
}

void PutHeader(BitWriter& out, CChessObj* game) {
  const GameInfo& h = game->info;
  const int16_t eco = StoredEco(h);
  const uint16_t flags = RecordFlags(h, eco);
  out.Put(16, flags);
  PutFiveBitText(out, h.white, kNameLimit);
  PutFiveBitText(out, h.black, kNameLimit);
  PutFiveBitText(out, h.event, kNameLimit);
  if (flags & kHasReference) PutFiveBitText(out, h.reference, kShortTextLimit);
  if (flags & kHasAnnotator) PutFiveBitText(out, h.annotator, kShortTextLimit);
  if (flags & kHasElos) {
    PutNumber(out, 12, h.whiteElo);
    PutNumber(out, 12, h.blackElo);
  }
  if (flags & kHasSpares) {
    PutNumber(out, 4, h.formatCode[0]);
    PutNumber(out, 4, h.formatCode[1]);
  }
  if (flags & kHasRound) PutNumber(out, 8, h.round);
  out.Put(5, uint32_t(h.result));
  PutNumber(out, 9, h.year - kYearBase);
  if (flags & kHasMonthDay) {
    PutNumber(out, 4, h.month);
    PutNumber(out, 5, h.day);
  }
  PutNumber(out, kPlyCountBits, h.resultPly);
  if (flags & kHasEco) PutNumber(out, 9, eco);
  if (flags & kHasExtension) {
    out.Put(6, kExtensionBytes);
    out.Put(16, kExtensionHasOffset);
    PutNumber(out, 8, std::min<int>(h.moveNumOffset, 254));  // an offset cut short stays even
  }
  if (flags & kHasStartPosition) {
    Board start;
    game->GotoPly(game->firstPly);
    game->GetBoard(&start);
    PutStartPosition(out, start);
  }
}

// The escape bit of an annotation and its code.
void PutItem(BitWriter& out, uint32_t code) { out.Put(3, 0x4u | code); }

void PutComment(BitWriter& out, Handle note) {
  const size_t length = size_t(GetHandleSize(note));
  PutItem(out, kCommentItem);
  if (length < size_t(kCommentLimit)) {
    out.Put(1, 0);
    PutFiveBitChars(out, *note, length);
    out.Put(5, kTextEnd);
  } else {  // a comment holds at most 0x7FFF bytes (CChessObj::SetNote)
    out.Put(1 + kLongCommentBits, 1u << kLongCommentBits | uint32_t(length));
    PutFiveBitChars(out, *note, length);
  }
}

void PutNoteOf(BitWriter& out, CChessObj* game) {
  if (Handle note = game->GetNote()) {
    PutComment(out, note);
    DisposeHandle(note);
  }
}

// How the moves are written: with annotations or not, and the main line's
// ply whose result the header carries (-1 none).
struct MoveWriting {
  bool annotated;
  int16_t headerResultPly;
};

// The ply of the main line's last move when it holds the line's first
// result: the reader puts the header's result back there.
int16_t HeaderResultPly(CChessObj* game) {
  game->SetGameState(nullptr);
  while (game->RedoMove() < game->lineEnd && !EvalResult(game->GetEval())) {
  }
  const int16_t ply = game->curPly;
  return ply > game->firstPly && ply == game->lineEnd && EvalResult(game->GetEval()) ? ply : -1;
}

// From the current ply: continuation varNo, then the main continuations
// after it, with their annotations and, for main continuations, the
// alternatives beside them. False when a move cannot be coded.
bool PutMoves(BitWriter& out, CChessObj* game, const MoveWriting& how, int16_t varNo, bool mainLine) {
  const bool annotated = how.annotated;
  const int16_t start = game->curPly;
  if (annotated && varNo == 0 && start == game->firstPly) PutNoteOf(out, game);
  bool main = varNo == 0;
  for (Move e = game->GetVar(varNo); e; e = game->GetVar(0), main = true) {
    if (annotated) out.Put(1, 0);
    game->PrepEngine();
    if (!PutShortMove(out, e)) {
      printd("Game %d: move error on output\n", int(gCurGameNo));
      return false;
    }
    if (annotated) {
      const int16_t ply = game->curPly;
      game->MakeMove(e);
      EvalCode eval = game->GetEval();
      // The result at the main line's end is the header's.
      if (mainLine && game->curPly == how.headerResultPly) eval &= EvalCode(~kEvalSymbolMask);
      if (eval) {
        PutItem(out, kEvalItem);
        out.Put(8, eval);
      }
      PutNoteOf(out, game);
      game->GotoPly(ply);
      for (int16_t k = 1; main && game->GetVar(k); ++k) {
        PutItem(out, kVariationStart);
        if (!PutMoves(out, game, how, k, false)) return false;
        PutItem(out, kVariationEnd);
      }
    }
    game->MakeMove(e);
  }
  game->GotoPly(start);
  return true;
}

bool PutRecord(BitWriter& out, CChessObj* game) {
  out.Reset();
  out.Put(24, 0);  // length, pad count and version, filled in at the end
  PutHeader(out, game);
  out.PadToByte();
  const bool annotated = game->info.flags & (kInfoHasEvals | kInfoHasVariations | kInfoHasComments);
  const MoveWriting how{annotated, HeaderResultPly(game)};
  game->GotoPly(game->firstPly);
  if (!PutMoves(out, game, how, 0, true)) return false;
  const int pad = out.PadToByte();
  if (out.Size() > size_t(kVyxMaxRecord)) {
    printd("Game %d: record too long (%d bytes)\n", int(gCurGameNo), int(out.Size()));
    return false;
  }
  out.PutAt(0, 16, uint32_t(out.Size()));
  out.PutAt(16, 3, uint32_t(pad));
  out.PutAt(19, 5, kVersion);
  return true;
}

}  // namespace

Handle FormatVyxGame(CChessObj* game) {
  return WriteKeepingPath(game, [game]() -> Handle {
    BitWriter& out = Out();
    if (!PutRecord(out, game)) return nullptr;
    Handle record = NewHandleOrFail(Size(out.Size()));
    std::memcpy(*record, out.Data(), out.Size());
    return record;
  });
}
