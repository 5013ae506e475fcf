/*
 * Subtracts the pieces on the board from the start counts, then either charges promotions to the
 * pawns or keeps the difference between the sides.
 */
#include "app/MissingPieces.h"

namespace {

// Pieces of the start position by piece code.
constexpr int16_t kStartCount[kPieceCodes] = {0, 8, 2, 2, 2, 1, 1, 8, 2, 2, 2, 1, 1};

// A side's promoted pieces stand in for its missing pawns.
void SettlePromotions(int16_t* side) {
  int16_t promoted = 0;
  for (int16_t p = kWRook; p <= kWKing; ++p)
    if (side[p] < 0) {
      // A second white queen counts as -1: with three pawns missing, the queen entry becomes 0 and
      // the pawn entry 2.
      promoted = int16_t(promoted - side[p]);
      side[p] = 0;
    }
  side[kWPawn] = int16_t(side[kWPawn] > promoted ? side[kWPawn] - promoted : 0);
}

}  // namespace

void CountMissing(const Board& board, Boolean differenceOnly, int16_t missing[kPieceCodes]) {
  for (int p = 0; p < kPieceCodes; ++p) missing[p] = kStartCount[p];
  for (int16_t code : board.square)
    if (code > kEmpty && code < kPieceCodes) --missing[code];
  if (!differenceOnly) {
    SettlePromotions(missing);
    SettlePromotions(missing + kBlackOffset);
    return;
  }
  for (int16_t k = kWPawn; k <= kWKing; ++k) {
    const int16_t white = missing[k], black = missing[k + kBlackOffset];
    // Negative counts work unsettled: White -1 and Black 0 give 0 and 1.
    missing[k] = white < black ? 0 : int16_t(white - black);
    missing[k + kBlackOffset] = white < black ? int16_t(black - white) : 0;
  }
}
