#include "chess/PlainMoveReader.h"

#include <cstring>

#include "chess/MoveGen.h"
#include "chess/MoveInput.h"
#include "chess/Position.h"

namespace {

// Longer texts are never plain; the general reader takes them.
constexpr size_t kPlainTextMax = 16;

bool IsFileLetter(char c) { return c >= 'a' && c <= 'h'; }
bool IsRankDigit(char c) { return c >= '1' && c <= '8'; }

int16_t WhitePieceOfLetter(char c) {
  switch (c) {
    case 'N': return kWKnight;
    case 'B': return kWBishop;
    case 'R': return kWRook;
    case 'Q': return kWQueen;
    case 'K': return kWKing;
  }
  return kEmpty;
}

int PromotionOfLetter(char c) {
  switch (c) {
    case 'Q': return kPromoQueen;
    case 'B': return kPromoBishop;
    case 'N': return kPromoKnight;
    case 'R': return kPromoRook;
  }
  return -1;
}

struct PlainText {
  int16_t piece = kEmpty;  // White code of the mover
  int to = kNoSquare;
  int fromFile = -1, fromRank = -1;
  bool capture = false;
  int promotion = -1;  // -1: none written (a queen, when the move promotes)
};

// The text without its check sign and its '!' and '?', as the general
// reader cuts them: the length of what is left.
size_t CoreLength(const char* text, size_t n) {
  while (n && (text[n - 1] == '!' || text[n - 1] == '?')) --n;
  if (n && text[n - 1] == '#') return n - 1;
  if (n && text[n - 1] == '+') return n >= 2 && text[n - 2] == '+' ? n - 2 : n - 1;
  return n;
}

// Pawn texts: "e4", "exd5", each perhaps with "=Q" or "Q" after it.
bool ParsePawnText(const char* s, size_t n, PlainText* t) {
  if (n >= 3 && PromotionOfLetter(s[n - 1]) >= 0) {
    t->promotion = PromotionOfLetter(s[--n]);
    if (s[n - 1] == '=') --n;
  }
  if (n == 4 && s[1] == 'x') {
    t->capture = true;
    t->fromFile = s[0] - 'a';
  } else if (n != 2) {
    return false;
  }
  if (!IsFileLetter(s[n - 2]) || !IsRankDigit(s[n - 1])) return false;
  t->piece = kWPawn;
  t->to = Square(s[n - 2] - 'a', s[n - 1] - '1');
  return true;
}

// Piece texts: letter, then file, rank, 'x' as needed, then the target.
bool ParsePieceText(const char* s, size_t n, PlainText* t) {
  t->piece = WhitePieceOfLetter(s[0]);
  if (!t->piece || n < 3 || !IsFileLetter(s[n - 2]) || !IsRankDigit(s[n - 1])) return false;
  t->to = Square(s[n - 2] - 'a', s[n - 1] - '1');
  size_t i = 1, end = n - 2;
  if (i < end && IsFileLetter(s[i])) t->fromFile = s[i++] - 'a';
  if (i < end && IsRankDigit(s[i])) t->fromRank = s[i++] - '1';
  if (i < end && s[i] == 'x') t->capture = true, ++i;
  return i == end;
}

// Finds the one legal move that fits: the men that can reach the target
// are asked in turn; a second legal fit ends the search with none.
class Finder {
 public:
  explicit Finder(const PlainText& t) : text_(t), side_(turn) {}

  Move Find() {
    const int16_t target = board[text_.to];
    if (target != kEmpty && Side[target] == side_) return kNoMove;
    const int16_t piece = int16_t(text_.piece + kBlackOffset * side_);
    if (text_.piece == kWPawn) return FindPawn(target);
    if (text_.promotion >= 0 || (text_.capture && target == kEmpty)) return kNoMove;
    const Move flags = target == kEmpty ? 0 : kCaptureBit;
    const int first = Dirf[piece], last = Dirl[piece];
    for (int d = first; d <= last; ++d) {
      if (!(NotEdge[text_.to] & (1u << d))) continue;
      int from = text_.to + Step[d];
      if (Sweep[piece])
        while (board[from] == kEmpty && from != EdgeSq[text_.to][d]) from += Step[d];
      if (board[from] == piece && !Offer(from, MakeMove(from, text_.to, flags))) return kNoMove;
    }
    return found_;
  }

 private:
  Move FindPawn(int16_t target) {
    const int16_t pawn = PawnOf(side_);
    const int to = text_.to, back = side_ == kWhite ? -8 : 8;
    if (target == kEmpty && !text_.capture && to + back >= 0 && to + back < 64) {
      const int from = to + back;
      if (board[from] == pawn) {
        if (!OfferPawn(from, 0)) return kNoMove;
      } else if (board[from] == kEmpty && RankOf(to) == (side_ == kWhite ? 3 : 4) && board[from + back] == pawn &&
                 text_.promotion < 0) {
        if (!Offer(from + back, MakeMove(from + back, to))) return kNoMove;
      }
    }
    for (int file : {FileOf(to) - 1, FileOf(to) + 1}) {
      const int from = to + back + file - FileOf(to);
      if (file < 0 || file > 7 || from < 0 || from >= 64 || board[from] != pawn) continue;
      if (target != kEmpty) {
        if (!OfferPawn(from, kCaptureBit)) return kNoMove;
      } else if (to == enpas && text_.promotion < 0) {
        if (!Offer(from, MakeMove(from, to, kEnPassantBits))) return kNoMove;
      }
    }
    return found_;
  }

  // A pawn's move from the seventh rank is the promotion the text names, a
  // queen when it names none; elsewhere a promotion text fits nothing.
  bool OfferPawn(int from, Move flags) {
    if (RankOf(from) == SeventhRank(side_))
      return Offer(from, MakePromotion(from, text_.to, text_.promotion < 0 ? kPromoQueen : text_.promotion, flags));
    return text_.promotion >= 0 || Offer(from, MakeMove(from, text_.to, flags));
  }

  // False when the move is a second legal one that fits.
  bool Offer(int from, Move m) {
    if ((text_.fromFile >= 0 && FileOf(from) != text_.fromFile) ||
        (text_.fromRank >= 0 && RankOf(from) != text_.fromRank) || !legalmove(m))
      return true;
    if (found_) return false;
    found_ = m;
    return true;
  }

  const PlainText& text_;
  const int side_;
  Move found_ = kNoMove;
};

}  // namespace

Move ReadPlainMove(const char* text, PlainMoveText* parsed) {
  if (!validbd || PieceNames != gPieceNames[0]) return kNoMove;
  const size_t length = strnlen(text, kPlainTextMax);
  if (length == kPlainTextMax) return kNoMove;
  const size_t n = CoreLength(text, length);
  PlainText t;
  if (n < 2 || !(IsFileLetter(text[0]) ? ParsePawnText(text, n, &t) : ParsePieceText(text, n, &t)))
    return kNoMove;
  const Move m = Finder(t).Find();
  if (m) parsed->doubleReading = (t.piece == kWPawn && t.capture && text[0] == 'b') || FileOf(t.to) == 1;
  return m;
}
