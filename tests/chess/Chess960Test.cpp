// Chess960: recognition and numbering of all 960 start arrays, castling in
// place, and perft against Debian's stockfish (skipped when missing).
#include <gtest/gtest.h>

#include <random>

#include "ChessTestUtil.h"
#include "Stockfish.h"
#include "chess/Perft.h"

namespace {

// Back rank of array n by the standard numbering, built independently of the
// recognition code: light bishop, dark bishop, queen on the n-th free square,
// the knight pair by its index 0..9, then rook, king, rook.
std::string ArrayOf(int n) {
  std::string rank(8, ' ');
  rank[2 * (n % 4) + 1] = 'B';
  n /= 4;
  rank[2 * (n % 4)] = 'B';
  n /= 4;
  auto placeOnFree = [&](int index, char piece) {
    for (char& c : rank)
      if (c == ' ' && index-- == 0) c = piece;
  };
  placeOnFree(n % 6, 'Q');
  n /= 6;
  static const int knightPairs[10][2] = {{0, 1}, {0, 2}, {0, 3}, {0, 4}, {1, 2},
                                         {1, 3}, {1, 4}, {2, 3}, {2, 4}, {3, 4}};
  placeOnFree(knightPairs[n][1], 'N');  // the later one first keeps the index right
  placeOnFree(knightPairs[n][0], 'N');
  placeOnFree(0, 'R');
  placeOnFree(0, 'K');
  placeOnFree(0, 'R');
  return rank;
}

std::string ArrayFen(int n, char side = 'w') {
  std::string white = ArrayOf(n), black = white;
  for (char& c : black) c = char(std::tolower(c));
  return black + "/pppppppp/8/8/8/8/PPPPPPPP/" + white + " " + side + " KQkq - 0 1";
}

TEST(Chess960, EveryArrayIsRecognisedAndNumbered) {
  for (int n = 0; n < 960; ++n) {
    const std::string fen = ArrayFen(n), rank = ArrayOf(n);
    SetFen(fen.c_str());
    ASSERT_EQ(frID, n) << fen;
    EXPECT_TRUE(fischerRandom);
    EXPECT_EQ(iking, int(rank.find('K')));
    EXPECT_EQ(iqr, int(rank.find('R')));
    EXPECT_EQ(ikr, int(rank.rfind('R')));
    EXPECT_EQ(cstat, kCastleAll);
    EXPECT_TRUE(validbd);
  }
  EXPECT_EQ(ArrayOf(518), "RNBQKBNR");
}

TEST(Chess960, RecognitionNeedsTheWholeArrayAndWhiteToMove) {
  setposition(nullptr);  // the built-in start position itself is not numbered
  EXPECT_EQ(frID, -1);
  EXPECT_FALSE(fischerRandom);
  EXPECT_TRUE(validbd);
  EXPECT_EQ(incheck, 0);
  EXPECT_EQ(moveCount, 0);

  Board copy = stdBoard;  // the same array in a record of its own is 518
  copy.castling = 0;
  setposition(&copy);
  EXPECT_EQ(frID, 518);
  EXPECT_EQ(cstat, kCastleAll) << "castling comes from the placement alone";

  const char* notArrays[] = {
      "qnbrkbnr/pppppppp/8/8/8/8/PPPPPPPP/QNBRKBNR b KQkq - 0 1",  // Black to move
      "qnbrkbnr/pppppppp/8/8/8/8/PPPPPPP1/QNBRKBNR w KQkq - 0 1",  // a pawn missing
      "qnbrkbnr/pppppppp/8/8/8/8/PPPPPPPP/QNBRKBRN w KQkq - 0 1",  // Black twin differs
      "rbnbkqnr/pppppppp/8/8/8/8/PPPPPPPP/RBNBKQNR w KQkq - 0 1",  // bishops on one colour
      "nrbqbnrk/pppppppp/8/8/8/8/PPPPPPPP/NRBQBNRK w KQkq - 0 1",  // king not between rooks
  };
  for (const char* fen : notArrays) {
    SetFen(fen);
    EXPECT_EQ(frID, -1) << fen;
    EXPECT_FALSE(fischerRandom) << fen;
    EXPECT_EQ(iking * 100 + ikr * 10 + iqr, 470) << fen;
  }
  SetFen(ArrayFen(0, 'b').c_str());
  EXPECT_EQ(moveCount, 1);
  EXPECT_EQ(startCount, 1);
}

TEST(Chess960, CastlingWithTheKingInPlaceMovesOnlyTheRook) {
  // Array RBBNNQKR: king g1, rooks a1 and h1. Clear f1, then castle short.
  SetFen("rbbnnqkr/pppppppp/8/8/8/8/PPPPPPPP/RBBNNQKR w KQkq - 0 1");
  ASSERT_TRUE(fischerRandom);
  Play("f2f3 a7a6 f1f2 a6a5");
  const Snapshot before = Snapshot::Take();
  const Move castle = MakeMove(6, 6, kSpecialBit);
  ASSERT_TRUE(legalmove(castle));
  mkmove(castle);
  EXPECT_EQ(board[6], kWKing);
  EXPECT_EQ(board[5], kWRook);
  EXPECT_EQ(board[7], kEmpty);
  EXPECT_EQ(cstat & (kCastleWK | kCastleWQ), 0) << "no castling right left";
  EXPECT_TRUE(boardok());
  unmove();
  EXPECT_TRUE(Snapshot::Take() == before);
}

// A Chess960 position after play: the placement of `fen` with the king and
// rook files of the array it came from.
void SetChess960Position(const char* fen, int kingFile, int queenRookFile, int kingRookFile, int16_t rights) {
  SetFen(fen);
  fischerRandom = 1;
  iking = int16_t(kingFile), iqr = int16_t(queenRookFile), ikr = int16_t(kingRookFile);
  cstat = int16_t(casrights() & rights);
  hash = computehash();
}

TEST(Chess960, CastlingRookMayNotUncoverItsKing) {
  // King c1, queen-side rook b1, a Black rook on a1: castling long leaves
  // the king on c1 and takes the rook to d1, opening a1-c1.
  SetChess960Position("1r1k4/8/8/8/8/8/8/rRK4R w - - 0 1", 2, 1, 7, kCastleWK | kCastleWQ);
  ASSERT_EQ(cstat, kCastleWK | kCastleWQ);
  const Move castleLong = MakeMove(2, 2, kSpecialBit);
  ASSERT_EQ(FindMove("c1c1"), castleLong);
  EXPECT_FALSE(legalmove(castleLong));
  EXPECT_TRUE(legalmove(MakeMove(2, 6, kSpecialBit))) << "castling short stays legal";
}

// Compares perft and its per-move split with stockfish, which must agree.
void ExpectStockfishAgrees(Stockfish& engine, const std::string& position, int depth) {
  const StockfishPerft theirs = engine.Perft(position, depth);
  ASSERT_TRUE(theirs.ok) << position << ": " << engine.failure();
  MoveList list;
  list.count = movelist(list.move);
  std::map<std::string, uint64_t> ours;
  for (Move m : list) {
    const std::string text = UciText(m, true);
    mkmove(m);
    ours[text] = perft(depth - 1);
    unmove();
  }
  EXPECT_EQ(ours, theirs.divide) << position;
}

class Chess960Oracle : public testing::Test {
 protected:
  void SetUp() override {
    if (engine.missing()) GTEST_SKIP() << "stockfish is not installed";
    ASSERT_TRUE(engine.ready()) << engine.failure();
  }
  Stockfish engine{true};
};

#if defined(__SANITIZE_ADDRESS__)
constexpr int kArrayDepth = 3;
#else
constexpr int kArrayDepth = 4;
#endif

TEST_F(Chess960Oracle, StartArrays) {
  for (int n : {0, 1, 2, 105, 226, 349, 459, 518, 700, 959}) {
    const std::string fen = ArrayFen(n);
    SetFen(fen.c_str());
    ExpectStockfishAgrees(engine, "fen " + fen, kArrayDepth);
  }
}

TEST_F(Chess960Oracle, GamesThatCastle) {
  // Seeded walks that develop the back rank and castle whenever they may,
  // compared at depth 3 after every few plies.
  std::mt19937 random(960);
  int castlings = 0;
  for (int n : {12, 87, 190, 318, 444, 518, 603, 777, 851, 930}) {
    const std::string fen = ArrayFen(n);
    SetFen(fen.c_str());
    std::string moves;
    for (int ply = 0; ply < 40; ++ply) {
      MoveList list;
      list.count = movelist(list.move);
      if (list.count == 0) break;
      Move chosen = list.move[random() % list.count];
      for (Move m : list) {
        const bool castles = IsSpecial(m) && board[MoveFrom(m)] == KingOf(turn);
        const bool develops = RankOf(MoveFrom(m)) == RankOf(BackRank(turn)) && !castles &&
                              board[MoveFrom(m)] != RookOf(turn) && board[MoveFrom(m)] != KingOf(turn);
        if (castles || (develops && random() % 3 == 0)) {
          chosen = m;
          if (castles) break;
        }
      }
      castlings += IsSpecial(chosen) && board[MoveFrom(chosen)] == KingOf(turn);
      moves += ' ';
      moves += UciText(chosen, true);
      mkmove(chosen);
      if (ply % 8 == 7) ExpectStockfishAgrees(engine, "fen " + fen + " moves" + moves, 3);
    }
  }
  EXPECT_GE(castlings, 10) << "the walks should castle";
}

TEST_F(Chess960Oracle, ShieldingRook) {
  SetChess960Position("1r1k4/8/8/8/8/8/8/rRK4R w - - 0 1", 2, 1, 7, kCastleWK | kCastleWQ);
  ExpectStockfishAgrees(engine, "fen 1r1k4/8/8/8/8/8/8/rRK4R w HB - 0 1", 3);
}

}  // namespace
