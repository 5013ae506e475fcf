// Game object: editing the move tree, eval codes and comments, merging.
//
// Comment store (`notes`): a short 0 first, so that offset 0 means "no
// comment"; then entries of a short length and the text bytes, padded to an
// even length. Setting a comment always appends; the old entry stays as dead
// space.
#include <algorithm>
#include <cstring>
#include <vector>

#include "chess/CChessObj.h"
#include "chess/GameState.h"
#include "chess/HeaderFormat.h"
#include "chess/OutFormat.h"
#include "foundation/Failure.h"
#include "foundation/MemoryUtils.h"
#include "toolbox/memory/MacMemory.h"

namespace {
constexpr int32_t kMaxNote = 0x7FFF;  // a comment's length is a short
}  // namespace

void CChessObj::AddVar(Move move) {
  int32_t parent = NodeAt(curPly);
  int16_t index;
  int32_t child = FindChild(parent, move, &index);
  if (!child) {
    if (curPly >= cMaxPly) Failure(paramErr);  // the undo stack could not replay it
    EnsureLine(curPly + 1);
    if (numNodes == nodeCapacity) {
      ResizeHandleOrFail(tree, (nodeCapacity + cGrowBy) * int32_t(sizeof(MoveNode)));
      nodeCapacity += cGrowBy;
    }
    child = numNodes++;
    Nodes()[child] = MoveNode{move, 0, 0, 0, 0, {}};
    int32_t last = index ? NthChild(parent, int16_t(index - 1)) : 0;
    (last ? Nodes()[last].sibling : Nodes()[parent].child) = child;
    changed = 1;
  }
  RebuildLine(curPly, child);
  if (index != 0 && (leavePly < 0 || curPly < leavePly))
    leavePly = curPly;
  else if (index == 0 && leavePly >= curPly)
    FindLeavePly();
  LineChangedAt(curPly);
}

void CChessObj::DeleteVar(int16_t n) {
  int32_t parent = NodeAt(curPly), before;
  int32_t victim = NthChild(parent, n, &before);
  if (!victim) return;
  MoveNode* nodes = Nodes();
  (before ? nodes[before].sibling : nodes[parent].child) = nodes[victim].sibling;
  nodes[victim].sibling = 0;
  changed = 1;
  if (int32_t main = nodes[parent].child) {
    AddVar(nodes[main].move);
  } else {
    lineEnd = curPly;
    if (leavePly >= curPly) FindLeavePly();
    LineChangedAt(curPly);
  }
}

// Moves the continuation at index `from` to index `to` among the children
// of `parent`.
void CChessObj::MoveChild(int32_t parent, int16_t from, int16_t to) {
  MoveNode* nodes = Nodes();
  int32_t before;
  int32_t moved = NthChild(parent, from, &before);
  (before ? nodes[before].sibling : nodes[parent].child) = nodes[moved].sibling;
  NthChild(parent, to, &before);
  int32_t& link = before ? nodes[before].sibling : nodes[parent].child;
  nodes[moved].sibling = link;
  link = moved;
  changed = 1;
  statsValid = 0;
}

void CChessObj::SetVarNo(int16_t n, int16_t m) {
  int32_t parent = NodeAt(curPly);
  if (n == m || !NthChild(parent, n) || !NthChild(parent, m)) return;
  MoveChild(parent, n, m);
  FindLeavePly();
}

// Makes the current line the main line. The line then leaves the main line
// nowhere, so leavePly becomes -1.
void CChessObj::SetMainLine() {
  for (int16_t p = int16_t(lineEnd - 1); p >= firstPly; --p) {
    int16_t index;
    FindChild(NodeAt(p), LineMoves()[p], &index);
    if (index) MoveChild(NodeAt(p), index, 0);
  }
  leavePly = -1;
  UpdateStats(1);
}

// Keeps the main line only, each move with nothing but a result, and ends
// the game at the first move that carries one. The root's comment stays.
void CChessObj::StripAnnotations() {
  int16_t saved = curPly;
  GotoPly(firstPly);
  for (;;) {
    int32_t parent = NodeAt(curPly);
    while (NthChild(parent, 1)) DeleteVar(1);
    if (!Nodes()[parent].child) break;
    RedoMove();
    MoveNode& node = Nodes()[NodeAt(curPly)];
    EvalCode kept = EvalCode(EvalResult(node.eval));
    if (node.eval != kept || node.note) changed = 1;
    node.eval = kept;
    node.note = 0;
    if (kept && node.child) {
      node.child = 0;
      lineEnd = curPly;
      changed = 1;
      break;
    }
  }
  statsValid = 0;
  info.annotator[0] = 0;
  info.flags &= ~(kInfoHasEvals | kInfoHasVariations | kInfoHasComments);
  GotoPly(saved);
}

// Adds other's main line to this tree: along equal positions (transpositions
// at the same ply are found below ply 40), then the rest as a variation,
// whose last move gets other's result and its header as the comment.
void CChessObj::MergeGame(CChessObj* other) {
  if (Nodes()[0].child == 0) {
    Copy(other);
    GotoPly(firstPly);
    return;
  }
  if (standardStart != other->standardStart ||
      (!standardStart && std::memcmp(&startBoard, &other->startBoard, sizeof(Board)) != 0))
    return;

  // Other's main line: its moves and the hash of each of its positions.
  Handle otherPath = other->GetGameState();
  other->SetGameState(nullptr);
  std::vector<Move> moves(size_t(other->lineEnd + 1), kNoMove);
  std::vector<uint64_t> hashes(size_t(other->lineEnd + 1));
  for (int16_t p = other->firstPly; p <= other->lineEnd; ++p) {
    other->GotoPly(p);
    hashes[size_t(p)] = other->GetHash();
    if (p < other->lineEnd) moves[size_t(p)] = other->NextMove();
  }
  int16_t otherEnd = other->lineEnd;
  other->SetGameState(otherPath);

  Handle path = GetGameState();
  SetGameState(nullptr);
  int16_t start = firstPly;
  for (;;) {
    int16_t lastEqual = start;
    for (int16_t p = start; p <= otherEnd; ++p) {
      GotoPly(p);
      if (GetHash() == hashes[size_t(p)])
        lastEqual = p;
      else if (p >= 40)
        break;
      if (p >= lineEnd) break;
    }
    if (lastEqual == otherEnd) break;  // all of other's moves are here already
    GotoPly(lastEqual);
    Move next = moves[size_t(lastEqual)];
    if (!NewVar(next)) {
      AddVar(next);
      start = int16_t(lastEqual + 1);
      continue;
    }
    for (int16_t p = lastEqual; p < otherEnd; ++p) MakeMove(moves[size_t(p)]);
    if (int16_t result = EvalResult(EvalCode(other->info.result))) SetEval(EvalCode(result));
    // The other game's header, as a one-line title, is the comment here.
    thread_local char title[kTitleTextMax];
    FormatTitle(&other->info, title, sizeof title, other->twoByteTitles, kFmtOneLineHeader);
    ProcessNote(title, int32_t(std::strlen(title)), nullptr);
    break;
  }
  SetGameState(path);
}

// ---- Eval codes and comments -------------------------------------------------

EvalCode CChessObj::GetEval() { return curPly == firstPly ? 0 : Nodes()[NodeAt(curPly)].eval; }

void CChessObj::SetEval(EvalCode eval) {
  if (curPly == firstPly) return;
  MoveNode& node = Nodes()[NodeAt(curPly)];
  if (node.eval == eval) return;
  node.eval = eval;
  changed = 1;
  statsValid = 0;
}

Handle CChessObj::GetNote() {
  int32_t offset = Nodes()[NodeAt(curPly)].note;
  if (!offset || !notes) return nullptr;
  int16_t length;
  std::memcpy(&length, *notes + offset, sizeof length);
  Handle h = NewHandleOrFail(length);
  std::memcpy(*h, *notes + offset + 2, size_t(length));
  return h;
}

void CChessObj::SetNote(Handle text, const char* chars, int32_t length) {
  int8_t state = 0;
  if (text) {
    state = HGetState(text);
    HLock(text);
    chars = *text;
    length = GetHandleSize(text);
  }
  int32_t node = NodeAt(curPly);
  TRY {
    if (length <= 0) {
      if (Nodes()[node].note) {
        Nodes()[node].note = 0;
        changed = 1;
        statsValid = 0;
      }
    } else {
      length = std::min(length, kMaxNote);
      if (!notes) {
        notes = NewHandleOrFail(2);
        std::memset(*notes, 0, 2);
      }
      int32_t offset = GetHandleSize(notes);
      ResizeHandleOrFail(notes, offset + 2 + ((length + 1) & ~1));
      int16_t stored = int16_t(length);
      std::memcpy(*notes + offset, &stored, sizeof stored);
      std::memcpy(*notes + offset + 2, chars, size_t(length));
      if (length & 1) (*notes)[offset + 2 + length] = 0;
      Nodes()[node].note = offset;
      changed = 1;
      statsValid = 0;
    }
  }
  CATCH(code) {
    if (text) HSetState(text, state);
    RERAISE;
  }
  ENDTRY
  if (text) HSetState(text, state);
}
