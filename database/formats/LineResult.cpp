/*
 * Looks along the main line for a move that already has a result and, finding none, marks a single
 * move with the header's.
 */
#include "database/formats/LineResult.h"

#include "chess/CChessObj.h"
#include "chess/GameInfo.h"

void RestoreLineResult(CChessObj* game, int16_t result, int16_t plies) {
  game->SetGameState(nullptr);
  if (result == 0 || game->lineEnd == game->firstPly) return;
  for (int16_t ply = int16_t(game->firstPly + 1); ply <= game->lineEnd; ++ply) {
    game->GotoPly(ply);
    if (EvalResult(game->GetEval())) {
      game->GotoPly(game->firstPly);
      return;
    }
  }
  // With firstPly 0 and lineEnd 40, plies 30 marks ply 30, while 0 or 50 marks ply 40.
  const int at = game->firstPly + plies;
  game->GotoPly(int16_t(plies > 0 && at <= game->lineEnd ? at : game->lineEnd));
  const EvalCode eval = game->GetEval();
  if ((eval & kEvalSymbolMask) == 0) game->SetEval(EvalCode(eval | result));
  game->GotoPly(game->firstPly);
}
