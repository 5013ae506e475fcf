// The NicBase move code: the order of the mover's men, the format's own
// move generator, and codes for positions with many men of one kind.
#include <gtest/gtest.h>

#include <string>

#include "ChessTestUtil.h"
#include "database/formats/NicMoves.h"

namespace {

// Checks the two orders that a move code rests on, the list of the mover's men and the list of one
// man's moves, and then the codes built from them. The functions under test take no position: they
// work on the one SetFen set last, after initchess. Lists are compared as text, squares through
// Squares and moves in UCI form, so a failure shows the whole order at once.
std::string Squares(const int16_t* squares, int n) {
  std::string s;
  for (int k = 0; k < n; ++k) {
    if (k) s += ' ';
    s += SquareName(squares[k]);
  }
  return s;
}

TEST(NicMoves, MenAreListedByKindThenFileMajor) {
  initchess();
  SetFen("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
  int16_t men[64];
  int n = ListNicMen(men);
  // The kinds come as queen, knights, rooks, bishops, king, pawns; within a kind the file counts
  // before the rank.
  EXPECT_EQ(Squares(men, n), "d1 b1 g1 a1 h1 c1 f1 e1 a2 b2 c2 d2 e2 f2 g2 h2");
  SetFen("4k3/1q6/8/8/1N6/1N3n2/8/1N2K2Q b - - 0 1");
  n = ListNicMen(men);
  EXPECT_EQ(Squares(men, n), "b7 f3 e8");
  SetFen("4k3/8/8/8/1N6/1N6/8/1N2K2Q w - - 0 1");
  n = ListNicMen(men);
  EXPECT_EQ(Squares(men, n), "h1 b1 b3 b4 e1");
}

TEST(NicMoves, GeneratorOrder) {
  struct Case {
    const char* fen;
    const char* from;
    const char* moves;
  };
  // A pawn lists its single step, the captures towards the a-file and the h-file, then the double
  // step; each promotion square gives queen, rook, bishop, knight. Castling comes last, king side
  // first, and is listed even though these positions grant no castling rights.
  const Case cases[] = {
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "e2", "e2e3 e2e4"},
      {"4k3/8/8/8/8/3p4/4P3/4K3 w - - 0 1", "e2", "e2e3 e2d3 e2e4"},
      {"4k3/8/8/8/8/3pp3/4P3/4K3 w - - 0 1", "e2", "e2d3"},
      {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "e5", "e5e6 e5d6"},
      {"r1r1k3/1P6/8/8/8/8/8/4K3 w - - 0 1", "b7",
       "b7b8q b7b8r b7b8b b7b8n b7a8q b7a8r b7a8b b7a8n b7c8q b7c8r b7c8b b7c8n"},
      {"4k3/8/8/8/8/8/4p3/3R1B1K b - - 0 1", "e2",
       "e2e1q e2e1r e2e1b e2e1n e2d1q e2d1r e2d1b e2d1n e2f1q e2f1r e2f1b e2f1n"},
      {"4k3/8/8/8/8/8/8/R3K2R w - - 0 1", "e1", "e1d2 e1e2 e1f2 e1f1 e1d1 e1g1 e1c1"},
      {"r3k2r/8/8/8/8/8/8/4K3 b - - 0 1", "e8", "e8f8 e8f7 e8e7 e8d7 e8d8 e8g8 e8c8"},
      {"4k3/8/8/8/8/8/8/RN2K2R w - - 0 1", "e1", "e1d2 e1e2 e1f2 e1f1 e1d1 e1g1"},
      {"4k3/8/8/8/8/8/8/R3K3 w - - 0 1", "a1", "a1a2 a1a3 a1a4 a1a5 a1a6 a1a7 a1a8 a1b1 a1c1 a1d1"},
      {"4k3/8/8/8/3N4/8/8/4K3 w - - 0 1", "d4", "d4c2 d4b3 d4b5 d4c6 d4e6 d4f5 d4f3 d4e2"},
      {"4k3/8/8/8/8/8/8/2B1K3 w - - 0 1", "c1", "c1b2 c1a3 c1d2 c1e3 c1f4 c1g5 c1h6"},
      {"4k3/8/8/8/8/8/6p1/3QK3 w - - 0 1", "d1",
       "d1c2 d1b3 d1a4 d1d2 d1d3 d1d4 d1d5 d1d6 d1d7 d1d8 d1e2 d1f3 d1g4 d1h5 d1c1 d1b1 d1a1"},
      {"4k3/8/8/8/3b4/8/8/4K3 b - - 0 1", "d4", "d4c5 d4b6 d4a7 d4e5 d4f6 d4g7 d4h8 d4e3 d4f2 d4g1 d4c3 d4b2 d4a1"},
  };
  initchess();
  for (const Case& c : cases) {
    SetFen(c.fen);
    Move moves[kNicMaxManMoves];
    const int m = GenNicMovesFromSq(Square(c.from[0] - 'a', c.from[1] - '1'), moves);
    std::string text;
    for (int k = 0; k < m; ++k) {
      if (k) text += ' ';
      text += UciText(moves[k]);
    }
    EXPECT_EQ(text, c.moves) << c.fen;
  }
}

// Nine knights and a king: ten men, so a piece field of 4 bits with the
// short form for places 0 to 5; every legal move codes and reads back.
TEST(NicMoves, ManyMenOfOneKindCodeAndReadBack) {
  initchess();
  for (const char* fen : {"NNNNNNNN/N7/8/8/8/8/8/K5k1 w - - 0 1", "nnnnnnnn/n7/8/8/8/8/8/K5k1 b - - 0 1",
                          "4k3/QQQQQQQQ/Q7/8/8/8/8/4K3 w - - 0 1"}) {
    SetFen(fen);
    int16_t men[64];
    ASSERT_GE(ListNicMen(men), 10) << fen;
    MoveList list;
    list.count = movelist(list.move);
    ASSERT_GT(list.count, 20) << fen;
    for (Move move : list) {
      // The position stays as it is for the whole loop, so writer and reader number the men and
      // moves alike.
      NicBitWriter out;
      ASSERT_TRUE(PutNicMove(out, move)) << fen << " " << UciText(move);
      NicBitReader in(out.Data(), out.Size());
      EXPECT_EQ(GetNicMove(in), move) << fen << " " << UciText(move);
      EXPECT_FALSE(in.Overrun());
    }
  }
}

TEST(NicMoves, CodesOfTheStartPosition) {
  initchess();
  SetFen("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
  struct Case {
    const char* move;
    const char* bits;  // stored order
  };
  const Case cases[] = {{"e2e4", "00111"}, {"e2e3", "00110"}, {"g1f3", "01000"}, {"g1h3", "01001"}, {"b1a3", "10000"}, {"a2a3", "00010"}};
  for (const Case& c : cases) {
    NicBitWriter out;
    ASSERT_TRUE(PutNicMove(out, FindMove(c.move)));
    std::string bits;
    // The lowest bit of each byte is the first one stored. For e2e4, place 12 of 16 is 1100 in
    // binary and reads 0011 from its low end; move 1 of the pawn's two adds the last 1, giving
    // 00111.
    for (size_t k = 0; k < out.Bit(); ++k) bits += char('0' + (out.Data()[k / 8] >> (k % 8) & 1));
    EXPECT_EQ(bits, c.bits) << c.move;
  }
}

}  // namespace
