#include "chess/ParseSetup.h"

#include <cctype>
#include <cstring>

#include "chess/MoveInput.h"
#include "chess/TextScan.h"

namespace {

// Castling rights the placement allows: king on its e-file square with the
// rook in its corner.
int16_t DefaultCastling(const Board& b) {
  int16_t rights = 0;
  if (b.square[4] == kWKing) {
    if (b.square[7] == kWRook) rights |= kCastleWK;
    if (b.square[0] == kWRook) rights |= kCastleWQ;
  }
  if (b.square[60] == kBKing) {
    if (b.square[63] == kBRook) rights |= kCastleBK;
    if (b.square[56] == kBRook) rights |= kCastleBQ;
  }
  return rights;
}

// The en-passant square `sq` stands when a pawn of the side to move is
// beside the pawn that just made the double step.
bool CanTakeEnPassant(const Board& b, int sq) {
  int pawnRank = b.side == kWhite ? 4 : 3;
  int16_t pawn = PawnOf(b.side);
  int file = FileOf(sq);
  return (file > 0 && b.square[Square(file - 1, pawnRank)] == pawn) ||
         (file < 7 && b.square[Square(file + 1, pawnRank)] == pawn);
}

bool WordAt(const char* text, int32_t length, int32_t i, const char* word) {
  int32_t n = int32_t(std::strlen(word));
  return i + n <= length && std::memcmp(text + i, word, size_t(n)) == 0;
}

}  // namespace

Boolean ParseSetup(const char* text, int32_t length, int32_t* pos, Board* board) {
  Board b{};
  b.enpas = kNoSquare;
  *board = b;
  int32_t i = *pos;
  const char* letters = CharAt(text, length, i) == '/' ? PieceNames : gPieceNames[0];

  int filled = 0, kings[2] = {0, 0};
  while (filled < 64) {
    if (i >= length) return 0;
    char c = text[i++];
    if (c == '\n' || c == ' ' || c == ',' || c == '/') continue;
    if (c == '.') {
      ++filled;
    } else if (c >= '1' && c <= '8') {
      filled += c - '0';
    } else {
      const char* letter = c ? std::strchr(letters, std::toupper(uint8_t(c))) : nullptr;
      if (!letter) return 0;
      int16_t piece = int16_t(letter - letters + 1 + (std::islower(uint8_t(c)) ? kBlackOffset : 0));
      if (piece == kWKing) ++kings[0];
      if (piece == kBKing) ++kings[1];
      b.square[Square(filled % 8, 7 - filled / 8)] = piece;
      ++filled;
    }
  }
  if (filled != 64 || kings[0] != 1 || kings[1] != 1) return 0;

  char c = CharAt(text, length, i);
  if (c == ' ' || c == ',' || c == '/') ++i;
  if (WordAt(text, length, i, "white")) {
    i += 5;
  } else if (WordAt(text, length, i, "black")) {
    b.side = kBlack, i += 5;
  } else if (CharAt(text, length, i) == 'w') {
    ++i;
  } else if (CharAt(text, length, i) == 'b') {
    b.side = kBlack, ++i;
  }

  const int16_t defaults = DefaultCastling(b);
  b.castling = defaults;
  c = CharAt(text, length, i);
  if (c == ' ' || (c == ',' && std::strchr("KQkq-", CharAt(text, length, i + 1)) && CharAt(text, length, i + 1))) {
    ++i;
    int16_t read = 0;
    for (const char* k; (k = std::strchr("KQkq-", CharAt(text, length, i))) && CharAt(text, length, i); ++i)
      if (*k != '-') read |= int16_t(1 << (k - "KQkq-"));
    b.castling = int16_t(read & defaults);
  }

  c = CharAt(text, length, i);
  if (c == ',' || c == ' ') {
    char file = CharAt(text, length, i + 1), rank = CharAt(text, length, i + 2);
    if (file >= 'a' && file <= 'h' && rank == (b.side == kWhite ? '6' : '3')) {
      int sq = Square(file - 'a', rank - '1');
      if (CanTakeEnPassant(b, sq)) b.enpas = int16_t(sq);
      i += 3;
    } else if (file == ' ' || file == '-') {
      i += 2;
    }
  }

  while (i < length && (IsBlankChar(text[i]) || IsDigitChar(text[i]))) ++i;
  if (CharAt(text, length, i) == '/') ++i;
  if (i < length) ++i;
  *board = b;
  *pos = i;
  return 1;
}
