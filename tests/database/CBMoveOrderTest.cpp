// The old ChessBase format's move order, worked out by hand from the
// format's square, piece and direction order.
#include <gtest/gtest.h>

#include <string>

#include "ChessTestUtil.h"
#include "database/formats/CBMoveOrder.h"

namespace {

constexpr const char* kStart = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

int Sq(const char* name) { return Square(name[0] - 'a', name[1] - '1'); }

// The place of the move (UCI text) in the shared position.
int PlaceOf(const std::string& uci) {
  const Move m = FindMove(uci);
  EXPECT_NE(m, 0) << uci;
  return PutCBMove(m);
}

std::string CandidateText(int place) {
  CBCandidate c;
  if (!CBCandidateAt(CBSharedPosition(), place, &c)) return "none";
  return c.placeholder ? "placeholder" : SquareName(c.from) + SquareName(c.to);
}

TEST(CBMoveOrder, PlacesOfMovesFollowTheFormatsOrder) {
  struct Case {
    const char* fen;
    const char* played;  // UCI moves from the FEN
    const char* move;
    int place;
  };
  const Case cases[] = {
      {kStart, "", "a2a4", 1},
      {kStart, "", "b1a3", 3},
      {kStart, "", "b1c3", 4},
      {kStart, "", "e2e4", 11},
      {kStart, "", "e2e3", 12},
      {kStart, "", "g1f3", 15},
      {kStart, "", "h2h3", 20},
      {kStart, "e2e4", "b8a6", 5},
      {kStart, "e2e4", "e7e5", 11},
      {kStart, "e2e4", "g8f6", 17},
      {kStart, "e2e4 e7e5", "d1h5", 12},
      {kStart, "e2e4 e7e5", "e1e2", 15},
      {kStart, "e2e4 e7e5", "f1a6", 20},
      {kStart, "e2e4 e7e5", "g1f3", 24},
      // Promotions queen, rook, bishop, knight; then the captures.
      {"1r2k3/P7/8/8/8/8/8/4K3 w - - 0 1", "", "a7a8q", 1},
      {"1r2k3/P7/8/8/8/8/8/4K3 w - - 0 1", "", "a7a8n", 4},
      {"1r2k3/P7/8/8/8/8/8/4K3 w - - 0 1", "", "a7b8r", 6},
      // A real en-passant capture after the double step it answers.
      {"4k3/3p4/8/4P3/8/8/8/4K3 b - - 0 1", "d7d5", "e5d6", 7},
      // King on e1, rook on h1, no castling rights: castling is the sixth.
      {"4k3/8/8/8/8/8/8/4K2R w - - 0 1", "", "e1g1", 6},
      // Nine queens: every man is walked, none is left out.
      {"QQ2k3/Q7/Q7/Q7/Q7/Q7/Q7/Q3K3 w - - 0 1", "", "b8b7", 106},
  };
  for (const Case& c : cases) {
    SetFen(c.fen);
    Play(c.played);
    EXPECT_EQ(PlaceOf(c.move), c.place) << c.fen << " " << c.played << " " << c.move;
    EXPECT_EQ(GetCBMove(c.place), FindMove(c.move)) << c.move;
  }
}

TEST(CBMoveOrder, PlaceholderOfAPawnOnA5CountsAsOne) {
  SetFen("4k3/8/8/P7/8/8/8/4K3 w - - 0 1");
  EXPECT_EQ(CandidateText(1), "a5a6");
  EXPECT_EQ(CandidateText(2), "placeholder");
  EXPECT_EQ(GetCBMove(2), 0);
  EXPECT_EQ(PlaceOf("e1d1"), 3);
  EXPECT_EQ(CandidateText(8), "none");
  // With an en-passant square the a5 pawn has no placeholder.
  SetFen("4k3/1p6/8/P7/8/8/8/4K3 b - - 0 1");
  Play("b7b5");
  EXPECT_EQ(CandidateText(2), "a5b6");
  EXPECT_EQ(PlaceOf("e1d1"), 3);
  // A Black pawn's placeholder stands on a4.
  SetFen("4k3/8/8/8/p7/8/8/4K3 b - - 0 1");
  EXPECT_EQ(CandidateText(2), "placeholder");
}

TEST(CBMoveOrder, EnPassantSquareOfTheFormatsRule) {
  struct Case {
    const char* fen;
    const char* played;
    int16_t square;  // the format's en-passant square, -1 none
  };
  const Case cases[] = {
      {"4k3/3p4/8/4P3/8/8/8/4K3 b - - 0 1", "d7d5", int16_t(Sq("d6"))},
      // A Black double step followed by White's move: none for Black.
      {"4k3/3p4/8/8/8/8/8/4K3 b - - 0 1", "d7d5 e1e2", -1},
      // e2-e4 answered by castling: e3 moved on to e6, White's third rank
      // from above.
      {"r3k2r/8/8/3P4/8/8/4P3/4K3 w kq - 0 1", "e2e4 e8g8", int16_t(Sq("e6"))},
      {"r3k2r/8/8/8/8/8/4P3/R3K2R w KQkq - 0 1", "e2e4 e8g8 e1c1", int16_t(Sq("e3"))},
      // Two castlings in a row: the move before them counts as the last.
      {"r3k2r/3p4/8/8/8/8/8/R3K2R b KQkq - 0 1", "d7d5 e1c1 e8c8", int16_t(Sq("d6"))},
      // The set position's own square.
      {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "", int16_t(Sq("d6"))},
  };
  for (const Case& c : cases) {
    SetFen(c.fen);
    Play(c.played);
    EXPECT_EQ(CBSharedPosition().enpas, c.square) << c.fen << " " << c.played;
  }
  // The shifted square is a candidate that names no move of the rules.
  SetFen("r3k2r/8/8/3P4/8/8/4P3/4K3 w kq - 0 1");
  Play("e2e4 e8g8");
  EXPECT_EQ(CandidateText(2), "d5e6");
  EXPECT_EQ(GetCBMove(2), 0);
  EXPECT_EQ(PlaceOf("e1d1"), 3);
}

TEST(CBMoveOrder, EveryPlaceNamesItsFirstCandidate) {
  for (const char* fen : {kStart, "QQ2k3/Q7/Q7/Q7/Q7/Q7/Q7/Q3K3 w - - 0 1",
                          "r3k2r/pPppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1"}) {
    SetFen(fen);
    const Board b = CBSharedPosition();
    int place = 1;
    for (CBCandidate c; CBCandidateAt(b, place, &c); ++place) {
      if (c.placeholder) continue;
      const int first = CBOrdinalOf(b, c.from, c.to, c.promoted);
      EXPECT_GE(first, 1) << fen;
      EXPECT_LE(first, place) << fen;
    }
    EXPECT_GT(place, 20) << fen;
  }
}

}  // namespace
