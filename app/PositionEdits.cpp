/*
 * Edits a whole position in place: the square codes together with the side, castling and
 * en-passant fields. Mirrored squares differ only in rank, so looping over the first 32 squares
 * handles each pair once; going on to 64 would undo the work.
 */
#include "app/PositionEdits.h"

#include <utility>

namespace {

int16_t OtherColour(int16_t code) {
  if (code >= kWPawn && code <= kWKing) return int16_t(code + kBlackOffset);
  if (code >= kBPawn && code <= kBKing) return int16_t(code - kBlackOffset);
  return code;
}

}  // namespace

void SwapColours(Board* board) {
  for (int sq = 0; sq < 32; ++sq) {
    const int16_t mirrored = MirroredSquare(sq);
    const int16_t here = board->square[sq];
    board->square[sq] = OtherColour(board->square[mirrored]);
    board->square[mirrored] = OtherColour(here);
  }
  board->side = int16_t(1 - board->side);
  // Exchanges the lower and upper pair of bits, one pair per colour: 0111 becomes 1101.
  board->castling = int16_t(((board->castling >> 2) & 3) | ((board->castling & 3) << 2));
  if (board->enpas >= 0) board->enpas = MirroredSquare(board->enpas);
}

void MirrorSquareMarks(uint8_t marks[64]) {
  for (int sq = 0; sq < 32; ++sq) std::swap(marks[sq], marks[MirroredSquare(sq)]);
}

void ClearBoard(Board* board) {
  *board = Board{};
  board->side = kWhite;
  board->castling = 0;
  board->enpas = kNoSquare;
}
