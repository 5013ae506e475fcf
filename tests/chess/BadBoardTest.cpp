// Boards that are not legal positions: they are set as they are (or made
// safe), marked invalid where they break the rules, and never corrupt the
// piece lists or overrun a move buffer.
#include <gtest/gtest.h>

#include <algorithm>

#include "ChessTestUtil.h"
#include "chess/GameStatus.h"

namespace {

// A move buffer with a guard zone behind it.
struct GuardedMoves {
  Move move[kMaxMoves + 1];
  Move guard[16];
  GuardedMoves() { std::fill(std::begin(guard), std::end(guard), Move(0xA5A5)); }
  bool intact() const {
    return std::all_of(std::begin(guard), std::end(guard), [](Move m) { return m == 0xA5A5; });
  }
};

// Generates from every square and for the side, makes and takes back every
// pseudo-legal move, and walks two plies of legal moves, checking the board
// throughout.
void Exercise(const std::string& what) {
  SCOPED_TRACE(what);
  ASSERT_TRUE(boardok());
  for (int sq = 0; sq < 64; ++sq) {
    GuardedMoves buf;
    const int n = genMovesFromSq(int16_t(sq), buf.move);
    EXPECT_LE(n, kMaxManMoves);
    EXPECT_TRUE(buf.intact());
  }
  GuardedMoves all;
  const int n = genmoves(nullptr, all.move);
  EXPECT_LE(n, kMaxMoves);
  EXPECT_TRUE(all.intact());
  const Snapshot before = Snapshot::Take();
  for (int i = 0; i < n; ++i) {
    legalmove(all.move[i]);
    checkmove(all.move[i]);
    mkmove(all.move[i]);
    EXPECT_TRUE(boardok()) << UciText(all.move[i]);
    getstatus();
    unmove();
    ASSERT_TRUE(Snapshot::Take() == before) << UciText(all.move[i]);
  }
  bool ok = true;
  CheckedWalk(2, &ok);
  EXPECT_TRUE(ok);
}

TEST(BadBoard, FenPositions) {
  struct Case {
    const char* what;
    const char* fen;
    bool valid;
  };
  const Case cases[] = {
      {"no White king", "4k3/8/8/8/8/8/8/R7 w - - 0 1", false},
      {"no king at all", "8/8/8/3q4/8/8/8/R7 w - - 0 1", false},
      {"two White kings", "4k3/8/8/8/8/8/8/3KK3 w - - 0 1", false},
      {"two kings to move against none", "8/8/8/8/8/8/8/3KK3 b - - 0 1", false},
      {"pawns on the back ranks", "P3k2p/8/8/8/8/8/8/p3K2P w - - 0 1", false},
      {"Black pawns on rank 1 to move", "4k3/8/8/8/8/8/8/pp2K3 b - - 0 1", false},
      {"forty queens", "QQQQQQQQ/QQQQQQQQ/QQQQQQQQ/QQQQQQQQ/QQQQQQQQ/8/8/k6K w - - 0 1", false},
      {"a full board", "rrrrrrrk/qqqqqqqq/bbbbbbbb/nnnnnnnn/NNNNNNNN/BBBBBBBB/QQQQQQQQ/RRRRRRRK w - - 0 1", false},
      {"king in check of the side not to move", "4k3/8/8/8/8/8/8/4R1K1 w - - 0 1", false},
      {"castling rights without rooks", "4k3/8/8/8/8/8/8/4K3 w KQkq - 0 1", true},
      {"en passant with no pawn behind it", "4k3/8/8/8/8/8/8/4K3 w - e6 0 1", true},
      {"en passant on the wrong rank", "4k3/8/8/4p3/8/8/8/4K3 w - e4 0 1", true},
  };
  for (const Case& c : cases) {
    SetFen(c.fen);
    EXPECT_EQ(validbd != 0, c.valid) << c.what;
    if (!c.valid) {
      EXPECT_EQ(getstatus(), 0) << c.what;
    }
    EXPECT_EQ(enpas, kNoSquare) << c.what;
    EXPECT_EQ(cstat, 0) << c.what;
    Exercise(c.what);
  }
}

TEST(BadBoard, RecordFieldsOutOfRange) {
  Board b = stdBoard;
  b.square[27] = 13;    // no such piece code
  b.square[28] = -3;
  b.square[36] = 200;
  b.side = 5;
  b.castling = 0x7FFF;
  b.enpas = 300;
  setposition(&b);
  EXPECT_FALSE(validbd);
  EXPECT_EQ(getstatus(), 0);
  EXPECT_EQ(board[27], kEmpty);
  EXPECT_EQ(board[36], kEmpty);
  EXPECT_EQ(turn, kBlack);
  EXPECT_EQ(cstat, kCastleAll);
  EXPECT_EQ(enpas, kNoSquare);
  Exercise("codes out of range");

  b = stdBoard;
  b.enpas = -7;
  setposition(&b);
  EXPECT_TRUE(validbd);
  EXPECT_EQ(enpas, kNoSquare);
}

#ifndef NDEBUG
TEST(BadBoard, DebugBuildChecksTheBoardAfterUnmove) {
  setposition(nullptr);
  mkmove(0x0C1C);
  matvl[kWhite] += 1;  // a fault the undo record does not repair
  unmove();
  ASSERT_EQ(ScriptedAlerts::log.size(), 1u);
  EXPECT_EQ(ScriptedAlerts::log[0].alertID, 253);
}
#endif

TEST(BadBoard, UndoStackLimits) {
  setposition(nullptr);
  unmove();  // nothing made: nothing happens
  EXPECT_EQ(moveCount, 0);
  EXPECT_TRUE(boardok());

  const Move shuffle[] = {0x0615, 0x3E2D, 0x1506, 0x2D3E};  // Nf3 Nf6 Ng1 Ng8
  int made = 0;
  while (mkmove(shuffle[made % 4])) ++made;
  EXPECT_EQ(made, kUndoPlies);
  EXPECT_EQ(moveCount, kUndoPlies);
  while (moveCount > 0) unmove();
  EXPECT_EQ(gethash(), 0x110f40056bf36b8bull);
  EXPECT_TRUE(boardok());
}

}  // namespace
