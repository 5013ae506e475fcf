// Perft counts against the published numbers, and a checked walk: at every
// node the incremental hash equals the hash from scratch, the board is
// consistent, and every unmove restores every field.
#include <gtest/gtest.h>

#include <cctype>

#include "ChessTestUtil.h"
#include "PerftSuite.h"
#include "chess/Perft.h"

namespace {

// The sanitizer build runs some ten times slower: it stops at smaller trees
// and leaves the deep counts to the release build and bench/perft.
#if defined(__SANITIZE_ADDRESS__)
constexpr uint64_t kMostNodes = 5000000;
#else
constexpr uint64_t kMostNodes = 200000000;
#endif

class PublishedPerft : public testing::TestWithParam<PerftPosition> {};

TEST_P(PublishedPerft, NodeCounts) {
  const PerftPosition& p = GetParam();
  for (size_t depth = 1; depth <= p.nodes.size(); ++depth) {
    if (p.nodes[depth - 1] > kMostNodes) break;
    SetFen(p.fen);
    EXPECT_EQ(perft(int(depth)), p.nodes[depth - 1]) << p.name << " depth " << depth;
  }
  EXPECT_TRUE(ScriptedAlerts::log.empty()) << "the debug build's board check failed";
}

INSTANTIATE_TEST_SUITE_P(Suite, PublishedPerft, testing::ValuesIn(PerftSuite()),
                         [](const testing::TestParamInfo<PerftPosition>& info) {
                           std::string name = info.param.name;
                           for (char& c : name)
                             if (!isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

TEST(Perft, CheckedWalkKeepsEveryFieldAndHash) {
  struct Case {
    const char* fen;
    int depth;
  };
  const Case cases[] = {
      {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 3},
      {"8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1", 4},
      {"r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1", 3},
      {"rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8", 3},
      {"8/8/1k6/2b5/2pP4/8/5K2/8 b - d3 0 1", 4},
      // En passant with a double discovered check (from a real game).
      {"5rk1/p5pp/8/3p3q/1P3pP1/2R2K2/5P1P/3Q2NR b - g3 0 28", 3},
  };
  for (const Case& c : cases) {
    SetFen(c.fen);
    bool ok = true;
    CheckedWalk(c.depth, &ok);
    EXPECT_TRUE(ok) << c.fen;
  }
}

TEST(Perft, ReplayedMovesReuseTheirRecords) {
  // Step through a game, back to the start and forward again: the replay
  // reuses the undo records and ends in the same state.
  setposition(nullptr);
  Play("e2e4 e7e5 d1h5 b8c6 f1c4 g8f6 h5f7");
  const Snapshot end = Snapshot::Take();
  const int16_t reached = maxCount;
  MoveList line;
  line.count = 0;
  for (int ply = moveCount - 1; ply >= 0; --ply) line.move[line.count++] = savedMoves[ply].move;
  while (moveCount > 0) unmove();
  for (int i = line.count - 1; i >= 0; --i) mkmove(line.move[i]);
  EXPECT_TRUE(Snapshot::Take() == end);
  EXPECT_EQ(maxCount, reached);
  EXPECT_EQ(incheck, 53 * 4 + 1);  // Qxf7 mates from f7
}

}  // namespace
