#include "database/formats/ShortMoveCode.h"

#include "chess/MoveGen.h"
#include "chess/Position.h"

namespace {

// Men in the mover's list, and the place of the man on `square` (-1 none).
int CountMen(int square, int* place) {
  int n = 0;
  *place = -1;
  const int16_t head = ListHead(turn);
  for (int16_t s = next[head]; s != head && s >= 0; s = next[s], ++n) {
    if (s == square) *place = n;
  }
  return n;
}

// Square of the man at `place` in the mover's list, -1 past its end.
int ManAt(int place) {
  const int16_t head = ListHead(turn);
  int16_t s = next[head];
  for (; place > 0 && s != head && s >= 0; --place) s = next[s];
  return s != head && s >= 0 ? s : -1;
}

}  // namespace

int BitsFor(int n) {
  int b = 0;
  while ((1 << b) < n) ++b;
  return b;
}

bool PutShortMove(BitWriter& out, Move move) {
  int i;
  const int n = CountMen(MoveFrom(move), &i);
  if (i < 0) return false;
  Move moves[kMaxManMoves + 1];
  const int m = genMovesFromSq(int16_t(MoveFrom(move)), moves);
  int j = 0;
  while (j < m && moves[j] != move) ++j;
  if (j == m) return false;
  const int pb = BitsFor(n), mb = BitsFor(m);
  if (n + i < (1 << pb) && mb >= 1) {
    const int half = 1 << (mb - 1);
    out.Put(pb, uint32_t(j < half ? i : n + i));
    out.Put(mb - 1, uint32_t(j < half ? j : j - half));
  } else {
    out.Put(pb, uint32_t(i));
    out.Put(mb, uint32_t(j));
  }
  return true;
}

Move GetShortMove(BitReader& in) {
  int unused;
  const int n = CountMen(-1, &unused);
  const int pb = BitsFor(n);
  int place = int(in.Get(pb));
  const bool top = place >= n;
  if (top) place -= n;
  const bool shortForm = top || place + n < (1 << pb);
  const int square = ManAt(place);
  if (square < 0) return 0;
  Move moves[kMaxManMoves + 1];
  const int m = genMovesFromSq(int16_t(square), moves);
  const int mb = BitsFor(m);
  int j = 0;
  if (mb > 0 && shortForm) j = int(in.Get(mb - 1)) + (top ? 1 << (mb - 1) : 0);
  else if (mb > 0) j = int(in.Get(mb));
  return j < m ? moves[j] : 0;
}
