// Legality by pin and check-line reasoning, check states, and the settled
// value of a double check.
#include <gtest/gtest.h>

#include "ChessTestUtil.h"

namespace {

struct LegalityCase {
  const char* what;
  const char* fen;
  const char* move;  // UCI text of a pseudo-legal move
  bool legal;
};

TEST(Legality, Table) {
  const LegalityCase cases[] = {
      {"pinned knight", "4k3/4r3/8/8/8/8/4N3/4K3 w - - 0 1", "e2c3", false},
      {"pinned bishop along its pin", "4k3/8/8/7b/8/8/4B3/3K4 w - - 0 1", "e2h5", true},
      {"pinned bishop off its pin", "4k3/8/8/7b/8/8/4B3/3K4 w - - 0 1", "e2d3", false},
      {"en passant uncovers the rank", "8/8/8/KPp4r/8/8/8/7k w - c6 0 1", "b5c6", false},
      {"en passant uncovers a diagonal", "8/k7/8/8/2pP4/8/5B2/7K b - d3 0 1", "c4d3", false},
      {"en passant takes the checker", "8/8/8/2k5/3Pp3/8/8/4K3 b - d3 0 1", "e4d3", true},
      {"castling through an attacked square", "4k3/8/8/8/8/8/5r2/R3K2R w KQ - 0 1", "e1g1", false},
      {"castling on the free wing", "4k3/8/8/8/8/8/5r2/R3K2R w KQ - 0 1", "e1c1", true},
      {"castling into check", "4k3/8/8/8/8/8/6r1/R3K2R w KQ - 0 1", "e1g1", false},
      {"castling out of check", "4k3/8/8/8/8/8/4r3/R3K2R w KQ - 0 1", "e1c1", false},
      {"castling without the right", "4k3/8/8/8/8/8/8/R3K2R w Q - 0 1", "e1g1", false},
      {"castling past an attacked b-file", "4k3/8/8/8/8/8/1r6/R3K3 w Q - 0 1", "e1c1", true},
      {"king steps back along the checking line", "4k3/8/8/8/4r3/8/4K3/8 w - - 0 1", "e2e1", false},
      {"king steps aside", "4k3/8/8/8/4r3/8/4K3/8 w - - 0 1", "e2d1", true},
      {"block a check", "4k3/8/8/8/4r3/8/8/3BK3 w - - 0 1", "d1e2", true},
      {"ignore a check", "4k3/8/8/8/4r3/8/8/3BK3 w - - 0 1", "d1c2", false},
      {"piece moves in double check", "4k3/8/8/8/1b6/8/8/r3K1N1 w - - 0 1", "g1e2", false},
      {"king moves in double check", "4k3/8/8/8/1b6/8/8/r3K1N1 w - - 0 1", "e1f2", true},
  };
  for (const LegalityCase& c : cases) {
    SetFen(c.fen);
    const Move m = FindMove(c.move);
    ASSERT_NE(m, kNoMove) << c.what;
    EXPECT_EQ(legalmove(m), c.legal ? 1 : 0) << c.what;
  }
}

TEST(Legality, PinnedKnightHasMovesButNoLegalOnes) {
  SetFen("4k3/4r3/8/8/8/8/4N3/4K3 w - - 0 1");
  Move buf[kMaxManMoves + 1];
  EXPECT_EQ(genMovesFromSq(12, buf), 6);
  const Filter fromKnight = {0, 0, 12, -1};
  MoveList list;
  EXPECT_EQ(genmovelist(&fromKnight, list.move), 0);
}

TEST(Legality, KingCapturePreferenceAcceptsEveryPseudoLegalMove) {
  SetFen("4k3/8/8/8/8/8/5r2/R3K2R w Q - 0 1");
  const Move shortCastle = FindMove("e1g1");
  EXPECT_FALSE(legalmove(shortCastle));
  gPrefsKingCapture = 1;
  EXPECT_TRUE(legalmove(shortCastle)) << "no right, attacked square: accepted";
  MoveList pseudo, legal;
  pseudo.count = genmoves(nullptr, pseudo.move);
  legal.count = movelist(legal.move);
  EXPECT_EQ(legal.count, pseudo.count);
  // The knight on d2 is pinned by the bishop: its moves count all the same.
  SetFen("4k3/8/8/8/1b6/8/3N1r2/R3K2R w Q - 0 1");
  pseudo.count = genmoves(nullptr, pseudo.move);
  legal.count = movelist(legal.move);
  gPrefsKingCapture = 0;
  EXPECT_EQ(legal.count, pseudo.count);
}

TEST(Legality, DoubleCheckValue) {
  // Rook a1 and bishop b4 check together: the first checker in list order
  // (a1) gives a1 * 4 + 1, and a double check adds bit 1: 3.
  SetFen("4k3/8/8/8/1b6/8/8/r3K1N1 w - - 0 1");
  EXPECT_EQ(incheck, 0 * 4 + 3);
  MoveList list;
  list.count = movelist(list.move);
  for (Move m : list) EXPECT_EQ(MoveFrom(m), 4) << "only the king moves";

  // A knight move with a discovered rook check: the direct checker's square.
  SetFen("4k3/8/8/8/4N3/8/8/4R1K1 w - - 0 1");
  const Move knight = FindMove("e4d6");
  EXPECT_EQ(checkmove(knight), 43 * 4 + 3);
  mkmove(knight);
  EXPECT_TRUE(incheck & 2);
  EXPECT_EQ(checkpos() & 3, 3);
}

TEST(Legality, CheckStatesOfMoves) {
  struct Case {
    const char* fen;
    const char* move;
    int16_t state;
  };
  const Case cases[] = {
      {"3k4/8/8/8/8/8/8/R3K3 w Q - 0 1", "e1c1", 3 * 4 + 1},       // the castled rook checks from d1
      {"4k3/1P6/8/8/8/8/8/K7 w - - 0 1", "b7b8q", 57 * 4 + 1},     // a promoted queen along rank 8
      {"4k3/1P6/8/8/8/8/8/K7 w - - 0 1", "b7b8n", 0},              // a knight on b8 does not
      {"8/8/1k6/2b5/2pP4/8/5K2/8 b - d3 0 1", "c4d3", 34 * 4 + 1}, // en passant opens c5-f2
      {"8/8/8/8/k1pP3R/8/8/4K3 b - d3 0 1", "c4d3", 0},           // Black's own rank: no check
      {"8/8/8/K1pP3r/8/8/8/4k3 w - c6 0 1", "d5c6", 0},
      {"8/8/8/k1pP3R/8/8/8/4K3 w - c6 0 1", "d5c6", 39 * 4 + 1},  // both pawns leave rank 5
      {"4k3/8/8/8/8/8/8/4K2R w K - 0 1", "h1h8", 63 * 4 + 1},
      {"4k3/8/8/8/8/8/4B3/4R1K1 w - - 0 1", "e2b5", 33 * 4 + 3},   // direct and discovered
      // En passant opens f8-f3 and h5-f3 at once: a double check.
      {"5rk1/p5pp/8/3p3q/1P3pP1/2R2K2/5P1P/3Q2NR b - g3 0 28", "f4g3", 61 * 4 + 3},
  };
  for (const Case& c : cases) {
    SetFen(c.fen);
    const Move m = FindMove(c.move);
    ASSERT_NE(m, kNoMove) << c.fen << " " << c.move;
    EXPECT_EQ(checkmove(m), c.state) << c.fen << " " << c.move;
    int16_t flags = 0;
    EXPECT_EQ(ckmove(m, &flags) != 0, c.state != 0);
    EXPECT_EQ(flags & 0x20, 0x20);
  }
}

TEST(Legality, MoveFlags) {
  SetFen("r3k3/1P6/8/3pP3/8/8/8/R3K2R w KQ d6 0 1");
  EXPECT_EQ(moveflags(49, 56, FindMove("b7a8q")), 1 | 2);
  EXPECT_EQ(moveflags(49, 57, FindMove("b7b8q")), 2);
  EXPECT_EQ(moveflags(36, 43, FindMove("e5d6")), 9);
  EXPECT_EQ(moveflags(4, 6, FindMove("e1g1")), 4);
  EXPECT_EQ(moveflags(4, 5, FindMove("e1f1")), 0);
  EXPECT_EQ(moveflags(0, 56, FindMove("a1a8")), 1);
}

TEST(Legality, MateTestAndFilters) {
  setposition(nullptr);
  EXPECT_EQ(ismate(), 0);
  MoveList list;
  EXPECT_EQ(movelist(list.move), 20);
  EXPECT_EQ(countmoves(), 20);
  const Filter knights = {0, kWKnight, -1, -1}, toF3 = {0, 0, -1, 21};
  EXPECT_EQ(genmovelist(&knights, list.move), 4);
  EXPECT_EQ(genmovelist(&toF3, list.move), 2);
  EXPECT_EQ(list.move[0], 0x0615);  // Ng1-f3 before f2-f3: knights come before pawns
  EXPECT_EQ(list.move[1], 0x0D15);
  EXPECT_EQ(list.move[2], kNoMove);

  SetFen("4k3/8/8/3p4/4P3/8/8/4K3 w - - 0 1");
  const Filter captures = {1, 0, -1, -1};
  EXPECT_EQ(genmovelist(&captures, list.move), 1);

  SetFen("k7/8/1Q6/8/8/8/8/7K b - - 0 1");  // stalemate
  EXPECT_EQ(ismate(), 1);
  EXPECT_EQ(countmoves(), 0);
}

TEST(Legality, ForAllMovesStopsAtTheCallersWord) {
  setposition(nullptr);
  struct Seen {
    int calls = 0;
  } seen;
  auto stopAtThird = [](Move, void* context) -> int16_t { return ++static_cast<Seen*>(context)->calls == 3 ? 7 : 0; };
  EXPECT_EQ(forallmoves(nullptr, stopAtThird, &seen), 7);
  EXPECT_EQ(seen.calls, 3);
  auto never = [](Move, void*) -> int16_t { return 0; };
  EXPECT_EQ(forallmoves(nullptr, never, nullptr), 0);
}

TEST(Legality, AnyAttackReadsTheEvaluatorsTableWhileValid) {
  setposition(nullptr);
  EXPECT_FALSE(anyattack(36, kWhite));
  Atk[kWhite][36] = 0x4001;  // one pawn attack, as the evaluator would record it
  atkdataok = 1;
  EXPECT_TRUE(anyattack(36, kWhite));
  mkmove(0x0C1C);  // every move clears the table's validity
  EXPECT_FALSE(atkdataok);
  Atk[kWhite][36] = 0;
}

TEST(Legality, AttackHelpers) {
  setposition(nullptr);
  EXPECT_TRUE(sqatk(kWKnight, 6, 21));
  EXPECT_FALSE(sqatk(kWKnight, 6, 22));
  EXPECT_TRUE(sqatk(kWPawn, 12, 21));    // e2 pawn attacks f3
  EXPECT_FALSE(sqatk(kWPawn, 12, 20));   // not e3
  EXPECT_TRUE(sqatk(kBPawn, 52, 43));    // e7 pawn attacks d6
  EXPECT_FALSE(sqatk(kWRook, 0, 24));    // a2 pawn blocks
  EXPECT_TRUE(sqatk(kWRook, 0, 8));
  EXPECT_FALSE(sqatk(kWBishop, 2, 10));  // not along its lines
  EXPECT_TRUE(anyattack(21, kWhite));
  EXPECT_FALSE(anyattack(28, kWhite));
  EXPECT_TRUE(anyattack(45, kBlack));
}

}  // namespace
