// Opening classification of a game's main line.
#include <algorithm>

#include "chess/CChessObj.h"
#include "chess/COpeningBook.h"
#include "chess/ChessPrefs.h"
#include "chess/GameStatus.h"
#include "toolbox/memory/MacMemory.h"

namespace {
constexpr int16_t kSignaturePly = 40, kLongSignaturePly = 76;
}

// Walks the main line and looks its positions up in the opening book while
// the ply lies within the classification window past the last hit; the last
// hit with a code gives the game's code and variation. A code other than
// the header's sets kInfoEcoDiffers, and with it kInfoEcoPassed when a hit
// on the way had the header's code. Only games from the standard position
// with moves are classified. A set-up game loses its classification but
// keeps the code its own header gave.
void CChessObj::ClassifyOpening() {
  MoveNode* nodes = Nodes();
  if (!standardStart || !nodes[0].child) {
    info.eco = info.openingVar = 0;
    return;
  }
  Handle path = GetGameState();
  lastBookPly = 0;
  SetGameState(nullptr);
  int16_t eco = 1, variation = 0;
  bool passedHeaderEco = false;
  const int16_t window = PrefsShort(kPrefBookWindow);
  bool resultKnown = false;
  while (curPly < lineEnd) {
    RedoMove();
    const int16_t ply = curPly;
    if (!resultKnown && EvalResult(GetEval())) {
      info.result = EvalResult(GetEval());
      resultKnown = true;
    }
    int16_t bookEco, bookVariation;
    if (ply < lastBookPly + window && gOpeningBook &&
        gOpeningBook->Lookup(BookHash(this), &bookEco, &bookVariation)) {
      if (bookEco >= 1) {
        eco = bookEco;
        variation = bookVariation;
        passedHeaderEco = passedHeaderEco || bookEco == info.headerEco;
      }
      lastBookPly = ply;
    }
    if (ply == kSignaturePly) info.hash40 = uint32_t(GetHash());
    if (ply == kLongSignaturePly) info.hash76 = uint32_t(GetHash());
  }
  // Only the line's last position can lack a legal move.
  if (!resultKnown && (GetStatus() & kStatusNoMoves)) {
    int16_t result = (GetStatus() & kStatusMated) ? (curPly & 1 ? kEvalWhiteWins : kEvalBlackWins) : kEvalDraw;
    MoveNode& last = Nodes()[NodeAt(curPly)];
    last.eval = EvalCode((last.eval & ~kEvalSymbolMask) | result);
    info.result = result;
  }
  if (lineEnd < kSignaturePly) info.hash40 = uint32_t(GetHash());
  if (lineEnd < kLongSignaturePly) info.hash76 = uint32_t(GetHash());
  info.eco = eco;
  info.openingVar = variation;
  info.flags &= ~(kInfoEcoDiffers | kInfoEcoPassed);
  if (info.headerEco > 0 && info.headerEco != eco)
    info.flags |= passedHeaderEco ? kInfoEcoDiffers | kInfoEcoPassed : kInfoEcoDiffers;
  SetGameState(path);
}
