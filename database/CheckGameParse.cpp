/*
 * Writes a game as text, parses that text into a second game object and compares the two main
 * lines move by move. The first object is either the caller's game, whose state is saved and
 * restored around the walk, or a temporary one parsed from the stored data.
 */
#include "database/CheckGameParse.h"

#include "chess/CChessObj.h"
#include "database/CDatabase.h"
#include "foundation/Failure.h"
#include "foundation/Logging.h"
#include "toolbox/memory/MacMemory.h"

namespace {

constexpr int32_t kCheckFlags = 0x300;

bool IsResult(EvalCode eval) { return EvalResult(eval) != 0; }

// Walks both main lines from the start; false at the first difference.
bool SameMainLine(CChessObj* first, CChessObj* second, int32_t gameNo) {
  first->GotoPly(0);
  second->GotoPly(0);
  while (first->curPly < first->lineEnd) {
    const Move move = first->GetVar(0);
    const bool result = IsResult(first->GetEval());
    if (move != second->GetVar(0) || result != IsResult(second->GetEval())) {
      const int16_t ply = first->curPly;
      // A difference at ply 5 is logged as move 3, with the extra character because the ply is
      // odd.
      printd("game %ld - mismatch at movNo %ld%s\n", long(gameNo), long(ply / 2 + 1), (ply & 1) ? "\xC9" : "");
      return false;
    }
    // A result or an empty move ends the comparison.
    if (result || !move) return true;
    first->MakeMove(move);
    second->MakeMove(move);
  }
  return true;
}

}  // namespace

Boolean CheckGameParse(CChessObj* game, CDatabase* database, int32_t gameNo, Handle data) {
  Handle saved = nullptr;
  CChessObj* checked = game;
  // Null until created, so the failure path releases only what exists.
  CChessObj* reread = nullptr;
  Handle text = nullptr;
  bool same = false;
  TRY {
    if (game) {
      // The comparison moves the game to other plies, so its state is restored on both exits.
      saved = game->GetGameState();
    } else {
      checked = new CChessObj;
      database->ParseGame(data, checked, 2);
    }
    text = checked->FormatGame(kCheckFlags);
    FailNIL(text);
    reread = new CChessObj;
    reread->SetMoveStyle(reread->stylePreset, -1);
    reread->ParseGame(text, 2);
    same = SameMainLine(checked, reread, gameNo);
  }
  CATCH(code) {
    if (game) game->SetGameState(saved);
    else if (checked) checked->Dispose();
    if (reread) reread->Dispose();
    if (text) DisposeHandle(text);
    RERAISE;
  }
  ENDTRY
  if (game) game->SetGameState(saved);
  else checked->Dispose();
  reread->Dispose();
  DisposeHandle(text);
  return same;
}
