/*
 * Turns a move into two small numbers and back, by walking the mover's linked piece list and
 * generating the moves of one man. The arithmetic between these steps needs no board. Coding and
 * reading both need the board as it stands before the move, or the places no longer match.
 */
#include "database/formats/ShortMoveCode.h"

#include "chess/MoveGen.h"
#include "chess/Position.h"

namespace {

// Men in the mover's list, and the place of the man on `square` (-1 none).
int CountMen(int square, int* place) {
  int n = 0;
  *place = -1;
  const int16_t head = ListHead(turn);
  // The list closes on its head, which is no man and is not counted; a negative link ends the walk
  // too.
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

ShortCode ShortCodeOf(int n, int i, int m, int j) {
  const int pb = BitsFor(n), mb = BitsFor(m);
  // With n = 5, i = 2, m = 6 and j = 4, 5 + 2 is below 8 and half is 4: the piece field is 7 and
  // the move field 0 in two bits. Man 3 gives 8, so the plain form stores 3 and 4 in three bits
  // each.
  if (n + i < (1 << pb) && mb >= 1) {
    const int half = 1 << (mb - 1);
    return {pb, uint32_t(j < half ? i : n + i), mb - 1, uint32_t(j < half ? j : j - half)};
  }
  return {pb, uint32_t(i), mb, uint32_t(j)};
}

ShortPiece ShortPieceOf(int n, uint32_t value) {
  int place = int(value);
  const bool top = place >= n;
  if (top) place -= n;
  return {place, top || place + n < (1 << BitsFor(n)), top};
}

int ShortMoveBits(const ShortPiece& piece, int m) {
  const int mb = BitsFor(m);
  return mb > 0 && piece.shortForm ? mb - 1 : mb;
}

int ShortMovePlace(const ShortPiece& piece, int m, uint32_t value) {
  const int mb = BitsFor(m);
  return int(value) + (mb > 0 && piece.top ? 1 << (mb - 1) : 0);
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
  const ShortCode code = ShortCodeOf(n, i, m, j);
  out.Put(code.pieceBits, code.piece);
  out.Put(code.moveBits, code.move);
  return true;
}

Move GetShortMove(BitReader& in) {
  int unused;
  // No man stands on square -1, so this walk only counts.
  const int n = CountMen(-1, &unused);
  const ShortPiece piece = ShortPieceOf(n, in.Get(BitsFor(n)));
  const int square = ManAt(piece.place);
  if (square < 0) return 0;
  Move moves[kMaxManMoves + 1];
  const int m = genMovesFromSq(int16_t(square), moves);
  // The field's width depends on m, so the moves are generated before it is read.
  const int j = ShortMovePlace(piece, m, in.Get(ShortMoveBits(piece, m)));
  return j < m ? moves[j] : 0;
}
