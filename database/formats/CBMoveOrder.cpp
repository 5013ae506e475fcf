/*
 * Turns a move into its place in the format's fixed enumeration of candidates, and a place back
 * into a move. Both directions run the same walk over the board with a different stop test, so
 * they cannot disagree about the order. The walk is pseudo-legal; when reading, the candidate is
 * looked up among the moves generated from its square. Once moves have been made, the en-passant
 * square comes from the move history. PutCBMove and GetCBMove use the shared position before the
 * move is made.
 */
#include "database/formats/CBMoveOrder.h"

#include <cstdlib>
#include <initializer_list>

#include "chess/MoveGen.h"
#include "chess/Position.h"

namespace {

struct Delta {
  int file, rank;
};
// The order of entries in these tables is part of the format: swapping two would shift places and
// change the move that a stored byte names.
constexpr Delta kKingSteps[8] = {{-1, -1}, {-1, 0}, {-1, 1}, {0, -1}, {0, 1}, {1, -1}, {1, 0}, {1, 1}};
constexpr Delta kKnightJumps[8] = {{-2, -1}, {-2, 1}, {2, -1}, {2, 1}, {-1, -2}, {-1, 2}, {1, -2}, {1, 2}};
constexpr Delta kDiagonals[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};  // SW, SE, NE, NW
constexpr Delta kStraights[4] = {{-1, 0}, {0, -1}, {1, 0}, {0, 1}};   // W, S, E, N
constexpr int16_t kPromotionOrder[4] = {kWQueen, kWRook, kWBishop, kWKnight};

// Needs an occupied square: an empty one would count as White, so callers test kEmpty first.
int SideOf(int16_t piece) { return piece > kWKing ? kBlack : kWhite; }

// Walks the candidates in order until `stop` accepts one; its place, or 0.
template <typename Stop>
class Enumeration {
 public:
  Enumeration(const Board& b, Stop stop) : b_(b), side_(b.side), stop_(stop) {}

  // Man returns true as soon as the stop test accepts, and count_ is then the place. It is not
  // reset, so an object serves for one run.
  int Run() {
    for (int file = 0; file < 8; ++file) {
      for (int rank = 0; rank < 8; ++rank) {
        const int sq = Square(file, rank);
        const int16_t piece = b_.square[sq];
        if (piece != kEmpty && SideOf(piece) == side_ && Man(sq, int16_t(piece - kBlackOffset * side_)))
          return count_;
      }
    }
    return 0;
  }

 private:
  const Board& b_;
  const int side_;
  Stop stop_;
  int count_ = 0;

  // Counts before asking the stop test, so the accepted candidate is included and places start at
  // 1.
  bool Emit(int from, int to, int16_t promoted = kEmpty, bool placeholder = false) {
    ++count_;
    return stop_(CBCandidate{int16_t(from), int16_t(to), promoted, placeholder});
  }
  bool Own(int sq) const { return b_.square[sq] != kEmpty && SideOf(b_.square[sq]) == side_; }
  bool Enemy(int sq) const { return b_.square[sq] != kEmpty && SideOf(b_.square[sq]) != side_; }
  // The square `d` away from `sq`, or -1 off the board.
  static int Target(int sq, Delta d) {
    const int file = FileOf(sq) + d.file, rank = RankOf(sq) + d.rank;
    return file >= 0 && file < 8 && rank >= 0 && rank < 8 ? Square(file, rank) : -1;
  }

  bool Man(int sq, int16_t white) {
    switch (white) {
      case kWKing: return King(sq);
      case kWQueen: return Rays(sq, kDiagonals) || Rays(sq, kStraights);
      case kWRook: return Rays(sq, kStraights);
      case kWBishop: return Rays(sq, kDiagonals);
      case kWKnight: return Steps(sq, kKnightJumps);
      default: return Pawn(sq);
    }
  }

  template <size_t N>
  bool Steps(int sq, const Delta (&deltas)[N]) {
    for (Delta d : deltas) {
      const int to = Target(sq, d);
      if (to >= 0 && !Own(to) && Emit(sq, to)) return true;
    }
    return false;
  }

  bool Rays(int sq, const Delta (&deltas)[4]) {
    for (Delta d : deltas) {
      for (int to = Target(sq, d); to >= 0 && !Own(to); to = Target(to, d)) {
        if (Emit(sq, to)) return true;
        if (Enemy(to)) break;
      }
    }
    return false;
  }

  bool King(int sq) {
    if (Steps(sq, kKingSteps)) return true;
    const int back = BackRank(side_);
    // Square numbers run along the ranks, so for White back is 0, e1 is 4 and castling goes to 6
    // or 2. Attacked squares are not tested here.
    if (sq != back + 4) return false;
    const int16_t rook = RookOf(side_);
    const auto empty = [&](int file) { return b_.square[back + file] == kEmpty; };
    if (empty(5) && empty(6) && b_.square[back + 7] == rook && Emit(sq, back + 6)) return true;
    return empty(1) && empty(2) && empty(3) && b_.square[back] == rook && Emit(sq, back + 2);
  }

  bool Moves(int from, int to) {
    if (RankOf(from) != SeventhRank(side_)) return Emit(from, to);
    for (int16_t white : kPromotionOrder)
      if (Emit(from, to, int16_t(white + kBlackOffset * side_))) return true;
    return false;
  }

  bool Pawn(int sq) {
    const int ahead = side_ == kWhite ? 1 : -1;
    const int one = Target(sq, {0, ahead});
    const bool initial = RankOf(sq) == (side_ == kWhite ? 1 : 6);
    if (initial && b_.square[one] == kEmpty && b_.square[one + 8 * ahead] == kEmpty && Emit(sq, one + 8 * ahead))
      return true;
    if (one >= 0 && b_.square[one] == kEmpty && Moves(sq, one)) return true;
    for (int toward : {-1, 1}) {
      const int to = Target(sq, {toward, ahead});
      if (to >= 0 && Enemy(to) && Moves(sq, to)) return true;
    }
    // The placeholder uses up a place, so moves of later squares count one higher. The return also
    // keeps the loop below from matching Target's -1 off the board with a missing en-passant
    // square.
    if (b_.enpas < 0) return sq == Square(0, side_ == kWhite ? 4 : 3) && Emit(-1, -1, kEmpty, true);
    for (int toward : {-1, 1})
      if (Target(sq, {toward, ahead}) == b_.enpas && Emit(sq, b_.enpas)) return true;
    return false;
  }
};

template <typename Stop>
int GenAllMoves(const Board& b, Stop stop) {
  return Enumeration<Stop>(b, stop).Run();
}

// A move already made: the king stands on its target.
bool IsCastling(Move m) {
  return IsSpecial(m) && !IsCapture(m) && (board[MoveTo(m)] == kWKing || board[MoveTo(m)] == kBKing);
}

// The square a pawn's double step passed over, -1 for any other move; with
// `onward` it is moved three ranks further in the pawn's direction.
int16_t PassedSquare(Move m, bool onward) {
  // The pawn is looked up on its target, as the move has been made. For e2-e4, 12 to 28, the
  // difference is 16 and the passed square 20, e3; with onward it is 44, e6.
  const int from = MoveFrom(m), to = MoveTo(m);
  const int16_t pawn = board[to];
  if (!IsPawn(pawn) || std::abs(to - from) != 16) return kNoSquare;
  const int passed = (from + to) / 2;
  if (!onward) return int16_t(passed);
  return int16_t(pawn == kWPawn ? passed + 24 : passed - 24);
}

// The piece a move of the shared position promotes to, kEmpty for none.
int16_t PromotedBy(Move m) {
  // Reads the from square, so the move must not be made yet.
  const bool promotion = IsSpecial(m) && IsPawn(board[MoveFrom(m)]) && RankOf(MoveFrom(m)) == SeventhRank(turn);
  return promotion ? PromotedPiece(MovePromo(m), turn) : kEmpty;
}

// Whichever move is picked, at most castlings came after it, so a pawn it moved still stands on
// its target in the current board.
int16_t FormatEnPassant() {
  const int made = moveCount - startCount;
  if (made == 0) return enpas;
  const auto back = [](int k) { return savedMoves[moveCount - k].move; };
  if (!IsCastling(back(1)) || made < 2) return PassedSquare(back(1), false);
  if (IsCastling(back(2)) && made >= 3) return PassedSquare(back(3), false);
  return PassedSquare(back(2), true);
}

}  // namespace

int CBOrdinalOf(const Board& b, int from, int to, int16_t promoted) {
  return GenAllMoves(b, [&](const CBCandidate& c) {
    return !c.placeholder && c.from == from && c.to == to && c.promoted == promoted;
  });
}

// Each visited candidate overwrites out, so after false it holds the last one visited, not a
// usable answer.
bool CBCandidateAt(const Board& b, int ordinal, CBCandidate* out) {
  int place = 0;
  return GenAllMoves(b, [&](const CBCandidate& c) {
           *out = c;
           return ++place == ordinal;
         }) != 0;
}

Board CBSharedPosition() {
  Board b;
  getposition(&b);
  b.enpas = FormatEnPassant();
  return b;
}

int PutCBMove(Move move) {
  const Board b = CBSharedPosition();
  return CBOrdinalOf(b, MoveFrom(move), MoveTo(move), PromotedBy(move));
}

Move GetCBMove(int ordinal) {
  CBCandidate c;
  if (ordinal < 1 || !CBCandidateAt(CBSharedPosition(), ordinal, &c) || c.placeholder) return kNoMove;
  Move moves[kMaxManMoves + 1];
  const int16_t count = genMovesFromSq(c.from, moves);
  for (int16_t i = 0; i < count; ++i) {
    // The four promotions share from and to, so the promoted piece must match as well.
    if (MoveTo(moves[i]) == c.to && PromotedBy(moves[i]) == c.promoted) return moves[i];
  }
  return kNoMove;
}
