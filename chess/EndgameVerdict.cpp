// The best move and the verdict text from the endgame tables.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "chess/EndgameTables.h"
#include "chess/MoveGen.h"
#include "chess/MoveOutput.h"
#include "chess/Position.h"
#include "foundation/Logging.h"

namespace {

// Side name for the verdict: the side to move after the printed move.
const char* SideAfterMove() { return turn == kWhite ? "Black" : "White"; }

// The value is seen from the side to move after m, so a loss here is a win for the side that
// played m.
int16_t ValueAfter(Move m) {
  mkmove(m);
  const int16_t v = evalendgame();
  unmove();
  return v;
}

bool IsLoss(int16_t v) { return v != 0 && v != kNotInTables; }

// Reads turn and the board as they stand before the move, so it must be called before mkmove plays
// m.
bool IsUnderPromotion(Move m) {
  return IsSpecial(m) && IsPawn(board[MoveFrom(m)]) && RankOf(MoveFrom(m)) == SeventhRank(turn) &&
         MovePromo(m) != kPromoQueen;
}

// endgameMsg holds at most 63 characters.
void SetMessage(const char* text) {
  const size_t n = std::min(std::strlen(text), sizeof endgameMsg - 1);
  std::memcpy(endgameMsg, text, n);
  endgameMsg[n] = 0;
}

void SetVerdict(Move move, const char* format, int value) {
  bool longDistance = false;
  const int moves = LossMoves(value, &longDistance);
  // Mate on the board has value 10 and counts zero moves; endgameMsg then stays empty, as endgame
  // left it.
  if (moves > 0) {
    char text[128];
    std::snprintf(text, sizeof text, format, putmove(move), SideAfterMove(), moves, longDistance ? "+" : "");
    SetMessage(text);
  }
}

// Loser to move: the move with the longest defence.
Move LongestDefence(const MoveList& moves) {
  MoveList best;
  int bestValue = -1;
  for (Move m : moves) {
    mkmove(m);
    MoveList replies;
    replies.count = movelist(replies.move);
    int fastest = -1;
    // Looks for the winner's quickest reply, the smallest loss value. Under-promotions are tried
    // only until some reply has a loss value, and the loop ends once m is already worse than the
    // best move.
    for (Move r : replies) {
      if (fastest >= 0 && IsUnderPromotion(r)) continue;
      const int16_t v = ValueAfter(r);
      if (!IsLoss(v)) continue;
      if (fastest < 0 || v < fastest) fastest = v;
      if (fastest < bestValue) break;
    }
    unmove();
    if (fastest < 0) continue;
    // A pawn table's value is 200 higher for the same entry. With bestValue 23, a 223 is therefore
    // a tie and joins the list, while a 224 starts a new one.
    if (best.count == 0 || (fastest > bestValue && fastest != bestValue + 200)) {
      bestValue = fastest;
      best.count = 0;
    }
    if (fastest == bestValue || fastest == bestValue + 200) best.move[best.count++] = m;
  }
  if (best.count == 0) {
    log_printf("  DOESN'T COMPUTE\n");
    log_printf("  Position not in database\n");
    return kNoMove;
  }
  SetVerdict(best.move[0], "%s (%s to move & win in %d%s)", bestValue);
  for (int i = 0; i < best.count; ++i) printd("%s%s", i ? " " : "", putmove(best.move[i]));
  printd("\n");
  return best.move[0];
}

// Winner to move: the moves that leave the opponent the shortest loss.
Move FastestWin(const MoveList& moves) {
  MoveList best;
  int bestValue = -1;
  for (Move m : moves) {
    if (bestValue >= 0 && IsUnderPromotion(m)) continue;
    const int16_t v = ValueAfter(m);
    if (!IsLoss(v)) continue;
    // With the values 14, 12, 12 the list restarts at the first 12 and ends with two moves, of
    // which the first is returned.
    if (bestValue < 0 || v < bestValue) {
      bestValue = v;
      best.count = 0;
    }
    if (v == bestValue) best.move[best.count++] = m;
  }
  if (best.count == 0) return kNoMove;
  SetVerdict(best.move[0], "%s (%s to move & lose in %d%s)", bestValue);
  log_printf("  %s\n  Best: ", endgameMsg);
  for (int i = 0; i < best.count; ++i) log_printf("%s%s", i ? " " : "", putmove(best.move[i]));
  log_printf("\n");
  return best.move[0];
}

// The first move after which no reply leaves the side to move lost.
Move DrawingMove(const MoveList& moves) {
  const int side = turn;
  for (Move m : moves) {
    mkmove(m);
    MoveList replies;
    replies.count = movelist(replies.move);
    bool lost = false, unsure = false;
    for (Move r : replies) {
      const int16_t v = ValueAfter(r);
      // After the reply the original side is to move again. An uncovered position makes the draw
      // unsure if matvl[side] is nonzero; if it is zero, the position counts as lost.
      if (v == kNotInTables && matvl[side] != 0) unsure = true;
      else if (v != 0) lost = true;
      if (lost) break;
    }
    unmove();
    if (lost) continue;
    char text[128];
    std::snprintf(text, sizeof text, "%s (%s to move - drawn%s)", putmove(m), SideAfterMove(), unsure ? "?" : "");
    SetMessage(text);
    log_printf("  %s\n", endgameMsg);
    return m;
  }
  log_printf("  Position not in database\n");
  return kNoMove;
}

}  // namespace

int LossMoves(int value, bool* longDistance) {
  // Value 23 gives 13 moves, 60 gives 10 with the long-distance mark, and 212 from a pawn table
  // gives d = 13 and so 3 moves.
  const int d = value <= 200 ? value : value - 199;
  *longDistance = d > 50;
  return d <= 50 ? d - 10 : d - 50;
}

Move endgame() {
  endgameMsg[0] = 0;
  const int16_t value = evalendgame();
  printd("---------------\n");
  printd("eval is %d\n", value);
  if (value == kNotInTables) {
    log_printf("  Position not in database\n");
    return kNoMove;
  }
  MoveList moves;
  moves.count = movelist(moves.move);
  if (IsLoss(value)) return LongestDefence(moves);
  // An entry tells only whether the side to move is lost, so a win shows up as the opponent's loss
  // one move later. DrawingMove does not look for wins and must come second.
  const Move win = FastestWin(moves);
  return win ? win : DrawingMove(moves);
}
