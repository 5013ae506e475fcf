// The status word: check, mate, stalemate, repetition, fifty moves, bare
// material, invalid positions.
#include <gtest/gtest.h>

#include "ChessTestUtil.h"
#include "chess/GameStatus.h"

namespace {

TEST(Status, Table) {
  struct Case {
    const char* what;
    const char* fen;
    const char* line;  // moves played after the set-up
    int16_t status;
  };
  const Case cases[] = {
      {"start", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "", 0x01},
      {"fool's mate", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "f2f3 e7e5 g2g4 d8h4", 0x87},
      {"check", "4k3/8/8/8/8/8/8/R3K3 w - - 0 1", "a1a8", 0x03},
      {"stalemate", "k7/8/1Q6/8/8/8/8/7K b - - 0 1", "", 0x45},
      {"bare kings", "4k3/8/8/8/8/8/8/4K3 w - - 0 1", "", 0x61},
      {"king and bishop", "4k3/8/8/8/8/8/8/2B1K3 w - - 0 1", "", 0x61},
      {"king and knight", "4k3/2n5/8/8/8/8/8/4K3 w - - 0 1", "", 0x61},
      {"king and two knights", "4k3/8/8/8/8/8/8/1N2K1N1 w - - 0 1", "", 0x01},
      {"king and pawn", "4k3/8/8/8/8/8/4P3/4K3 w - - 0 1", "", 0x01},
      {"bishop each", "4kb2/8/8/8/8/8/8/2B1K3 w - - 0 1", "", 0x01},
      {"bare material after a capture", "4k3/8/8/8/8/8/3r4/4K3 w - - 0 1", "e1d2", 0x61},
      {"two White kings", "4k3/8/8/8/8/8/8/3KK3 w - - 0 1", "", 0},
      {"pawn on rank 8", "3Pk3/8/8/8/8/8/8/4K3 w - - 0 1", "", 0},
      {"side not to move in check", "4k3/8/8/8/8/8/8/4R1K1 w - - 0 1", "", 0},
      {"nine pawns", "4k3/8/8/8/8/P7/PPPPPPPP/4K3 w - - 0 1", "", 0},
  };
  for (const Case& c : cases) {
    SetFen(c.fen);
    Play(c.line);
    EXPECT_EQ(getstatus(), c.status) << c.what;
  }
}

TEST(Status, ThirdOccurrenceCountsOnTheEighthPly) {
  setposition(nullptr);
  const char* shuffle[] = {"g1f3", "g8f6", "f3g1", "f6g8"};
  for (int ply = 1; ply <= 8; ++ply) {
    Play(shuffle[(ply - 1) % 4]);
    EXPECT_EQ(getstatus(), ply == 8 ? 0x49 : 0x01) << "ply " << ply;
  }
}

TEST(Status, LostCastlingRightMakesANewPosition) {
  // Ke1-f2-e1 twice: at ply 8 the placement stands for the third time, but
  // with the castling right the start was another position.
  const char* walk[] = {"e1f2", "e8d7", "f2e1", "d7e8"};
  for (const char* fen : {"4k3/8/8/8/8/8/8/4K2R w K - 0 1", "4k3/8/8/8/8/8/8/4K2R w - - 0 1"}) {
    SetFen(fen);
    const bool withRight = cstat != 0;
    for (int ply = 1; ply <= 9; ++ply) {
      Play(walk[(ply - 1) % 4]);
      const bool third = ply == 9 || (ply == 8 && !withRight);
      EXPECT_EQ(getstatus(), third ? 0x49 : 0x01) << fen << " ply " << ply;
    }
  }
}

TEST(Status, FiftyMoves) {
  SetFen("6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1");
  revMoves = 100;
  EXPECT_EQ(getstatus(), 0x51);
  // A mate given by the move that brings the count to 100.
  revMoves = 99;
  Play("a1a8");
  EXPECT_EQ(revMoves, 100);
  EXPECT_EQ(getstatus(), 0xD7);
  // A pawn move starts the count again.
  SetFen("6k1/5ppp/8/8/8/8/P7/6K1 w - - 0 1");
  revMoves = 99;
  Play("a2a3");
  EXPECT_EQ(revMoves, 0);
}

}  // namespace
