#include "app/Chess960.h"

#include <algorithm>
#include <random>
#include <string_view>

namespace {

// The squares left after bishops and queen take, from the a-file on, by
// n / 96: knights, rooks and the king between the rooks.
const char kKnightsRooksKing[10][6] = {"NNRKR", "NRNKR", "NRKNR", "NRKRN", "RNNKR",
                                       "RNKNR", "RNKRN", "RKNNR", "RKNRN", "RKRNN"};

int16_t WhiteCode(char letter) {
  switch (letter) {
    case 'N': return kWKnight;
    case 'R': return kWRook;
    default: return kWKing;
  }
}

// Puts `piece` on the `index`-th empty square of the back rank (from 0).
void PlaceOnEmpty(int16_t* rank, int index, int16_t piece) {
  for (int file = 0; file < 8; ++file)
    if (rank[file] == kEmpty && index-- == 0) {
      rank[file] = piece;
      return;
    }
}

}  // namespace

void Chess960Board(int16_t n, Board* out) {
  *out = Board{};
  int16_t* rank = out->square;
  rank[2 * (n % 4) + 1] = kWBishop;
  rank[2 * ((n / 4) % 4)] = kWBishop;
  PlaceOnEmpty(rank, (n / 16) % 6, kWQueen);
  for (char letter : std::string_view(kKnightsRooksKing[n / 96])) PlaceOnEmpty(rank, 0, WhiteCode(letter));
  for (int file = 0; file < 8; ++file) {
    out->square[Square(file, 1)] = kWPawn;
    out->square[Square(file, 6)] = kBPawn;
    out->square[Square(file, 7)] = int16_t(rank[file] + kBlackOffset);
  }
  out->side = kWhite;
  out->castling = kCastleWK | kCastleWQ;
  out->enpas = kNoSquare;
}

int16_t Chess960NumberFromField(ConstStr255Param text) {
  int32_t n = 0;
  bool whole = text[0] > 0;
  for (int i = 1; whole && i <= text[0]; ++i) {
    whole = text[i] >= '0' && text[i] <= '9';
    n = std::min<int32_t>(n * 10 + (text[i] - '0'), kChess960Arrays);
  }
  if (whole && n < kChess960Arrays) return int16_t(n);
  static std::random_device source;
  return int16_t(std::uniform_int_distribution<int>(0, kChess960Arrays - 1)(source));
}
