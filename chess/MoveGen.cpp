// Move generation and legality on the shared board.
//
// The generator is written once per side (template parameter) and hands
// every move to an output functor: storing, counting or testing for the
// first legal move. A functor returning true stops the generation.
#include "chess/MoveGen.h"

#include <algorithm>

#include "chess/Position.h"

int16_t gPrefsKingCapture;
thread_local constinit int16_t sweepsq = kNoSquare;

namespace {

template <int side>
constexpr bool IsEnemy(int c) {
  return side == kWhite ? c >= kBPawn : (c >= kWPawn && c <= kWKing);
}

// True when a man of code c slides along direction d (either way).
inline bool SlidesAlong(int c, int d) { return Sweep[c] && Dirf[c] <= d && d <= Dirl[c]; }

// First occupied square stepping from `from` in direction d, -1 when none.
inline int FirstMan(int from, int d) {
  const int edge = EdgeSq[from][d], step = Step[d];
  for (int t = from; t != edge;) {
    t += step;
    if (board[t] != kEmpty) return t;
  }
  return -1;
}

// True when the man on s is an enemy of `side` sliding along direction d.
inline bool IsEnemySlider(int s, int side, int d) {
  const int c = board[s];
  return c != kEmpty && Side[c] != side && SlidesAlong(c, d);
}

// ---- Generation --------------------------------------------------------------

template <int side, typename Out>
bool GenPawnCapture(int from, int to, bool promotes, Out& out) {
  if (IsEnemy<side>(board[to])) {
    if (!promotes) return out(MakeMove(from, to, kCaptureBit));
    for (int promo = kPromoQueen; promo <= kPromoRook; ++promo)
      if (out(MakePromotion(from, to, promo, kCaptureBit))) return true;
    return false;
  }
  // The en-passant square belongs to the side to move only.
  return to == enpas && side == turn && out(MakeMove(from, to, kEnPassantBits));
}

template <int side, typename Out>
bool GenPawn(int sq, Out& out) {
  constexpr int ahead = side == kWhite ? 8 : -8;
  constexpr int lowerFile = side == kWhite ? 7 : -9, higherFile = side == kWhite ? 9 : -7;
  constexpr int secondRank = side == kWhite ? 1 : 6, lastRank = side == kWhite ? 7 : 0;
  const int rank = RankOf(sq);
  if (rank == lastRank) return false;  // only on a bad board; nowhere to go
  const bool promotes = rank == SeventhRank(side);
  const int t = sq + ahead;
  if (board[t] == kEmpty) {
    if (promotes) {
      for (int promo = kPromoQueen; promo <= kPromoRook; ++promo)
        if (out(MakePromotion(sq, t, promo, 0))) return true;
    } else {
      if (out(MakeMove(sq, t))) return true;
      if (rank == secondRank && board[t + ahead] == kEmpty && out(MakeMove(sq, t + ahead))) return true;
    }
  }
  if (FileOf(sq) > 0 && GenPawnCapture<side>(sq, sq + lowerFile, promotes, out)) return true;
  return FileOf(sq) < 7 && GenPawnCapture<side>(sq, sq + higherFile, promotes, out);
}

// Rays of sliders and single steps of knight and king, in directions
// first..last, each from the nearest square outward.
template <int side, typename Out>
bool GenSteps(int sq, int first, int last, bool sweep, Out& out) {
  for (int d = first; d <= last; ++d) {
    const int step = Step[d], edge = EdgeSq[sq][d];
    for (int t = sq; t != edge;) {
      t += step;
      const int x = board[t];
      if (x != kEmpty) {
        if (IsEnemy<side>(x) && out(MakeMove(sq, t, kCaptureBit))) return true;
        break;
      }
      if (out(MakeMove(sq, t))) return true;
      if (!sweep) break;
    }
  }
  return false;
}

// Back-rank files lo..hi are empty apart from the king and the castling rook.
bool CastlingPathClear(int back, int lo, int hi, int rookFile) {
  for (int f = lo; f <= hi; ++f)
    if (f != iking && f != rookFile && board[back + f] != kEmpty) return false;
  return true;
}

// Castling king side, then queen side, whatever the castling rights.
template <int side, typename Out>
bool GenCastling(int sq, Out& out) {
  const int back = BackRank(side);
  if (sq != back + iking) return false;
  const int16_t rook = RookOf(side);
  bool kingSide, queenSide;
  if (fischerRandom) {
    kingSide = CastlingPathClear(back, std::min<int>(iking, 5), std::max<int>(ikr, 6), ikr);
    queenSide = CastlingPathClear(back, std::min<int>(iqr, 2), std::max<int>(iking, 3), iqr);
  } else {
    kingSide = board[sq + 1] == kEmpty && board[sq + 2] == kEmpty;
    queenSide = board[sq - 1] == kEmpty && board[sq - 2] == kEmpty && board[sq - 3] == kEmpty;
  }
  if (kingSide && board[back + ikr] == rook && out(MakeMove(sq, back + 6, kSpecialBit))) return true;
  return queenSide && board[back + iqr] == rook && out(MakeMove(sq, back + 2, kSpecialBit));
}

// Every move of the man c (of `side`) on sq, in the stored order. With a
// target square `to`, a piece other than pawn and king walks only the one
// direction that can reach it, and a pawn too far from its file none (all
// its moves to `to`, others possibly).
template <int side, typename Out>
bool GenMan(int sq, int c, Out& out, int to = -1) {
  if (c == PawnOf(side)) {
    // A pawn reaches squares of its own file and the two beside it.
    if (to >= 0 && (FileOf(sq) > FileOf(to) + 1 || FileOf(to) > FileOf(sq) + 1)) return false;
    return GenPawn<side>(sq, out);
  }
  const bool king = c == KingOf(side);
  if (to >= 0 && !king) {
    const int d = Dir[sq][to];
    return d >= Dirf[c] && d <= Dirl[c] && GenSteps<side>(sq, d, d, Sweep[c], out);
  }
  if (GenSteps<side>(sq, Dirf[c], Dirl[c], Sweep[c], out)) return true;
  return king && GenCastling<side>(sq, out);
}

// Visits the side's men in list order, at most 16, narrowed by piece and
// from; visit(square, code) returning true stops the walk.
template <int side, typename Visit>
bool ForMen(const Filter* f, Visit&& visit) {
  constexpr int16_t head = ListHead(side);
  int men = 0;
  for (int s = next[head]; s != head && men < 16; s = next[s], ++men) {
    const int c = board[s];
    if (f && ((f->piece && c != f->piece) || (f->from >= 0 && s != f->from))) continue;
    if (visit(s, c)) return true;
  }
  return false;
}

template <int side, typename Out>
bool GenSide(const Filter* f, Out& out) {
  const int to = f ? f->to : -1;
  return ForMen<side>(f, [&](int s, int c) { return GenMan<side>(s, c, out, to); });
}

template <typename Out>
bool GenTurn(const Filter* f, Out& out) {
  return turn == kWhite ? GenSide<kWhite>(f, out) : GenSide<kBlack>(f, out);
}

// Generation for the side to move with the whole filter applied.
template <typename Out>
bool GenFiltered(const Filter* f, Out& out) {
  if (!f || (!f->captures && f->to < 0)) return GenTurn(f, out);
  auto narrowed = [&](Move m) {
    if ((f->captures && !IsCapture(m)) || (f->to >= 0 && MoveTo(m) != f->to)) return false;
    return out(m);
  };
  return GenTurn(f, narrowed);
}

struct Store {
  Move* cursor;
  bool operator()(Move m) {
    *cursor++ = m;
    return false;
  }
};

// Legality with a fast path, for a side not in check: a move of a man other
// than the king, not en passant, is legal unless the man is pinned to the
// king and leaves the pin line. Pins are found once per position, along the
// lines from the king on which an enemy slider stands. Without `scanPins`
// every move goes to legalmove: cheaper for a few moves.
class LegalTest {
 public:
  explicit LegalTest(bool scanPins = true) : king_(KingSquare(turn)) {
    if (!scanPins || king_ < 0 || incheck || gPrefsKingCapture) return;
    uint64_t pinned = 0;
    for (int d = 0; d < 8; ++d) {
      // Our first man on the ray is pinned when an enemy slider along the
      // ray stands next behind it.
      const int first = FirstMan(king_, d);
      if (first < 0 || Side[board[first]] != turn) continue;
      const int s = FirstMan(first, d);
      if (s >= 0 && IsEnemySlider(s, turn, d)) pinned |= uint64_t(1) << first;
    }
    free_ = ~(pinned | uint64_t(1) << king_);
  }
  bool operator()(Move m) const {
    const int from = MoveFrom(m), to = MoveTo(m);
    if (to == enpas || !free_ || from == king_) return legalmove(m) != 0;
    return Free(from) || Dir[king_][to] == Dir[king_][from];
  }
  // Every move of the man on s is legal, en passant apart.
  bool Free(int s) const { return (free_ >> s) & 1; }

 private:
  int king_;
  uint64_t free_ = 0;  // squares of our men not pinned; none when in check or kingless
};

// Lists up to this long are tested move by move rather than by a pin scan.
constexpr int kFewMoves = 4;

int16_t Collect(Move move, void* context) {
  Move*& cursor = *static_cast<Move**>(context);
  *cursor++ = move;
  return 0;
}

// Legal moves of the side counted without storing them. The moves of free
// men are not tested one by one: only those carrying both flag bits (en
// passant, and capture-promotions, which share them) go to legalmove.
template <int side>
int16_t CountSide() {
  const LegalTest legal;
  int16_t n = 0;
  auto tested = [&](Move m) {
    n += legal(m);
    return false;
  };
  auto free = [&](Move m) {
    // Tested by the flags alone, which are constant where each move is made.
    n += (m & kEnPassantBits) != kEnPassantBits || legalmove(m);
    return false;
  };
  ForMen<side>(nullptr, [&](int s, int c) { return legal.Free(s) ? GenMan<side>(s, c, free) : GenMan<side>(s, c, tested); });
  return n;
}

// The first slider of `side` seen from square k through square s, -1 none.
int SliderThrough(int k, int s, int side) {
  const int d = Dir[k][s];
  if (d >= 8) return -1;
  const int t = FirstMan(k, d);
  return t >= 0 && IsEnemySlider(t, side ^ 1, d) ? t : -1;
}

// Check given by castling: king and rook are put on their castled squares
// for the test, so Chess960 overlaps and a rook check through the vacated
// squares come out right.
int16_t CastlingCheck(int kingFrom, int kingTo, int enemyKing) {
  const int side = turn;
  const int rookFrom = CastleRookFrom(side, kingTo), rookTo = CastleRookTo(kingTo);
  const int16_t king = board[kingFrom], rook = board[rookFrom];
  board[kingFrom] = board[rookFrom] = kEmpty;
  board[kingTo] = king;
  board[rookTo] = rook;
  int16_t direct = sqatk(rook, int16_t(rookTo), int16_t(enemyKing)) ? int16_t(rookTo * 4 + 1) : 0;
  int discovered = -1;
  for (int vacated : {kingFrom, rookFrom}) {
    const int s = vacated == kingTo || vacated == rookTo ? -1 : SliderThrough(enemyKing, vacated, side);
    if (s >= 0 && s != rookTo) discovered = s;
  }
  board[kingTo] = board[rookTo] = kEmpty;
  board[kingFrom] = king;
  board[rookFrom] = rook;
  if (discovered < 0) return direct;
  return direct ? int16_t(direct | 2) : int16_t(discovered * 4 + 1);
}

// The sliders uncovered by an en-passant capture, which empties the
// from-square and the victim's square: the first in *slider (-1 when none),
// and true when a second one checks too (one line through each square).
bool EnPassantDiscovery(int from, int to, int enemyKing, int* slider) {
  const int side = turn, victim = EnPassantVictim(side, to);
  const int16_t pawn = board[from], captured = board[victim];
  board[from] = board[victim] = kEmpty;
  board[to] = pawn;
  const int throughFrom = SliderThrough(enemyKing, from, side);
  const int throughVictim = SliderThrough(enemyKing, victim, side);
  board[to] = kEmpty;
  board[from] = pawn;
  board[victim] = captured;
  *slider = throughFrom >= 0 ? throughFrom : throughVictim;
  if (*slider >= 0) sweepsq = int16_t(*slider);
  return throughFrom >= 0 && throughVictim >= 0 && throughFrom != throughVictim;
}

// Any man of `side` attacks `square`, found by looking outward from the
// square (never from the evaluator's table).
bool Attacked(int square, int side) {
  const uint32_t steps = NotEdge[square];
  const int16_t knight = int16_t(kWKnight + kBlackOffset * side), pawn = PawnOf(side);
  for (int d = 8; d < 16; ++d)
    if (((steps >> d) & 1) && board[square + Step[d]] == knight) return true;
  // A White pawn attacks from below (directions 6, 7), a Black one from above.
  const int pawnDir = side == kWhite ? 6 : 4;
  for (int d = pawnDir; d < pawnDir + 2; ++d)
    if (((steps >> d) & 1) && board[square + Step[d]] == pawn) return true;
  for (int d = 0; d < 8; ++d) {
    const int s = FirstMan(square, d);
    if (s < 0) continue;
    const int c = board[s];
    if (Side[c] == side && (SlidesAlong(c, d) || (c == KingOf(side) && s == square + Step[d]))) return true;
  }
  return false;
}

}  // namespace

// ---- Entry points ------------------------------------------------------------

int16_t genMovesFromSq(int16_t square, Move* moves) {
  Store out{moves};
  const int c = square >= 0 && square < 64 ? board[square] : kEmpty;
  if (c != kEmpty) {
    if (Side[c] == kWhite) GenMan<kWhite>(square, c, out);
    else GenMan<kBlack>(square, c, out);
  }
  *out.cursor = kNoMove;
  return int16_t(out.cursor - moves);
}

int16_t genmoves(const Filter* filter, Move* moves) {
  Store out{moves};
  GenFiltered(filter, out);
  *out.cursor = kNoMove;
  return int16_t(out.cursor - moves);
}

int16_t forallmoves(const Filter* filter, MoveCallback callback, void* context) {
  Move moves[kMaxMoves + 1];
  const int n = genmoves(filter, moves);
  const LegalTest legal(n > kFewMoves);
  for (int i = 0; i < n; ++i)
    if (legal(moves[i]))
      if (const int16_t r = callback(moves[i], context)) return r;
  return 0;
}

int16_t genmovelist(const Filter* filter, Move* moves) {
  Move* cursor = moves;
  forallmoves(filter, Collect, &cursor);
  *cursor = kNoMove;
  return int16_t(cursor - moves);
}

int16_t movelist(Move* moves) { return genmovelist(nullptr, moves); }

int16_t countmoves() { return turn == kWhite ? CountSide<kWhite>() : CountSide<kBlack>(); }

int16_t ismate() {
  const LegalTest legal;
  return GenTurn(nullptr, legal) ? 0 : 1;
}

int16_t legalmove(Move m) {
  if (gPrefsKingCapture) return 1;
  const int side = turn, king = KingSquare(side);
  if (king < 0) return 1;  // a bad board without a king has nothing to expose
  const int from = MoveFrom(m), to = MoveTo(m);

  if (from != king) {
    if (incheck) {
      if (incheck & 2) return 0;
      const int checker = incheck >> 2, d = Dir[king][checker];
      const bool captures = to == checker;
      const bool enPassant = to == enpas && IsPawn(board[from]) && EnPassantVictim(side, to) == checker;
      const bool blocks = d < 8 && Dir[king][to] == d && Dir[to][checker] == d;
      if (!captures && !enPassant && !blocks) return 0;
    }
    return pinned(int16_t(from), int16_t(to), int16_t(side)) ? 0 : 1;
  }

  if (IsSpecial(m)) {
    if (illegalcastle(int16_t(king), int16_t(to))) return 0;
    // The castling rook leaves its square: test the king's target without
    // it (in Chess960 it may shield the target from a rook or queen).
    const int rookFrom = CastleRookFrom(side, to);
    const int16_t rook = board[rookFrom];
    board[rookFrom] = kEmpty;
    const bool attacked = Attacked(to, side ^ 1);
    board[rookFrom] = rook;
    return attacked ? 0 : 1;
  }
  if (anyattack(int16_t(to), int16_t(side ^ 1))) return 0;
  if (incheck) {
    // The king may not step back along the line of a checking slider.
    const int d = Dir[to][king];
    const int s = d < 8 ? FirstMan(king, d) : -1;
    if (s >= 0 && IsEnemySlider(s, side, d)) return 0;
  }
  return 1;
}

int16_t checkmove(Move m) {
  const int side = turn;
  const int enemyKing = KingSquare(side ^ 1);
  if (enemyKing < 0) return 0;
  const int from = MoveFrom(m), to = MoveTo(m);
  const int16_t piece = board[from];
  if (IsSpecial(m) && piece == KingOf(side)) return CastlingCheck(from, to, enemyKing);

  const bool enPassant = IsCapture(m) && to == enpas && IsPawn(piece);
  int16_t direct;
  if (IsSpecial(m) && !enPassant) {
    // A promotion checks with the new piece, the from-square emptied.
    board[from] = kEmpty;
    direct = sqatk(PromotedPiece(MovePromo(m), side), int16_t(to), int16_t(enemyKing));
    board[from] = piece;
  } else {
    direct = sqatk(piece, int16_t(to), int16_t(enemyKing));
  }
  if (direct) direct = int16_t(to * 4 + 1);

  int discovered = -1;
  bool twice = false;  // two discovered checks
  if (enPassant)
    twice = EnPassantDiscovery(from, to, enemyKing, &discovered);
  else if (Dir[enemyKing][from] < 8 && pinned(int16_t(from), int16_t(to), int16_t(side ^ 1)))
    discovered = sweepsq;
  if (discovered < 0) return direct;
  if (direct) return int16_t(direct | 2);
  return int16_t(discovered * 4 + (twice ? 3 : 1));
}

int16_t ckmove(Move m, int16_t* flags) {
  if (!(*flags & 0x20)) {
    *flags |= 0x20;
    if (checkmove(m)) *flags |= 0x10;
  }
  return *flags & 0x10;
}

int16_t sqatk(int16_t piece, int16_t from, int16_t target) {
  if (piece <= kEmpty || piece >= kPieceCodes) return 0;
  const int d = Dir[target][from];
  if (d == kNoDir) return 0;
  if (Sweep[piece]) {
    if (d < Dirf[piece] || d > Dirl[piece]) return 0;
    for (int t = target + Step[d]; t != from; t += Step[d])
      if (board[t] != kEmpty) return 0;
    return 1;
  }
  if (from != target + Step[d]) return 0;
  switch (Ptype[piece]) {
    case 1: return d == 6 || d == 7;  // a White pawn stands below its target
    case 7: return d == 4 || d == 5;  // a Black pawn above
    case 3: return d >= 8;
    case 6: return d < 8;
  }
  return 0;
}

int16_t anyattack(int16_t square, int16_t side) {
  if (atkdataok) return (Atk[side][square] & 0xFF) != 0;
  return Attacked(square, side);
}

int16_t pinned(int16_t from, int16_t to, int16_t side) {
  const int king = KingSquare(side);
  if (king < 0) return 0;
  const int d = Dir[king][from];
  if (d < 8 && FirstMan(king, d) == from) {
    const int s = FirstMan(from, d);
    if (s >= 0 && IsEnemySlider(s, side, d) && Dir[king][to] != d) {
      sweepsq = int16_t(s);
      return 1;
    }
  }
  if (to != enpas || board[from] != PawnOf(side)) return 0;

  // En passant empties two squares of the pawns' rank and the victim's
  // diagonals.
  const int victim = EnPassantVictim(side, to);
  const int pawnsRank = side == kWhite ? 4 : 3;
  if (RankOf(king) == pawnsRank && RankOf(from) == pawnsRank) {
    const int rd = Dir[king][from];
    const int first = FirstMan(king, rd);
    if (first == from || first == victim) {
      const int second = FirstMan(first, rd);
      if (second == (first == from ? victim : from)) {
        const int third = FirstMan(second, rd);
        if (third >= 0 && IsEnemySlider(third, side, rd)) {
          sweepsq = int16_t(third);
          return 1;
        }
      }
    }
  }
  const int vd = Dir[king][victim];
  if (vd >= 4 && vd < 8 && FirstMan(king, vd) == victim) {
    const int s = FirstMan(victim, vd);
    if (s >= 0 && IsEnemySlider(s, side, vd)) {
      sweepsq = int16_t(s);
      return 1;
    }
  }
  return 0;
}

int16_t illegalcastle(int16_t kingSquare, int16_t target) {
  if (incheck) return 1;
  const bool queenSide = FileOf(target) <= 4;
  const int16_t right = turn == kWhite ? (queenSide ? kCastleWQ : kCastleWK) : (queenSide ? kCastleBQ : kCastleBK);
  if (!(cstat & right)) return 1;
  const int step = target > kingSquare ? 1 : -1;
  for (int s = kingSquare + step; kingSquare != target && s != target; s += step)
    if (anyattack(int16_t(s), int16_t(turn ^ 1))) return 1;
  return 0;
}

int16_t moveflags(int16_t from, int16_t to, Move move) {
  const int side = turn, c = board[from];
  int16_t flags = 0;
  if (board[to] != kEmpty && Side[board[to]] != side) flags |= 1;
  if (c == PawnOf(side)) {
    if (to == enpas) flags |= 9;
    if (RankOf(from) == SeventhRank(side)) flags |= 2;
  }
  const int back = BackRank(side);
  if (from == next[ListHead(side)] && c == KingOf(side) && IsSpecial(move) && (to == back + 2 || to == back + 6))
    flags |= 4;
  return flags;
}
