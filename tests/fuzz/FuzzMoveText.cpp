// One move text read in a chosen position. The first byte picks the
// position, the letter set and whether lower-case letters may name pieces;
// the rest is the text.
#include <string>

#include "FuzzSupport.h"
#include "chess/FenBoard.h"
#include "chess/MoveInput.h"
#include "chess/Position.h"

namespace {

// Positions with castling both ways, en passant, promotions and captures
// by promotion, Black to move, and a rook endgame.
const char* const kPositions[] = {
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 3",
    "n1n5/PPPk4/8/8/8/8/4Kppp/5N1N b - - 0 1",
    "r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1",
    "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
};
constexpr int kPositionCount = sizeof kPositions / sizeof kPositions[0];

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  FuzzInit();
  Board board;
  if (!FenToBoard(kPositions[data[0] % kPositionCount], &board)) __builtin_trap();
  setposition(&board);
  PieceNames = gPieceNames[(data[0] >> 3) % kLetterSets];
  gLowerCasePieces = (data[0] & 0x80) != 0;
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  Refusable([&] {
    MoveErr err{};
    getmove(text.c_str(), &err);
    IsMove(text.data(), int32_t(text.size()));
  });
  return 0;
}
