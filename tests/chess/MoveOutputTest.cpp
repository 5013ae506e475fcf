/*
 * Runs putmove over tables of position, coordinate move, style mask and expected text, and in a
 * few places reads the text back with getmove. The position, moveStyle and PieceNames are global,
 * so a test has to set them before it asks for a text. LegalMove gets no position of its own,
 * which is why the position always comes first. Later tables rest on positions where two or more
 * like pieces reach one square, so that each expected text shows how much of the origin has to be
 * written.
 */
#include <gtest/gtest.h>

#include <string>

#include "GameTestSupport.h"
#include "chess/MoveInput.h"
#include "chess/MoveOutput.h"

namespace {

constexpr const char* kStart = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

// The letters are set before each test and the style is put back after it. A letter set chosen
// inside a test therefore lasts until the next SetUp, while a style never outlives its test.
class MoveOutputTest : public testing::Test {
 protected:
  void SetUp() override { PieceNames = gPieceNames[0]; }
  void TearDown() override { moveStyle = gMoveStyle[0]; }
};

struct WriteCase {
  const char* fen;
  const char* move;  // coordinate form, see LegalMove
  uint32_t style;
  const char* text;
};

// SetFen must precede LegalMove, which looks the move up in the current position. The failure
// message prints the style in hex because one case passes a raw mask instead of a preset.
void ExpectWrites(const WriteCase& c) {
  SetFen(c.fen);
  moveStyle = c.style;
  EXPECT_STREQ(putmove(LegalMove(c.move)), c.text) << c.move << " style " << std::hex << c.style;
}

TEST_F(MoveOutputTest, Presets) {
  const char* capture = "rnbqkbnr/ppp1pppp/8/3p4/4P3/8/PPPP1PPP/RNBQKBNR w KQkq d6 0 2";
  const char* castle = "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1";
  const char* promote = "8/4P3/8/8/8/8/k7/7K w - - 0 1";
  // Preset 5 writes each square as file digit and rank digit, so g1f3 becomes 71 and 63. In the
  // descriptive preset 6 both knights could go to a B3 square, hence KB3 and QB3. The last two
  // cases share one en passant capture: only preset 6 adds "ep".
  const WriteCase cases[] = {
      {kStart, "e2e4", gMoveStyle[0], "e4"},         {kStart, "g1f3", gMoveStyle[0], "Nf3"},
      {kStart, "g1f3", gMoveStyle[3], "Ng1-f3"},     {kStart, "g1f3", gMoveStyle[4], "g1f3"},
      {kStart, "g1f3", gMoveStyle[5], "7163"},       {kStart, "e2e4", gMoveStyle[6], "P-K4"},
      {kStart, "g1f3", gMoveStyle[6], "N-KB3"},      {kStart, "b1c3", gMoveStyle[6], "N-QB3"},
      {castle, "e1g1", gMoveStyle[0], "0-0"},        {castle, "e1c1", gMoveStyle[0], "0-0-0"},
      {castle, "e1g1", gMoveStyle[7], "O-O"},        {castle, "e1c1", gMoveStyle[7], "O-O-O"},
      {castle, "e1g1", gMoveStyle[4], "e1g1"},       {castle, "e1g1", gMoveStyle[6], "0-0"},
      {capture, "e4d5", gMoveStyle[0], "exd5"},      {capture, "e4d5", gMoveStyle[1], "ed"},
      {capture, "e4d5", gMoveStyle[2], "ed5"},       {capture, "e4d5", gMoveStyle[3], "e4xd5"},
      {capture, "e4d5", gMoveStyle[4], "e4d5"},      {capture, "e4d5", gMoveStyle[6], "PxP"},
      {capture, "e4d5", 0x41C, "e:d5"},
      {promote, "e7e8q", gMoveStyle[0], "e8=Q"},     {promote, "e7e8n", gMoveStyle[0], "e8=N"},
      {promote, "e7e8q", gMoveStyle[4], "e7e8Q"},    {promote, "e7e8r", gMoveStyle[6], "P-K8=R"},
      {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "e5d6", gMoveStyle[6], "PxPep"},
      {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "e5d6", gMoveStyle[0], "exd6"},
  };
  for (const WriteCase& c : cases) ExpectWrites(c);
}

TEST_F(MoveOutputTest, FewestDisambiguatingCharacters) {
  const char* knights = "4k3/8/8/8/8/5N2/8/1N2K3 w - - 0 1";
  const char* rooks = "4k3/8/8/R7/8/8/8/R3K3 w - - 0 1";
  // All three queens reach e1. The one on h4 shares its rank with e4 and its file with h1, so it
  // needs both characters; e4 is alone on its file and h1 alone on its rank, so one is enough.
  const char* queens = "8/8/1k6/8/4Q2Q/8/8/K6Q w - - 0 1";
  // In preset 6 the origin is told by wing where that separates the men, as in QN and QR. The
  // knights on e5 and g1 both stand on the king's side, so the rank follows a slash instead: N/5.
  const WriteCase cases[] = {
      {knights, "b1d2", gMoveStyle[0], "Nbd2"},
      {knights, "f3d2", gMoveStyle[0], "Nfd2"},
      {knights, "f3e5", gMoveStyle[0], "Ne5"},
      {knights, "b1d2", gMoveStyle[0] | kStyleRankFirst, "N1d2"},
      {rooks, "a1a3", gMoveStyle[0], "R1a3"},
      {rooks, "a5a3", gMoveStyle[0], "R5a3"},
      {queens, "h4e1", gMoveStyle[0], "Qh4e1"},
      {queens, "e4e1", gMoveStyle[0], "Qee1"},
      {queens, "h1e1", gMoveStyle[0], "Q1e1"},
      {knights, "b1d2", gMoveStyle[6], "QN-Q2"},
      {"4k3/8/8/4N3/8/8/8/4K1N1 w - - 0 1", "e5f3", gMoveStyle[6], "N/5-B3"},
      {"4k3/8/8/8/8/8/4K3/R6R w - - 0 1", "a1d1", gMoveStyle[6], "QR-Q1"},
  };
  for (const WriteCase& c : cases) ExpectWrites(c);
}

TEST_F(MoveOutputTest, CheckSignsAndCheckAsDisambiguation) {
  // Nd2-f3 uncovers Bc1 on h6; Nh2-f3 does not.
  const char* fen = "8/8/7k/8/8/8/3N3N/K1B5 w - - 0 1";
  // Under preset 0 the plus sign alone separates the two knight moves, so neither needs a file
  // letter. Suppressing the sign forces the letter onto the checking move only, and the two texts
  // still differ.
  const WriteCase cases[] = {
      {fen, "d2f3", gMoveStyle[0], "Nf3+"},
      {fen, "h2f3", gMoveStyle[0], "Nf3"},
      {fen, "d2f3", gMoveStyle[7], "Ndf3+"},  // check never decides
      {fen, "h2f3", gMoveStyle[7], "Nhf3"},
      {fen, "d2f3", gMoveStyle[0] | kStyleNoCheckSign, "Ndf3"},
      {fen, "h2f3", gMoveStyle[0] | kStyleNoCheckSign, "Nf3"},
      {"rnbqkbnr/ppppp2p/5p2/6p1/4P3/8/PPPP1PPP/RNBQKBNR w KQkq g6 0 3", "d1h5", gMoveStyle[0], "Qh5#"},
      {"rnbqkbnr/ppppp2p/5p2/6p1/4P3/8/PPPP1PPP/RNBQKBNR w KQkq g6 0 3", "d1h5", gMoveStyle[4], "d1h5#"},
      {"4k3/8/8/8/8/8/8/R3K3 w - - 0 1", "a1a8", gMoveStyle[0], "Ra8+"},
  };
  for (const WriteCase& c : cases) ExpectWrites(c);
}

TEST_F(MoveOutputTest, LetterSets) {
  SetFen(kStart);
  moveStyle = gMoveStyle[0];
  PieceNames = gPieceNames[2];
  EXPECT_STREQ(putmove(LegalMove("g1f3")), "Sf3");
  PieceNames = gPieceNames[1];
  EXPECT_STREQ(putmove(LegalMove("g1f3")), "Cf3");
  SetFen("8/4P3/8/8/8/8/k7/7K w - - 0 1");
  EXPECT_STREQ(putmove(LegalMove("e7e8q")), "e8=D");
  // The pawn letter of set 8 is also a capture sign.
  PieceNames = gPieceNames[8];
  moveStyle = gMoveStyle[6];
  SetFen(kStart);
  EXPECT_STREQ(putmove(LegalMove("e2e4")), "X-K4");
  // Reading uses the same global letters as writing, so a leading X has to be taken as the pawn
  // here and not as a capture.
  EXPECT_EQ(getmove("X-K4", nullptr), LegalMove("e2e4"));
  SetFen("4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1");
  EXPECT_STREQ(putmove(LegalMove("e5d6")), "XxXep");
}

// Chess960 castling written as a king move would read back as the plain
// king step with the same squares; it is written as castling instead.
TEST_F(MoveOutputTest, CastlingThatAKingStepShares) {
  Board b = BoardFromFen("bbqnrknr/pppppppp/8/8/8/8/PPPPPPPP/BBQNRKNR w KQkq - 0 1");
  setposition(&b);
  // The knight leaves g1 so that the king on f1 can either step there or castle there; the reply
  // gives White the move again.
  mkmove(LegalMove("g1h3"));
  mkmove(LegalMove("a7a6"));
  moveStyle = gMoveStyle[4];
  EXPECT_STREQ(putmove(LegalMove("f1g1")), "f1g1");
  EXPECT_STREQ(putmove(LegalMove("f1g1k")), "0-0");
  EXPECT_EQ(getmove("0-0", nullptr), LegalMove("f1g1k"));
}

}  // namespace
