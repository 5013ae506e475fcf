// What every record writer does around its encoding: the game's statistics
// brought up to date first, and its path put back however the writing ends.
#pragma once

#include "chess/CChessObj.h"
#include "foundation/Failure.h"

template <typename Write>
auto WriteKeepingPath(CChessObj* game, Write write) -> decltype(write()) {
  game->UpdateStats(false);
  Handle state = game->GetGameState();
  decltype(write()) result{};
  TRY { result = write(); }
  CATCH(code) {
    game->SetGameState(state);
    RERAISE;
  }
  ENDTRY
  game->SetGameState(state);
  return result;
}
