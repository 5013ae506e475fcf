// The shared board: set-up, hash, make and unmake.
#include "chess/Position.h"

#include "chess/MoveGen.h"
#include "foundation/Failure.h"

// ---- Geometry tables, computed at compile time ---------------------------

namespace {

// File change of one step in direction d: the step modulo 8, taken in -2..5.
constexpr int StepFile(int d) {
  int r = (Step[d] + 64) % 8;
  return r <= 2 ? r : r - 8;
}

constexpr bool StaysOnBoard(int s, int d) {
  int t = s + Step[d];
  return t >= 0 && t < 64 && FileOf(t) - FileOf(s) == StepFile(d);
}

constexpr BoardGeometry MakeGeometry() {
  BoardGeometry g{};
  for (int i = 0; i < 32; ++i) g.Bit[i] = uint32_t(1) << i;
  for (int s = 0; s < 64; ++s)
    for (int d = 0; d < 16; ++d)
      if (StaysOnBoard(s, d)) g.NotEdge[s] |= uint32_t(1) << d;
  for (int s = 0; s < 64; ++s) {
    for (int t = 0; t < 64; ++t) g.Dir[s][t] = kNoDir;
    for (int d = 0; d < 16; ++d) {
      int t = s;
      while (g.NotEdge[t] & (uint32_t(1) << d)) {
        t += Step[d];
        g.Dir[s][t] = uint8_t(d);
        if (d >= 8) break;  // a knight jumps once
      }
      g.EdgeSq[s][d] = uint8_t(t);
    }
  }
  return g;
}

}  // namespace

constexpr BoardGeometry geometry = MakeGeometry();

// ---- State -----------------------------------------------------------------

uint32_t hashval[kPieceCodes][64][2];

const Board stdBoard = {
    {kWRook, kWKnight, kWBishop, kWQueen, kWKing, kWBishop, kWKnight, kWRook,
     kWPawn, kWPawn, kWPawn, kWPawn, kWPawn, kWPawn, kWPawn, kWPawn,
     0, 0, 0, 0, 0, 0, 0, 0,
     0, 0, 0, 0, 0, 0, 0, 0,
     0, 0, 0, 0, 0, 0, 0, 0,
     0, 0, 0, 0, 0, 0, 0, 0,
     kBPawn, kBPawn, kBPawn, kBPawn, kBPawn, kBPawn, kBPawn, kBPawn,
     kBRook, kBKnight, kBBishop, kBQueen, kBKing, kBBishop, kBKnight, kBRook},
    kWhite, kCastleAll, kNoSquare};

thread_local constinit int16_t board[64];
thread_local constinit int16_t turn;
thread_local constinit int16_t cstat = kCastleAll;
thread_local constinit int16_t enpas = kNoSquare;
thread_local constinit int16_t revMoves;
thread_local constinit int16_t incheck;
thread_local constinit Boolean validbd;
thread_local constinit int16_t moveCount, startCount, maxCount;
thread_local constinit int16_t matvl[2];
thread_local constinit PosHash hash{};
thread_local constinit Boolean fischerRandom;
thread_local constinit int16_t frID = -1;
thread_local constinit int16_t iking = 4, ikr = 7, iqr = 0;
thread_local constinit Boolean atkdataok;
thread_local constinit uint16_t Atk[2][64];
thread_local constinit int16_t nextSlots[67] = {-2, -1}, prevSlots[67] = {-2, -1};
thread_local constinit UndoRecord savedMoves[kUndoPlies]{};
thread_local constinit CaptureRecord savebuf[kMaxCaptures]{};
// Set to savebuf by initchess, the first step of every set-up.
thread_local constinit CaptureRecord* save = nullptr;

namespace {

uint32_t seed;
// This thread's board has been set up once.
thread_local constinit bool boardMade = false;
constexpr int16_t kPark = 64;  // list slot of a castling rook between its squares

// The term that side, castling and en passant add to the hash's low word.
inline uint32_t StateTerm() { return uint32_t((enpas + 1) * 32 + cstat * 2 + turn); }

inline void HashMan(int c, int sq) {
  hash.low ^= hashval[c][sq][0];
  hash.high ^= hashval[c][sq][1];
}

// The list entry of `from` takes square `to` in place (either may be kPark).
inline void Relist(int from, int to) {
  const int16_t p = prev[from], n = next[from];
  next[p] = int16_t(to);
  prev[n] = int16_t(to);
  prev[to] = p;
  next[to] = n;
}

// Moves a man to an empty square; its list place does not change.
inline void MovePiece(int from, int to) {
  board[to] = board[from];
  board[from] = kEmpty;
  Relist(from, to);
}

inline void LinkAfter(int16_t at, int16_t sq) {
  const int16_t n = next[at];
  next[at] = sq;
  prev[sq] = at;
  next[sq] = n;
  prev[n] = sq;
}

// King and rook from their squares to their castled squares. The rook waits
// in the park slot, so any overlap of the four squares (Chess960) is fine.
void Castle(int kingFrom, int kingTo, int rookFrom, int rookTo) {
  const int16_t rook = board[rookFrom];
  board[rookFrom] = kEmpty;
  Relist(rookFrom, kPark);
  if (kingFrom != kingTo) MovePiece(kingFrom, kingTo);
  board[rookTo] = rook;
  Relist(kPark, rookTo);
}

void CaptureMan(int sq) {
  const int16_t c = board[sq];
  *save++ = {c, prev[sq], next[sq]};
  next[prev[sq]] = next[sq];
  prev[next[sq]] = prev[sq];
  board[sq] = kEmpty;
  HashMan(c, sq);
  matvl[Side[c]] -= Val[c];
}

void UncaptureMan(int sq) {
  const CaptureRecord r = *--save;
  board[sq] = r.piece;
  prev[sq] = r.prev;
  next[sq] = r.next;
  next[r.prev] = int16_t(sq);
  prev[r.next] = int16_t(sq);
  matvl[Side[r.piece]] += Val[r.piece];
}

// An en-passant square is kept only when a capture on it removes a real
// man and a double step to there would have set it: it lies on the capture
// rank, is empty, an enemy pawn stands in front of it, and a pawn of `side`
// beside that one.
int16_t SoundEnPassant(int16_t ep, int side) {
  if (ep < 0 || ep > 63 || board[ep] != kEmpty) return kNoSquare;
  const int victim = EnPassantVictim(side, ep);
  if (RankOf(ep) != (side == kWhite ? 5 : 2) || board[victim] != PawnOf(side ^ 1)) return kNoSquare;
  return TakerBeside(board, victim, side) ? ep : kNoSquare;
}

// Chess960 recognition of the set position (White to move). Sets iking,
// ikr, iqr, frID and fischerRandom, or leaves the standard values.
void RecogniseChess960() {
  int rooks = 0, knights = 0, bishops = 0, queens = 0, kings = 0;
  int id = 0, firstBishopColour = 0;
  for (int f = 0; f < 8; ++f) {
    const int c = board[f];
    if (c < kWRook || c > kWKing || board[f + 8] != kWPawn || board[f + 48] != kBPawn ||
        board[f + 56] != c + kBlackOffset)
      return;
    switch (c) {
      case kWRook:
        if (rooks == 2) return;
        (rooks++ == 0 ? iqr : ikr) = int16_t(f);
        break;
      case kWKing:
        if (kings == 1 || rooks != 1) return;
        ++kings;
        iking = int16_t(f);
        break;
      case kWBishop:
        if (bishops == 2 || (bishops == 1 && (f & 1) == firstBishopColour)) return;
        firstBishopColour = f & 1;
        ++bishops;
        id += (f & 1) ? f / 2 : 4 * (f / 2);
        break;
      case kWQueen:
        if (queens == 1) return;
        ++queens;
        id += 16 * (f - bishops);
        break;
      case kWKnight: {
        if (knights == 2) return;
        const int n = rooks + kings;
        id += knights++ == 0 ? 48 * n * (7 - n) : 96 * n;
        break;
      }
    }
  }
  fischerRandom = 1;
  frID = int16_t(id);
}

}  // namespace

// ---- Entry points ----------------------------------------------------------

uint32_t longrand() {
  const uint32_t x1 = seed * 1103515245u + 12345u;
  const uint32_t x2 = x1 * 1103515245u + 12345u;
  seed = x2;
  return (x1 & 0x7FFF0000u) + ((x2 >> 16) & 0x7FFFu);
}

namespace {
// The Zobrist words, made once for every thread.
void MakeHashTables() {
  static const bool made = [] {
    // Every low word first, then every high word: a stored-data contract.
    seed = 1;
    for (int w = 0; w < 2; ++w)
      for (int c = 0; c < kPieceCodes; ++c)
        for (int sq = 0; sq < 64; ++sq) hashval[c][sq][w] = longrand();
    return true;
  }();
  (void)made;
}
}  // namespace

void initchess() {
  MakeHashTables();
  boardMade = true;
  for (int16_t& sq : board) sq = kEmpty;
  turn = kWhite;
  cstat = kCastleAll;
  enpas = kNoSquare;
  matvl[0] = matvl[1] = 0;
  hash = {0, 0};
  revMoves = 0;
  for (int side = 0; side < 2; ++side) next[ListHead(side)] = prev[ListHead(side)] = ListHead(side);
  save = savebuf;
  atkdataok = 0;
}

void setposition(const Board* p) {
  const bool standard = p == nullptr || p == &stdBoard;
  if (!p) p = &stdBoard;
  initchess();

  // Men enter in square order: a king right after the head, a pawn at the
  // end, any other piece after the last non-pawn.
  bool sane = p->side == kWhite || p->side == kBlack;
  int16_t lastPiece[2] = {ListHead(kWhite), ListHead(kBlack)};
  for (int16_t sq = 0; sq < 64; ++sq) {
    const int16_t c = p->square[sq];
    if (c < 0 || c >= kPieceCodes) sane = false;
    if (c <= kEmpty || c >= kPieceCodes) continue;
    const int side = Side[c];
    board[sq] = c;
    if (c == KingOf(side)) {
      LinkAfter(ListHead(side), sq);
      if (lastPiece[side] == ListHead(side)) lastPiece[side] = sq;
    } else if (IsPawn(c)) {
      LinkAfter(prev[ListHead(side)], sq);
    } else {
      LinkAfter(lastPiece[side], sq);
      lastPiece[side] = sq;
    }
    matvl[side] += Val[c];
    HashMan(c, sq);
  }

  iking = 4, ikr = 7, iqr = 0, frID = -1, fischerRandom = 0;
  if (!standard && p->side == kWhite) {
    RecogniseChess960();
    if (!fischerRandom) iking = 4, ikr = 7, iqr = 0;
  }

  turn = p->side ? kBlack : kWhite;
  cstat = fischerRandom ? casrights() : int16_t(casrights() & p->castling);
  enpas = SoundEnPassant(p->enpas, turn);
  if (standard) {
    validbd = 1;
    incheck = 0;
  } else {
    validbd = sane && legalpos();
    incheck = checkpos();
  }
  revMoves = 0;
  moveCount = maxCount = startCount = turn;
  hash.low += StateTerm();
  atkdataok = 0;
}

void getposition(Board* p) {
  if (!boardMade) initchess();
  for (int sq = 0; sq < 64; ++sq) p->square[sq] = board[sq];
  p->side = turn;
  p->castling = cstat;
  p->enpas = enpas;
}

PosHash computehash() {
  PosHash h = {0, 0};
  for (int sq = 0; sq < 64; ++sq) {
    const int c = board[sq];
    if (c == kEmpty) continue;
    h.low ^= hashval[c][sq][0];
    h.high ^= hashval[c][sq][1];
  }
  h.low += StateTerm();
  return h;
}

int16_t casrights() {
  int16_t r = 0;
  for (int side = 0; side < 2; ++side) {
    const int back = BackRank(side);
    if (board[back + iking] != KingOf(side)) continue;
    if (board[back + ikr] == RookOf(side)) r |= side == kWhite ? kCastleWK : kCastleBK;
    if (board[back + iqr] == RookOf(side)) r |= side == kWhite ? kCastleWQ : kCastleBQ;
  }
  return r;
}

int16_t mkmove(Move m) {
  if (moveCount >= kUndoPlies) return 0;
  const int from = MoveFrom(m), to = MoveTo(m);
  const int16_t piece = board[from];
  const int side = turn;

  // A replayed move (same word in a record still valid) reuses its check
  // state; otherwise the record takes the state before the move.
  UndoRecord& u = savedMoves[moveCount++];
  if (moveCount <= maxCount && u.move == m) {
    incheck = u.checkAfter;
  } else {
    maxCount = moveCount;
    u.move = m;
    u.checkBefore = incheck;
    u.cstat = cstat;
    u.enpas = enpas;
    u.hash = hash;
    u.revMoves = revMoves;
    incheck = u.checkAfter = checkmove(m);
  }

  hash.low -= StateTerm();
  revMoves = (IsCapture(m) || IsPawn(piece)) ? 0 : revMoves + 1;

  bool castled = false;
  if (IsSpecial(m) && piece == KingOf(side)) {
    const int rookFrom = CastleRookFrom(side, to), rookTo = CastleRookTo(to);
    const int16_t rook = board[rookFrom];
    HashMan(rook, rookFrom);
    HashMan(piece, from);
    Castle(from, to, rookFrom, rookTo);
    HashMan(piece, to);
    HashMan(rook, rookTo);
    castled = true;
  } else {
    if (IsCapture(m)) CaptureMan(to == enpas && IsPawn(piece) ? EnPassantVictim(side, to) : to);
    HashMan(piece, from);
    MovePiece(from, to);
    if (IsSpecial(m) && RankOf(from) == SeventhRank(side)) {
      const int16_t promoted = PromotedPiece(MovePromo(m), side);
      board[to] = promoted;
      matvl[side] += Val[promoted] - Val[piece];
      HashMan(promoted, to);
    } else {
      HashMan(piece, to);
    }
  }
  if (IsSpecial(m)) revMoves = 0;

  // Castling rights: re-read from the placement when a king or rook leaves
  // its initial square or an enemy initial rook square is taken.
  if (cstat) {
    const int back = BackRank(side), enemyBack = BackRank(side ^ 1);
    if (from == back + iking || from == back + iqr || from == back + ikr ||
        to == enemyBack + iqr || to == enemyBack + ikr)
      cstat &= casrights();
    if (castled) cstat &= side == kWhite ? ~(kCastleWK | kCastleWQ) : ~(kCastleBK | kCastleBQ);
  }

  // En passant only when an enemy pawn stands beside the double step.
  enpas = kNoSquare;
  if (IsPawn(piece) && (to - from == 16 || from - to == 16) && TakerBeside(board, to, side ^ 1))
    enpas = int16_t((from + to) / 2);

  turn = int16_t(side ^ 1);
  hash.low += StateTerm();
  atkdataok = 0;
  return 1;
}

void unmove() {
  if (moveCount <= startCount) return;
  const UndoRecord& u = savedMoves[--moveCount];
  const Move m = u.move;
  const int from = MoveFrom(m), to = MoveTo(m);
  turn ^= 1;
  const int side = turn;
  cstat = u.cstat;
  enpas = u.enpas;
  hash = u.hash;
  revMoves = u.revMoves;
  incheck = u.checkBefore;

  const int16_t piece = board[to];
  if (IsSpecial(m) && piece == KingOf(side)) {
    Castle(to, from, CastleRookTo(to), CastleRookFrom(side, to));
  } else {
    if (IsSpecial(m) && RankOf(from) == SeventhRank(side)) {
      board[to] = PawnOf(side);
      matvl[side] -= Val[piece] - Val[PawnOf(side)];
    }
    MovePiece(to, from);
    if (IsCapture(m))
      UncaptureMan(to == enpas && IsPawn(board[from]) ? EnPassantVictim(side, to) : to);
  }
  atkdataok = 0;
#ifndef NDEBUG
  ASSERT(boardok());
#endif
}

int16_t legalpos() {
  int count[kPieceCodes] = {};
  for (int sq = 0; sq < 64; ++sq) {
    const int c = board[sq];
    if (IsPawn(c) && (RankOf(sq) == 0 || RankOf(sq) == 7)) return 0;
    ++count[c];
  }
  for (int side = 0; side < 2; ++side) {
    const int o = kBlackOffset * side;
    if (count[kWKing + o] != 1) return 0;
    auto beyond = [](int n, int allowed) { return n > allowed ? n - allowed : 0; };
    const int extra = count[kWPawn + o] + beyond(count[kWQueen + o], 1) + beyond(count[kWRook + o], 2) +
                      beyond(count[kWBishop + o], 2) + beyond(count[kWKnight + o], 2);
    if (extra > 8) return 0;
  }
  return anyattack(next[ListHead(turn ^ 1)], turn) ? 0 : 1;
}

int16_t checkpos() {
  const int16_t king = KingSquare(turn);
  if (king < 0) return 0;
  const int16_t head = ListHead(turn ^ 1);
  int16_t state = 0;
  for (int16_t s = next[head]; s != head; s = next[s]) {
    if (!sqatk(board[s], s, king)) continue;
    if (state) return int16_t(state | 2);
    state = int16_t(s * 4 + 1);
  }
  return state;
}

bool boardok() {
  int16_t material[2] = {0, 0};
  int men[2] = {0, 0};
  for (int sq = 0; sq < 64; ++sq) {
    const int c = board[sq];
    if (c < 0 || c >= kPieceCodes) return false;
    if (c == kEmpty) continue;
    ++men[Side[c]];
    material[Side[c]] += Val[c];
  }
  for (int side = 0; side < 2; ++side) {
    const int16_t head = ListHead(side);
    int n = 0;
    bool kingSeen = false;
    for (int16_t s = next[head]; s != head; s = next[s]) {
      if (s < 0 || s > 63 || ++n > men[side]) return false;
      const int c = board[s];
      if (c == kEmpty || Side[c] != side || prev[next[s]] != s) return false;
      if (c == KingOf(side)) kingSeen = true;
    }
    if (n != men[side] || material[side] != matvl[side]) return false;
    if (kingSeen && board[next[head]] != KingOf(side)) return false;  // the king comes first
  }
  const PosHash h = computehash();
  if (h.low != hash.low || h.high != hash.high) return false;
  if (cstat & ~casrights()) return false;
  if (enpas != kNoSquare && SoundEnPassant(enpas, turn) != enpas) return false;
  if (validbd) {
    // The checker of a double check may differ with the order of search.
    const int16_t fresh = checkpos();
    if ((incheck & 2) != (fresh & 2) || (!(incheck & 2) && incheck != fresh)) return false;
  }
  return true;
}
