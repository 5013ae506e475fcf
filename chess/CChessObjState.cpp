// Game object: paths (GameState) and the header summary.
#include <algorithm>

#include "chess/CChessObj.h"
#include "chess/GameState.h"
#include "foundation/MemoryUtils.h"

// The current ply and one pair for every ply of the line where it leaves the
// main continuation. A line that leaves it more often than the record holds
// is cut: when a deviation that does not fit lies below the current ply, the
// path names the position just before it, the deepest one of this line that
// the record can still reach.
Handle CChessObj::GetGameState() {
  GameState state{};
  state.ply = curPly;
  for (int16_t p = firstPly; p < lineEnd; ++p) {
    if (Nodes()[NodeAt(p)].child == LineNodes()[p]) continue;
    if (state.numPairs == kGameStatePairs) {
      state.ply = std::min(state.ply, p);
      break;
    }
    state.pairs[state.numPairs++] = GameStatePair{p, LineMoves()[p]};
  }
  return NewGameStateHandle(state);
}

void CChessObj::SetGameState(Handle handle) {
  GameState state;
  ReadGameState(handle, &state);
  __ForgetHandle(&handle);
  GotoPly(firstPly);
  int16_t oldEnd = lineEnd, changedAt = -1, p = firstPly;
  int i = 0;
  for (;; ++p) {
    int32_t parent = NodeAt(p);
    int32_t child = Nodes()[parent].child;
    if (!child) break;
    while (i < state.numPairs && state.pairs[i].ply < p) ++i;
    if (i < state.numPairs && state.pairs[i].ply == p) {
      if (int32_t chosen = FindChild(parent, state.pairs[i].move)) child = chosen;
      ++i;
    }
    EnsureLine(p + 1);
    if (changedAt < 0 && (p >= oldEnd || LineNodes()[p] != child)) changedAt = p;
    LineMoves()[p] = Nodes()[child].move;
    LineNodes()[p] = child;
  }
  lineEnd = p;
  if (changedAt >= 0) lowPly = std::min(lowPly, changedAt);
  FindLeavePly();
  GotoPly(state.ply);
}

Boolean CChessObj::IsAtState(Handle handle) {
  GameState state;
  ReadGameState(handle, &state);
  if (state.ply != curPly) return 0;
  int i = 0;
  for (int16_t p = firstPly; p < curPly; ++p) {
    if (Nodes()[NodeAt(p)].child == LineNodes()[p]) continue;
    if (i >= state.numPairs || state.pairs[i].ply != p || state.pairs[i].move != LineMoves()[p])
      return 0;
    ++i;
  }
  return i == state.numPairs || state.pairs[i].ply >= curPly;
}

Boolean CChessObj::NextAtState(Move move, Handle handle) {
  GameState state;
  ReadGameState(handle, &state);
  if (state.ply != curPly + 1) return 0;
  MakeMove(move);
  Boolean reached = IsAtState(handle);
  UndoMove();
  return reached;
}

// The header summary of the main line: result and its ply, and the flags for
// evaluations, variations and comments (only ever added here).
void CChessObj::UpdateStats(Boolean classify) {
  if (statsValid) return;
  const MoveNode* nodes = Nodes();
  if (standardStart)
    info.flags &= ~kInfoSetUp;
  else
    info.flags |= kInfoSetUp;
  info.result = info.resultPly = 0;
  if (nodes[0].note) info.flags |= kInfoHasComments;
  int16_t plies = 0;
  bool found = false;
  for (int32_t c = nodes[0].child; c; c = nodes[c].child) {
    const MoveNode& n = nodes[c];
    ++plies;
    int16_t symbol = int16_t(n.eval & kEvalSymbolMask);
    if ((n.eval & kEvalMarkMask) || symbol > kEvalDraw) info.flags |= kInfoHasEvals;
    if (!found && (EvalResult(n.eval) || (symbol && !n.child))) {
      found = true;
      info.result = symbol;
      info.resultPly = plies;
      if (n.child) info.flags |= kInfoHasVariations;
    }
    if (n.sibling) info.flags |= kInfoHasVariations;
    if (n.note) info.flags |= kInfoHasComments;
  }
  if (!found) info.resultPly = plies;
  info.nodeCount = int16_t(std::min<int32_t>(numNodes - 1, INT16_MAX));
  info.moveNumOffset = moveNumOffset;
  statsValid = 1;
  if (classify) ClassifyOpening();
}
