// Endgame tables: index, lookups, verdicts and best moves, checked against
// known endgame facts and, where installed, stockfish.
#include <cstring>
#include <string>

#include "ChessTestUtil.h"
#include "EndgameTestSupport.h"
#include "chess/EndgameIndex.h"
#include "chess/GameStatus.h"
#include "chess/MoveGen.h"

namespace {

constexpr int16_t K = kWKing, Q = kWQueen, R = kWRook, B = kWBishop, N = kWKnight, P = kWPawn;
constexpr int16_t k = kBKing, q = kBQueen;

// Moves until mate of the side to move, from its loss value.
int LossIn(int16_t value) {
  bool longDistance;
  return LossMoves(value, &longDistance);
}

// The first table of the volume lists that fits the men.
std::string FirstFit(const std::vector<Man>& men, int side) {
  std::vector<int16_t> codes;
  for (const Man& m : men) codes.push_back(m.code);
  const char* table = FirstFittingTable(codes.data(), int(men.size()), side);
  return table ? table : "";
}

// Longest loss over the positions with Black to move and White's king on
// the squares the pawnless index keeps (every other position is a mirror
// image of one of these); *longest is set to one such position.
int LongestLoss(int16_t piece, Board* longest) {
  int most = -1;
  for (int wk = 0; wk < 64; ++wk) {
    const int tableSquare = FileOf(wk) + 8 * (7 - RankOf(wk));
    if (((htab[tableSquare] >> 4) & 3) != 0 || htab[tableSquare] >> 6 == 2) continue;
    for (int bk = 0; bk < 64; ++bk)
      for (int sq = 0; sq < 64; ++sq) {
        if (bk == wk || sq == wk || sq == bk) continue;
        SetMen({{K, wk}, {k, bk}, {piece, sq}}, kBlack);
        if (!validbd) continue;
        const int16_t v = evalendgame();
        EXPECT_NE(v, kNotInTables);
        if (v != 0 && v != kNotInTables && LossIn(v) > most) most = LossIn(v), getposition(longest);
      }
  }
  return most;
}

// Plays the tables' moves for both sides from a position with the loser to
// move: the number of moves the winner needs to mate, -1 if it does not.
int MovesToMate() {
  const int start = moveCount;
  for (int ply = 0; ply < 200; ++ply) {
    if (getstatus() & kStatusMated) break;
    const Move m = endgame();
    if (!m) return -1;
    mkmove(m);
  }
  const bool mated = getstatus() & kStatusMated;
  const int plies = moveCount - start;
  while (moveCount > start) unmove();
  return mated ? plies / 2 : -1;
}

}  // namespace

TEST(EndgameIndexTest, KingPairsAndFolding) {
  int pairs = 0;
  for (int c = 0; c < 10; ++c)
    for (int s = 0; s < 64; ++s) pairs += itab[c][s] != kKingPairs;
  EXPECT_EQ(pairs, kKingPairs);
  // Every first-king square folds into the triangle a1-d1-d4.
  for (int sq = 0; sq < 64; ++sq) EXPECT_LT(htab[sq] & 15, 10);
  // A pawn table key whose pawn stands on its first or last rank has no entry.
  const int32_t key[kEndgameMen] = {0, 63, 56 + 3, 0, 0};
  EXPECT_EQ(EndgameIndex(kTablePawn, key), -1);
}

TEST(EndgameIndexTest, FirstFittingTable) {
  // One queen slot stays empty on the first king's square.
  EXPECT_EQ(FirstFit({{K, 4}, {k, 60}, {Q, 3}, {q, 59}}, kWhite), "QQ_Q");
  EXPECT_EQ(FirstFit({{K, 4}, {k, 60}, {Q, 3}}, kBlack), "QQ_Q");
  EXPECT_EQ(FirstFit({{K, 4}, {k, 60}, {R, 3}}, kBlack), "QR_Q");
  EXPECT_EQ(FirstFit({{K, 4}, {k, 60}, {P, 12}}, kBlack), "PQ_Q");
  EXPECT_EQ(FirstFit({{K, 4}, {k, 60}, {P, 12}}, kWhite), "NN_P");
  // Without its pawn no pawn table serves the position.
  EXPECT_EQ(FirstFit({{K, 4}, {k, 60}, {N, 12}, {N, 13}}, kBlack), "NN_N");
}

TEST_F(EndgameTest, SixMenOpenNoFile) {
  SetFen("4k3/8/8/8/8/8/PP6/RNK5 w - - 0 1");
  EXPECT_EQ(useEndgameTables(), 0);
  EXPECT_EQ(evalendgame(), kNotInTables);
  for (const Etab& t : etab) EXPECT_EQ(t.kind, 0);
}

TEST_F(EndgameTest, LongestMatesOfThreeMen) {
  Board longest;
  EXPECT_EQ(LongestLoss(Q, &longest), 10);
  setposition(&longest);
  EXPECT_EQ(MovesToMate(), 10);  // both sides play the tables' moves
  EXPECT_EQ(LongestLoss(R, &longest), 16);
  setposition(&longest);
  EXPECT_EQ(MovesToMate(), 16);
}

TEST_F(EndgameTest, LongestMateOfBishopAndKnight) {
  // BN_N holds King, Bishop and Knight against King with Black to move.
  int best = -1;
  int64_t where = -1;
  ASSERT_TRUE(ForEachStoredEntry(TablesDir() + "BN_N.G", [&](int64_t index, int value) {
    if (value > best) best = value, where = index;
  }));
  EXPECT_EQ(LossIn(int16_t(best)), 33);
  // Back from the index to a position: king pair, bishop, knight.
  const int pair = int(where >> 18), bishop = int(where >> 12) & 63, knight = int(where >> 6) & 63;
  int firstKing = -1, secondKing = -1;
  for (int sq = 0; sq < 64 && firstKing < 0; ++sq) {
    if ((htab[sq] >> 4) != 0 && (htab[sq] >> 6) != 1) continue;
    if (((htab[sq] >> 4) & 3) != 0) continue;
    for (int s = 0; s < 64; ++s)
      if (itab[htab[sq] & 15][s] == pair) firstKing = sq, secondKing = s;
  }
  ASSERT_GE(firstKing, 0);
  const auto boardSquare = [](int t) { return FileOf(t) + 8 * (7 - RankOf(t)); };
  SetMen({{K, boardSquare(firstKing)}, {k, boardSquare(secondKing)}, {B, boardSquare(bishop)},
          {N, boardSquare(knight)}},
         kBlack);
  ASSERT_TRUE(validbd);
  EXPECT_EQ(LossIn(evalendgame()), 33);
  EXPECT_EQ(MovesToMate(), 33);
}

TEST_F(EndgameTest, PawnEndingsWonAndDrawn) {
  struct Case {
    const char* fen;
    bool won;  // for the side with the pawn
  } cases[] = {
      {"7k/8/7K/7P/8/8/8/8 w - - 0 1", false},   // king in front of a rook pawn
      {"7k/8/7K/7P/8/8/8/8 b - - 0 1", false},
      {"4k3/8/5K2/8/4P3/8/8/8 w - - 0 1", true},  // king on a key square
      {"4k3/8/5K2/8/4P3/8/8/8 b - - 0 1", true},
      {"8/8/4k3/8/4K3/4P3/8/8 w - - 0 1", false},  // the opposition holds
      {"8/8/4k3/8/4K3/4P3/8/8 b - - 0 1", true},   // the opposition lost
      {"7k/8/8/P7/8/8/8/7K w - - 0 1", true},      // outside the pawn's square
      {"7k/8/8/P7/8/8/8/7K b - - 0 1", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fen);
    SetFen(c.fen);
    const int16_t v = evalendgame();
    ASSERT_NE(v, kNotInTables);
    if (turn == kBlack) {
      EXPECT_EQ(v != 0, c.won);
    } else {
      EXPECT_EQ(v, 0);
      ASSERT_NE(endgame(), kNoMove);
      EXPECT_EQ(std::strstr(endgameMsg, "lose in") != nullptr, c.won) << endgameMsg;
      EXPECT_EQ(std::strstr(endgameMsg, "drawn") != nullptr, !c.won) << endgameMsg;
    }
  }
}

TEST_F(EndgameTest, VerdictNamesTheSideToMoveNext) {
  // White mates in two: the move leaves Black lost in one.
  SetFen("k7/8/2K5/8/8/8/8/6Q1 w - - 0 1");
  ASSERT_TRUE(validbd);
  Move m = endgame();
  ASSERT_NE(m, kNoMove);
  EXPECT_TRUE(std::strstr(endgameMsg, "(Black to move & lose in ")) << endgameMsg;
  // Mate in one: the value after the move is a mate, and no text is written.
  SetFen("k7/8/1K6/8/8/8/8/6Q1 w - - 0 1");
  ASSERT_TRUE(validbd);
  m = endgame();
  ASSERT_NE(m, kNoMove);
  mkmove(m);
  EXPECT_EQ(getstatus() & kStatusMated, kStatusMated);
  EXPECT_EQ(evalendgame(), 10);
  unmove();
  EXPECT_STREQ(endgameMsg, "");
  // The lost side's longest defence names White as the winner.
  SetFen("8/8/3k4/8/8/8/8/K6R b - - 0 1");
  ASSERT_NE(evalendgame(), 0);
  ASSERT_NE(endgame(), kNoMove);
  EXPECT_TRUE(std::strstr(endgameMsg, "(White to move & win in ")) << endgameMsg;
}

TEST_F(EndgameTest, QueenAgainstRook) {
  SetFen("8/8/3k4/8/8/8/3r4/K6Q b - - 0 1");  // Black to move is lost
  ASSERT_TRUE(validbd);
  const int16_t v = evalendgame();
  ASSERT_NE(v, kNotInTables);
  EXPECT_NE(v, 0);
  SetFen("8/8/3k4/8/8/8/3r4/K6Q w - - 0 1");  // White to move wins
  ASSERT_TRUE(validbd);
  EXPECT_EQ(evalendgame(), 0);
  ASSERT_NE(endgame(), kNoMove);
  EXPECT_TRUE(std::strstr(endgameMsg, "lose in")) << endgameMsg;
}

TEST_F(EndgameTest, UncoveredPositionsGiveNoMove) {
  SetFen("4k3/8/8/8/8/8/8/QQ2K3 w - - 0 1");  // no table made for two queens
  EXPECT_EQ(evalendgame(), kNotInTables);
  EXPECT_EQ(useEndgameTables(), 0);
  EXPECT_EQ(endgame(), kNoMove);
  UseTables(TestTempDir() + "/");  // a folder without tables
  SetFen("4k3/8/8/8/8/8/8/Q3K3 w - - 0 1");
  EXPECT_EQ(evalendgame(), kNotInTables);
  EXPECT_EQ(endgame(), kNoMove);
}

TEST_F(EndgameTest, TablesServeEitherSideToMove) {
  SetFen("4k3/8/8/8/8/8/8/Q3K3 b - - 0 1");
  EXPECT_EQ(useEndgameTables(), 1);
  EXPECT_EQ(turn, kBlack);
}

TEST_F(EndgameTest, StoredFiftyInAMateCountsAsMate) {
  // Rewrite the escaped value 10 (mated now) of QQ_Q as 50: a mated side
  // still reads 10.
  int changed = 0;
  UseTables(ChangedQueenTable([&](std::vector<uint8_t>* b) {
    const Layout l(*b);
    for (uint32_t i = 0; i < Word(*b, l.t2); ++i)
      if (Word(*b, l.t2 + 4 + 4 * i) == (0x800000 | 10)) PutWord(b, l.t2 + 4 + 4 * i, 0x800000 | 50), ++changed;
  }));
  ASSERT_GT(changed, 0);
  SetFen("k5Q1/8/1K6/8/8/8/8/8 b - - 0 1");
  ASSERT_EQ(getstatus() & kStatusMated, kStatusMated);
  EXPECT_EQ(evalendgame(), 10);
}

TEST_F(EndgameTest, LongestMateOfQueenAgainstRook) {
  // QR_R holds King and Queen against King and Rook with Black to move.
  int best = -1;
  ASSERT_TRUE(ForEachStoredEntry(TablesDir() + "QR_R.G", [&](int64_t, int value) { best = std::max(best, value); }));
  EXPECT_EQ(LossIn(int16_t(best)), 35);
}
