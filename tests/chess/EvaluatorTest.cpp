// The static evaluator: the examples of its rules, and its attack table
// against the rules core's own attack test.
#include "ChessTestUtil.h"
#include "chess/Evaluator.h"
#include "chess/Search.h"
#include "EndgameTestSupport.h"

TEST(EvaluatorTest, CentrePawnScoresHigher) {
  setposition(nullptr);
  EXPECT_GT(evalmove3(FindMove("e2e4")), evalmove3(FindMove("a2a3")));
  EXPECT_EQ(evalmove(FindMove("e2e4")), evalmove3(FindMove("e2e4")));
  EXPECT_EQ(stage, 0);
}

TEST(EvaluatorTest, HangingKnightLosesHalfItsValue) {
  // The knight on e5 is attacked by the pawn on d6; scored with Black and
  // with White to move, only the first counts it as hanging.
  const auto hangingLoss = [](const char* placement) {
    SetFen((std::string(placement) + " b - - 0 1").c_str());
    const int blackToMove = evalp();
    SetFen((std::string(placement) + " w - - 0 1").c_str());
    return blackToMove + evalp();
  };
  EXPECT_EQ(hangingLoss("4k3/8/3p4/4N3/8/8/8/6K1"), 150);
  EXPECT_EQ(hangingLoss("4k3/8/3p4/4N3/5P2/8/8/6K1"), 300 >> 4);  // defended by the pawn
  // The move that leaves it hanging: White's material lead (knight against
  // pawn) less Black's positional score, which holds the loss.
  SetFen("4k3/8/3p4/8/8/5N2/8/6K1 w - - 0 1");
  const int toHanging = evalmove3(FindMove("f3e5"));
  SetFen("4k3/8/3p4/4N3/8/8/8/6K1 b - - 0 1");
  const int hanging = evalp();
  EXPECT_EQ(toHanging, 200 - hanging);
}

TEST(EvaluatorTest, RookEndingUsesTheEndingKingTable) {
  SetFen("6k1/7r/8/8/8/8/8/1R2K3 w - - 0 1");
  evalinit();
  EXPECT_EQ(stage, 7);
  // Kings: 18 * 7 / 8 on e1 and 6 * 7 / 8 on g8; rooks: 56 + 20 + 10 for an
  // open file, plus 0 (b1) and 4 (h7) for the distance to the enemy king.
  EXPECT_EQ(evalp(), (15 + 86) - (5 + 90));
}

TEST(EvaluatorTest, AttackTableMatchesTheRulesCore) {
  for (const char* fen : {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
                          "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
                          "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1"}) {
    SCOPED_TRACE(fen);
    SetFen(fen);
    calcattacks();
    EXPECT_TRUE(atkdataok);
    for (int side = 0; side < 2; ++side)
      for (int target = 0; target < 64; ++target) {
        int count = 0;
        for (int16_t sq = next[ListHead(side)]; sq != ListHead(side); sq = next[sq])
          count += sqatk(board[sq], sq, int16_t(target));
        EXPECT_EQ(Atk[side][target] & 0xFF, count) << side << " " << target;
      }
    MoveList list;
    list.count = movelist(list.move);
    mkmove(list.move[0]);
    EXPECT_FALSE(atkdataok);
    unmove();
  }
}

// Attack words worked out by hand: the count of attackers in the low byte,
// or'ed with the bit of each attacking piece type.
TEST(EvaluatorTest, AttackTableHoldsTheAttackerTypes) {
  // White: Ke1 Qd1 Ra5 Nc3 Bf3 Pe4; Black: Ke8 Bg8 Nf6 Pc6.
  const char* const kMen = "4k1b1/8/2p2n2/R7/4P3/2N2B2/8/3QK3 w - - 0 1";
  const char* const kStart = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
  struct Case {
    const char* fen;
    int side;
    const char* square;
    uint16_t word;
  } cases[] = {
      {kMen, kWhite, "d5", 0x6E04},  // Q R N P; the B behind e4
      {kMen, kBlack, "d5", 0x7803},  // B N P
      {kMen, kWhite, "d2", 0x0302},  // K Q
      {kMen, kWhite, "b5", 0x2C02},  // R N
      {kMen, kBlack, "b5", 0x4001},  // P
      {kMen, kBlack, "a2", 0x1801},  // B, down the long diagonal
      {kMen, kWhite, "h5", 0x1C02},  // R B
      {kMen, kWhite, "f5", 0x4402},  // R P
      {kMen, kWhite, "d8", 0x0201},  // Q, up the open file
      {kMen, kBlack, "e7", 0x0101},  // K
      {kMen, kWhite, "e7", 0},
      {kStart, kWhite, "d2", 0x3B04},  // K Q B N
      {kStart, kWhite, "f3", 0x6803},  // N P P
      {kStart, kBlack, "d7", 0x3B04},
      {kStart, kBlack, "c6", 0x6803},
      {kStart, kBlack, "e5", 0},
  };
  for (const Case& c : cases) {
    SetFen(c.fen);
    calcattacks();
    EXPECT_EQ(Atk[c.side][Square(c.square[0] - 'a', c.square[1] - '1')], c.word)
        << c.fen << " side " << c.side << " " << c.square;
  }
}

TEST_F(EndgameTest, SearchAnswersFromTheTables) {
  SetFen("8/8/3k4/8/8/8/8/K6R w - - 0 1");
  const Move best = endgame();
  ASSERT_NE(best, kNoMove);
  EXPECT_EQ(search(), best);
  EXPECT_EQ(timeRemaining, 3000);
  EXPECT_EQ(movesRemaining, 15);
  SetFen("4k3/8/8/8/8/8/8/QQ2K3 w - - 0 1");
  EXPECT_EQ(search(), kNoMove);
}
