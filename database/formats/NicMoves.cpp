/*
 * Turns a move into two list places and back: the man's place among the mover's men, then the
 * move's place among that man's generated moves. PutNicMove and GetNicMove build both lists from
 * the shared board, which must therefore stand at the position before the move. The order and the
 * length of the lists are part of the file format: adding, dropping or reordering a generated move
 * changes what stored codes mean.
 */
#include "database/formats/NicMoves.h"

#include "chess/Position.h"
#include "database/formats/ShortMoveCode.h"

namespace {

// White codes of the kinds in list order.
constexpr int16_t kListOrder[6] = {kWQueen, kWKnight, kWRook, kWBishop, kWKing, kWPawn};

struct Delta {
  int file, rank;
};
// The rows of these tables stand in the order in which the moves are numbered, so they cannot be
// rearranged.
constexpr Delta kRookRays[4] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};
constexpr Delta kBishopRays[4] = {{-1, 1}, {1, 1}, {1, -1}, {-1, -1}};
constexpr Delta kQueenRays[8] = {{-1, 1}, {0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}, {-1, -1}, {-1, 0}};
constexpr Delta kKnightJumps[8] = {{-1, -2}, {-2, -1}, {-2, 1}, {-1, 2}, {1, 2}, {2, 1}, {2, -1}, {1, -2}};
constexpr int16_t kPromotionOrder[4] = {kPromoQueen, kPromoRook, kPromoBishop, kPromoKnight};

// Lists the moves of one man of either side into the caller's array, which is not bounds-checked
// and needs room for kNicMaxManMoves. The board is only read, and whether a move leaves the own
// king in check is not tested.
class Generator {
 public:
  Generator(int square, Move* moves)
      : from_(square), side_(Side[board[square]]), file_(FileOf(square)), rank_(RankOf(square)), out_(moves) {}

  int Man() {
    // Brings a Black man's code down to the White one, so that one switch serves both sides.
    const int16_t kind = int16_t(board[from_] - kBlackOffset * side_);
    switch (kind) {
      case kWPawn: Pawn(); break;
      case kWRook: Rays(kRookRays, true); break;
      case kWBishop: Rays(kBishopRays, true); break;
      case kWQueen: Rays(kQueenRays, true); break;
      case kWKnight: Rays(kKnightJumps, false); break;
      default: King(); break;
    }
    return n_;
  }

 private:
  int from_, side_, file_, rank_;
  Move* out_;
  int n_ = 0;

  void Add(Move move) { out_[n_++] = move; }
  bool Enemy(int sq) const { return board[sq] != kEmpty && Side[board[sq]] != side_; }
  // The square (file, rank) away, -1 off the board.
  int At(int df, int dr) const {
    // File and rank are checked separately, so a step off the h-file does not land on the a-file
    // of the next rank.
    const int f = file_ + df, r = rank_ + dr;
    return f >= 0 && f < 8 && r >= 0 && r < 8 ? Square(f, r) : -1;
  }

  template <size_t N>
  void Rays(const Delta (&rays)[N], bool slide) {
    for (const Delta& d : rays) {
      for (int k = 1; k < 8; ++k) {
        const int t = At(d.file * k, d.rank * k);
        if (t < 0 || (board[t] != kEmpty && !Enemy(t))) break;
        Add(MakeMove(from_, t, board[t] != kEmpty ? kCaptureBit : 0));
        // A capture ends the ray. A knight's jump is a ray that ends after k = 1.
        if (board[t] != kEmpty || !slide) break;
      }
    }
  }

  void Promotions(int to, Move flags) {
    for (int16_t promo : kPromotionOrder) Add(MakePromotion(from_, to, promo, flags));
  }

  void Pawn() {
    const int ahead = side_ == kWhite ? 1 : -1;
    const bool promotes = rank_ == SeventhRank(side_);
    const int push = At(0, ahead);
    // Also keeps board[push] from being read at -1.
    if (push < 0) return;  // only on a bad board
    if (board[push] == kEmpty) {
      if (promotes) Promotions(push, 0);
      else Add(MakeMove(from_, push));
    }
    for (int df : {-1, 1}) {
      const int t = At(df, ahead);
      if (t < 0 || !Enemy(t)) continue;
      if (promotes) Promotions(t, kCaptureBit);
      else Add(MakeMove(from_, t, kCaptureBit));
    }
    for (int df : {-1, 1}) {
      const int t = At(df, ahead);
      // The en passant square counts for the side to move only; a man of the other side gets no
      // such capture from it.
      if (t >= 0 && t == enpas && side_ == turn) Add(MakeMove(from_, t, kEnPassantBits));
    }
    const int twoAhead = At(0, 2 * ahead);
    // SeventhRank(1 - side_) is this pawn's own starting rank. Testing it first ensures that
    // twoAhead is on the board before it is used as an index.
    if (rank_ == SeventhRank(1 - side_) && board[push] == kEmpty && board[twoAhead] == kEmpty) {
      Add(MakeMove(from_, twoAhead));
    }
  }

  void King() {
    for (const Delta& d : kQueenRays) {
      const int t = At(d.file, d.rank);
      if (t >= 0 && (board[t] == kEmpty || Enemy(t))) Add(MakeMove(from_, t, board[t] != kEmpty ? kCaptureBit : 0));
    }
    const int back = BackRank(side_);
    // Attacked squares are not looked at: castling out of or through check still takes its place
    // in the list.
    if (from_ != back + 4) return;
    const int16_t rook = RookOf(side_);
    if (board[back + 5] == kEmpty && board[back + 6] == kEmpty && board[back + 7] == rook) {
      Add(MakeMove(from_, back + 6, kSpecialBit));
    }
    if (board[back + 1] == kEmpty && board[back + 2] == kEmpty && board[back + 3] == kEmpty && board[back] == rook) {
      Add(MakeMove(from_, back + 2, kSpecialBit));
    }
  }
};

// The place of the man on `square` among the listed men, -1 when not there.
int PlaceOf(const int16_t* men, int n, int square) {
  for (int i = 0; i < n; ++i)
    if (men[i] == square) return i;
  return -1;
}

}  // namespace

int GenNicMovesFromSq(int square, Move* moves) {
  if (square < 0 || square > 63 || board[square] == kEmpty) return 0;
  return Generator(square, moves).Man();
}

int ListNicMen(int16_t squares[64]) {
  int n = 0;
  for (int16_t kind : kListOrder) {
    // A square holds one man and so matches at most one kind, which keeps n within 64.
    const int16_t code = int16_t(kind + kBlackOffset * turn);
    for (int file = 0; file < 8; ++file)
      for (int rank = 0; rank < 8; ++rank)
        if (board[Square(file, rank)] == code) squares[n++] = int16_t(Square(file, rank));
  }
  return n;
}

bool PutNicMove(NicBitWriter& out, Move move) {
  int16_t men[64];
  const int n = ListNicMen(men);
  const int i = PlaceOf(men, n, MoveFrom(move));
  if (i < 0) return false;
  Move moves[kNicMaxManMoves];
  const int m = GenNicMovesFromSq(MoveFrom(move), moves);
  // The whole move is compared, flags and promotion included, so the caller's move must carry the
  // same bits as the generated one.
  int j = 0;
  while (j < m && moves[j] != move) ++j;
  if (j == m) return false;
  // 1.Nf3 from the start: g1 is place 2 of 16 men, and its moves are f3 and h3, so i = 2, j = 0
  // and m = 2.
  const ShortCode code = ShortCodeOf(n, i, m, j);
  out.Put(code.pieceBits, code.piece);
  out.Put(code.moveBits, code.move);
  return true;
}

// A read past the end gives zero bits, which may well name a real move, so the caller must test
// Overrun before using the result.
Move GetNicMove(NicBitReader& in) {
  int16_t men[64];
  const int n = ListNicMen(men);
  const ShortPiece piece = ShortPieceOf(n, in.Get(BitsFor(n)));
  // The field can hold a number beyond the last man; with no men listed, every number is.
  if (piece.place >= n) return 0;
  Move moves[kNicMaxManMoves];
  const int m = GenNicMovesFromSq(men[piece.place], moves);
  const int j = ShortMovePlace(piece, m, in.Get(ShortMoveBits(piece, m)));
  return j < m ? moves[j] : 0;
}
