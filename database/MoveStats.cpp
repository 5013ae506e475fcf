// Move statistics of a searched position.
#include "database/MoveStats.h"

#include <algorithm>
#include <cstdio>

#include "database/CDatabase.h"
#include "database/CVerifyChessObj.h"

namespace {
// Result column: White wins, draws, Black wins, other.
int ResultColumn(int16_t result) {
  switch (EvalResult(EvalCode(result))) {
    case kEvalWhiteWins: return 0;
    case kEvalDraw: return 1;
    case kEvalBlackWins: return 2;
    default: return 3;
  }
}

int32_t Total(const MoveStatsRow& row) { return row.counts[0] + row.counts[1] + row.counts[2] + row.counts[3]; }

// The row of `move`, appended when missing and there is room; null when full.
MoveStatsRow* RowOf(MoveStatsRow* rows, int16_t& count, Move move, CChessObj* game, bool* appended) {
  *appended = false;
  for (int i = 0; i < count; ++i)
    if (rows[i].move == move) return &rows[i];
  if (count >= kMoveStatsRows) return nullptr;
  MoveStatsRow& row = rows[count++];
  row = MoveStatsRow{};
  row.move = move;
  std::snprintf(row.text, sizeof row.text, "%s", move ? game->PutChMove(move) : "-");
  *appended = true;
  return &row;
}

void SortRows(MoveStatsRow* rows, int16_t count) {
  std::sort(rows, rows + count, [](const MoveStatsRow& a, const MoveStatsRow& b) {
    return a.ply != b.ply ? a.ply > b.ply : Total(a) > Total(b);
  });
}
}  // namespace

void CVerifyChessObj::AddMoveStats(MoveStatsSet* set) {
  const int16_t p = matchingPly;
  const int column = ResultColumn(info.result);
  if (set->minPly == 0 || set->minPly > p) set->minPly = p;
  bool appended = false;
  GotoPly(int16_t(p - 1));
  const Move before = p > firstPly ? NextMove() : kNoMove;
  if (MoveStatsRow* row = RowOf(set->before, set->beforeCount, before, this, &appended)) ++row->counts[column];
  GotoPly(p);
  const Move after = NextMove();
  if (MoveStatsRow* row = RowOf(set->after, set->afterCount, after, this, &appended)) {
    ++row->counts[column];
    if (appended) {
      row->ply = p;
      set->whiteToMove = p % 2 == 0;
    }
  }
}

void CDatabase::SortMoveStats() {
  if (!moveStats) return;
  SortRows(moveStats->before, moveStats->beforeCount);
  SortRows(moveStats->after, moveStats->afterCount);
}
