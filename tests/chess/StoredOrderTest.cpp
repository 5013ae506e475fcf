// Orders and words that stored files depend on: the hash generator and
// table, position hashes, piece-list order and move-generation order. The
// expected values were worked out by hand from the definitions (generator
// formula, table fill order, hash terms, list and generation rules), not by
// running this code.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ChessTestUtil.h"
#include "PerftSuite.h"

namespace {

std::vector<int> ListSquares(int side) {
  std::vector<int> squares;
  for (int s = next[ListHead(side)]; s != ListHead(side); s = next[s]) squares.push_back(s);
  return squares;
}

std::vector<Move> MovesFrom(int square) {
  Move buf[kMaxManMoves + 1];
  const int n = genMovesFromSq(int16_t(square), buf);
  EXPECT_EQ(buf[n], kNoMove) << "list ends with 0";
  return {buf, buf + n};
}

TEST(StoredOrder, HashGeneratorWords) {
  initchess();
  // Seed 1: x1 = 1103527590 (0x41C67EA6), so the first word is 0x41C6xxxx.
  const uint32_t firstLowWords[] = {0x41c6167e, 0x2781446b, 0x794b15fb, 0x59e21cfb};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(hashval[0][i][0], firstLowWords[i]) << "word " << i;
  // All 832 low words come first, then the high words in the same order.
  EXPECT_EQ(hashval[0][0][1], 0x6d24599au);
  EXPECT_EQ(hashval[kWPawn][12][0], 0x0c337b3du);
  EXPECT_EQ(hashval[kWPawn][12][1], 0x417d26c4u);
  EXPECT_EQ(hashval[kBKing][63][0], 0x475662c8u);
  EXPECT_EQ(hashval[kBKing][63][1], 0x46bf3318u);
}

TEST(StoredOrder, PositionHashes) {
  struct Case {
    const char* line;  // moves from the start position
    uint64_t hash;
  };
  const Case cases[] = {
      {"", 0x110f40056bf36b8bull},  // the men's words plus 15 * 2 in the low word
      {"e2e4", 0x51f26f0473335f0eull},  // no enemy pawn beside e4: enpas stays -1
      {"e2e4 g8f6 e4e5 d7d5", 0x0b800c66084e53b5ull},  // en passant d6 counts
      {"e2e4 e7e5 g1f3 b8c6 f1c4 f8c5 e1g1", 0x11a17a67230b6a0aull},  // castled, cstat 12
  };
  for (const Case& c : cases) {
    setposition(nullptr);
    Play(c.line);
    EXPECT_EQ(gethash(), c.hash) << c.line;
    // The same position set up from scratch has the same hash.
    Board b;
    getposition(&b);
    setposition(&b);
    EXPECT_EQ(gethash(), c.hash) << c.line;
  }
}

TEST(StoredOrder, TransposedDoubleStepsHashAlike) {
  setposition(nullptr);
  Play("e2e4 e7e5");
  const uint64_t direct = gethash();
  setposition(nullptr);
  Play("e2e3 e7e6 e3e4 e6e5");
  EXPECT_EQ(gethash(), direct);
}

TEST(StoredOrder, PieceListsAfterSetUp) {
  setposition(nullptr);
  // King first, then pieces by square, then pawns by square.
  EXPECT_EQ(ListSquares(kWhite), (std::vector<int>{4, 0, 1, 2, 3, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}));
  EXPECT_EQ(ListSquares(kBlack),
            (std::vector<int>{60, 56, 57, 58, 59, 61, 62, 63, 48, 49, 50, 51, 52, 53, 54, 55}));
}

TEST(StoredOrder, PieceListsThroughCapturesAndPromotion) {
  // White: Ra1, d2, Kf3, Nd4, b7. Black: Nc6, h7, Ra8, Ke8. The rook a8
  // enters after the knight c6, the king goes before both.
  SetFen("r3k3/1P5p/2n5/8/3N4/5K2/3P4/R7 w - - 0 1");
  const std::vector<int> white = {21, 0, 27, 11, 49}, black = {60, 42, 56, 55};
  EXPECT_EQ(ListSquares(kWhite), white);
  EXPECT_EQ(ListSquares(kBlack), black);

  Play("d4c6");  // takes the middle of Black's list; the knight keeps its place
  EXPECT_EQ(ListSquares(kWhite), (std::vector<int>{21, 0, 42, 11, 49}));
  EXPECT_EQ(ListSquares(kBlack), (std::vector<int>{60, 56, 55}));
  Play("h7h6 b7a8q");  // the promoted pawn keeps the pawn's place
  EXPECT_EQ(ListSquares(kWhite), (std::vector<int>{21, 0, 42, 11, 56}));
  EXPECT_EQ(ListSquares(kBlack), (std::vector<int>{60, 47}));
  EXPECT_EQ(board[56], kWQueen);
  EXPECT_EQ(matvl[kWhite], 500 + 300 + 100 + 900);

  unmove(), unmove(), unmove();
  EXPECT_EQ(ListSquares(kWhite), white);
  EXPECT_EQ(ListSquares(kBlack), black);
}

TEST(StoredOrder, StartPositionGenerationOrder) {
  setposition(nullptr);
  EXPECT_EQ(MovesFrom(6), (std::vector<Move>{0x0615, 0x0617}));  // g1-f3 (+15), g1-h3 (+17)
  EXPECT_EQ(MovesFrom(12), (std::vector<Move>{0x0C14, 0x0C1C}));  // e2-e3, e2-e4
  // The whole side: king (none), knights b1 and g1, then the pawns a2..h2.
  MoveList list;
  list.count = genmoves(nullptr, list.move);
  std::vector<Move> expected = {0x0110, 0x0112, 0x0615, 0x0617};
  for (int sq = 8; sq < 16; ++sq) expected.push_back(Move(sq << 8 | (sq + 8))), expected.push_back(Move(sq << 8 | (sq + 16)));
  EXPECT_EQ(std::vector<Move>(list.begin(), list.end()), expected);
  EXPECT_EQ(list.move[list.count], kNoMove);
}

TEST(StoredOrder, OneManGenerationOrder) {
  struct Case {
    const char* fen;
    int square;
    std::vector<Move> moves;
  };
  const Case cases[] = {
      // Pawn b7 with rooks a8 and c8: push promotions Q B N R, then bxa8, then bxc8.
      {"r1r1k3/1P6/8/8/8/8/8/4K3 w - - 0 1", 49,
       {0xB139, 0xB179, 0xB1B9, 0xB1F9, 0xF138, 0xF178, 0xF1B8, 0xF1F8, 0xF13A, 0xF17A, 0xF1BA, 0xF1FA}},
      // Queen d4: W c4 b4 a4, N d5..d8, E e4..h4, S d3..d1, +7 c5 bxb6, +9 e5..h8, -7 e3 f2 g1, -9 c3 b2 a1.
      {"k7/8/1p6/8/3Q4/8/8/7K w - - 0 1", 27,
       {0x1B1A, 0x1B19, 0x1B18, 0x1B23, 0x1B2B, 0x1B33, 0x1B3B, 0x1B1C, 0x1B1D, 0x1B1E, 0x1B1F,
        0x1B13, 0x1B0B, 0x1B03, 0x1B22, 0x5B29, 0x1B24, 0x1B2D, 0x1B36, 0x1B3F, 0x1B14, 0x1B0D,
        0x1B06, 0x1B12, 0x1B09, 0x1B00}},
      // Knight d4: +15 c6, +17 e6, +10 f5, -6 f3, -15 e2, -17 c2, -10 b3, +6 b5.
      {"4k3/8/8/8/3N4/8/8/4K3 w - - 0 1", 27,
       {0x1B2A, 0x1B2C, 0x1B25, 0x1B15, 0x1B0C, 0x1B0A, 0x1B11, 0x1B21}},
      // King e1: d1, e2, f1, d2, f2, then O-O, then O-O-O.
      {"4k3/8/8/8/8/8/8/R3K2R w KQ - 0 1", 4, {0x0403, 0x040C, 0x0405, 0x040B, 0x040D, 0x8406, 0x8402}},
      // Black pawn e4: e3, then exd3 en passant (lower file), then exf3.
      {"4k3/8/8/8/3Pp3/5N2/8/4K3 b - d3 0 1", 28, {0x1C14, 0xDC13, 0x5C15}},
  };
  for (const Case& c : cases) {
    SetFen(c.fen);
    EXPECT_EQ(MovesFrom(c.square), c.moves) << c.fen;
  }
}

}  // namespace

namespace {

// The moves of a list that pass a filter, in list order.
std::vector<Move> Narrowed(const MoveList& all, const Filter& f) {
  std::vector<Move> kept;
  for (Move m : all)
    if ((!f.piece || board[MoveFrom(m)] == f.piece) && (f.to < 0 || MoveTo(m) == f.to) &&
        (!f.captures || IsCapture(m)))
      kept.push_back(m);
  return kept;
}

// Filtered generation gives the unfiltered moves that pass, in the same
// order, for every piece and target a position has (and a few it lacks).
void ExpectFilteredAsNarrowed(const std::string& where) {
  MoveList pseudo, legal, got;
  pseudo.count = genmoves(nullptr, pseudo.move);
  legal.count = movelist(legal.move);
  std::vector<Filter> filters = {{0, 0, -1, 0}, {1, 0, -1, 63}, {0, int16_t(PawnOf(turn)), -1, -1}};
  for (Move m : pseudo)
    for (char captures : {0, 1}) {
      filters.push_back({captures, board[MoveFrom(m)], -1, int16_t(MoveTo(m))});
      filters.push_back({captures, 0, -1, int16_t(MoveTo(m))});
    }
  for (const Filter& f : filters) {
    const std::string what = where + " piece " + std::to_string(f.piece) + " to " + std::to_string(f.to);
    got.count = genmoves(&f, got.move);
    EXPECT_EQ(std::vector<Move>(got.begin(), got.end()), Narrowed(pseudo, f)) << what;
    got.count = genmovelist(&f, got.move);
    EXPECT_EQ(std::vector<Move>(got.begin(), got.end()), Narrowed(legal, f)) << what;
  }
}

}  // namespace

TEST(StoredOrder, FilteredGenerationKeepsTheOrder) {
  for (const PerftPosition& p : PerftSuite()) {
    SetFen(p.fen);
    ExpectFilteredAsNarrowed(p.fen);
    MoveList first;
    first.count = movelist(first.move);
    for (Move m : first) {
      mkmove(m);
      ExpectFilteredAsNarrowed(std::string(p.fen) + " after " + std::to_string(m));
      unmove();
    }
  }
}
