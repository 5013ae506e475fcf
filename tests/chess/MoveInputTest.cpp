/*
 * Checks that move text typed in many notations is read as the right move of the current position,
 * or refused with the right error code. A case loads a position, passes its text to getmove, and
 * compares the result with the legal move named by coordinates. Both steps work on the shared
 * position, so it has to be set before either runs. The piece letters and move style are shared
 * too, and the fixture resets them. The last test covers the layer that judges text by shape
 * alone, without asking whether the move can be played.
 */
#include <gtest/gtest.h>

#include <string>

#include "GameTestSupport.h"
#include "chess/MoveInput.h"
#include "chess/MoveOutput.h"

namespace {

constexpr const char* kStart = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

class MoveInputTest : public testing::Test {
 protected:
  // Both settings are globals that outlive a test; the German letters chosen further down would
  // otherwise change how later tests read "B" or "S".
  void SetUp() override {
    PieceNames = gPieceNames[0];
    moveStyle = gMoveStyle[0];
  }
};

struct ReadCase {
  const char* fen;
  const char* text;
  const char* expected;  // coordinate form of the move, or nullptr for none
};

// The expected move is looked up after SetFen because it is resolved in that same position. Moves
// are compared as coordinate text, which cannot tell a Chess960 castling from a king step with the
// same squares. When no move is expected, the error code is left unchecked.
void ExpectReads(const ReadCase& c) {
  SetFen(c.fen);
  MoveErr err{};
  Move m = getmove(c.text, &err);
  if (c.expected) {
    EXPECT_EQ(UciText(m), UciText(LegalMove(c.expected))) << c.text << " in " << c.fen;
    EXPECT_EQ(err.code, kMoveOK) << c.text;
  } else {
    EXPECT_EQ(m, 0) << c.text << " read as " << UciText(m);
  }
}

TEST_F(MoveInputTest, ReadsEveryNotationOfOneMove) {
  const char* afterE4D5 = "rnbqkbnr/ppp1pppp/8/3p4/4P3/8/PPPP1PPP/RNBQKBNR w KQkq d6 0 2";
  const char* afterE4 = "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1";
  // "\xFA" is a separate literal because a hex escape takes in every hex digit after it, and both
  // "f" and "3" are hex digits. "ed" names only two files and is settled by the one pawn capture
  // that fits; "ec" fits none.
  const ReadCase cases[] = {
      {kStart, "e4", "e2e4"},       {kStart, "e2-e4", "e2e4"},     {kStart, "e2e4", "e2e4"},
      {kStart, "Pe4", "e2e4"},      {kStart, "P-K4", "e2e4"},      {kStart, "e4!?", "e2e4"},
      {kStart, "Nf3", "g1f3"},      {kStart, "Ng1-f3", "g1f3"},    {kStart, "g1f3", "g1f3"},
      {kStart, "nf3", "g1f3"},      {kStart, "\xFA" "f3", "g1f3"}, {kStart, "N-KB3", "g1f3"},
      {kStart, "P-QB4", "c2c4"},    {kStart, "P-Q4", "d2d4"},      {kStart, "P-KR3", "h2h3"},
      {afterE4, "P-K4", "e7e5"},    {afterE4, "N-KB3", "g8f6"},    {afterE4, "P-QB4", "c7c5"},
      {afterE4D5, "ed", "e4d5"},    {afterE4D5, "exd", "e4d5"},    {afterE4D5, "exd5", "e4d5"},
      {afterE4D5, "e4xd5", "e4d5"}, {afterE4D5, "e4:d5", "e4d5"},  {afterE4D5, "PxP", "e4d5"},
      {afterE4D5, "ec", nullptr},   {afterE4D5, "e5", "e4e5"},
  };
  for (const ReadCase& c : cases) ExpectReads(c);
}

TEST_F(MoveInputTest, DisambiguationAndAmbiguity) {
  const char* twoKnights = "4k3/8/8/8/8/5N2/8/1N2K3 w - - 0 1";
  const char* twoRooks = "4k3/8/8/8/8/8/4K3/R6R w - - 0 1";
  const ReadCase cases[] = {
      {twoKnights, "Nbd2", "b1d2"}, {twoKnights, "Nfd2", "f3d2"}, {twoKnights, "N1d2", "b1d2"},
      {twoKnights, "Nb1d2", "b1d2"}, {twoRooks, "Rad1", "a1d1"},  {twoRooks, "QR-Q1", "a1d1"},
      {twoRooks, "KR-Q1", "h1d1"},
  };
  for (const ReadCase& c : cases) ExpectReads(c);

  // Both pieces reach d1 or d2, so no move is returned and the error carries two different
  // candidates. Naming a file, a rank or a wing, as in the table above, settles the choice.
  for (const char* text : {"Nd2", "R-Q1", "Rd1"}) {
    SetFen(text[0] == 'N' ? twoKnights : twoRooks);
    MoveErr err{};
    EXPECT_EQ(getmove(text, &err), 0) << text;
    EXPECT_EQ(err.code, kAmbiguousMove) << text;
    EXPECT_NE(err.first, 0);
    EXPECT_NE(err.second, 0);
    EXPECT_NE(err.first, err.second);
  }
}

TEST_F(MoveInputTest, DescriptiveNotation) {
  // Text after the slash names the origin: both knights reach f3, so K5 picks e5 and a bare 1
  // picks the first rank. "NxP" names no square and relies on the knight having a pawn to take.
  const ReadCase cases[] = {
      {"4k3/8/8/4N3/8/8/8/4K1N1 w - - 0 1", "N/K5-B3", "e5f3"},
      {"4k3/8/8/4N3/8/8/8/4K1N1 w - - 0 1", "N/1-B3", "g1f3"},
      {"4k3/8/3p4/8/8/4N3/8/4K3 w - - 0 1", "NxP", nullptr},  // the knight reaches no pawn
      {"4k3/8/8/3p4/8/4N3/8/4K3 w - - 0 1", "NxP", "e3d5"},
      {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "PxPep", "e5d6"},
      {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "PxP e.p.", "e5d6"},
      {"8/4P3/8/8/8/8/k7/7K w - - 0 1", "P-K8=Q", "e7e8q"},
      {"8/4P3/8/8/8/8/k7/7K w - - 0 1", "P-K8=N", "e7e8n"},
      {"r3k3/8/8/8/8/8/8/4K3 b q - 0 1", "R-Q1", "a8d8"},  // ranks count from Black's side
  };
  for (const ReadCase& c : cases) ExpectReads(c);
}

TEST_F(MoveInputTest, Promotion) {
  const char* fen = "5r2/4P3/8/8/8/8/k7/7K w - - 0 1";
  // A promotion without a piece letter becomes a queen, even in the short "ef". A dangling "=", a
  // king or a doubled letter makes the whole text unreadable instead of falling back to the queen.
  const ReadCase cases[] = {
      {fen, "e8", "e7e8q"},      {fen, "e8Q", "e7e8q"},   {fen, "e8=Q", "e7e8q"},
      {fen, "e8N", "e7e8n"},     {fen, "e8=N", "e7e8n"},  {fen, "e8/N", "e7e8n"},
      {fen, "e7e8n", "e7e8n"},   {fen, "e7e8b", "e7e8b"}, {fen, "e8=b", "e7e8b"},
      {fen, "e7-e8R", "e7e8r"},  {fen, "exf8=B", "e7f8b"}, {fen, "exf8b", "e7f8b"},
      {fen, "ef", "e7f8q"},      {fen, "e8K", nullptr},   {fen, "e8=", nullptr},
      {fen, "e8=QQ", nullptr},
  };
  for (const ReadCase& c : cases) ExpectReads(c);
}

TEST_F(MoveInputTest, Castling) {
  const char* fen = "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1";
  const char* black = "r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1";
  for (const char* text : {"O-O", "0-0", "o-o", "OO", "00", "O\xD0O", "0\xD1" "0", "O-O+"})
    ExpectReads({fen, text, "e1g1"});
  for (const char* text : {"O-O-O", "0-0-0", "OOO", "O-O-0", "o-o-o"}) ExpectReads({fen, text, "e1c1"});
  ExpectReads({black, "O-O", "e8g8"});
  ExpectReads({black, "0-0-0", "e8c8"});
  ExpectReads({fen, "O-O-", nullptr});
  ExpectReads({fen, "O-OX", nullptr});
  ExpectReads({"r3k2r/8/8/8/8/8/8/R3K2R w - - 0 1", "O-O", nullptr});  // no right
  // Chess960: king f1, rook h1; "Kg1" is the plain step, O-O the castling.
  Board b = BoardFromFen("bbqnrknr/pppppppp/8/8/8/8/PPPPPPPP/BBQNRKNR w KQkq - 0 1");
  setposition(&b);
  // The knight leaves g1 so that the king can go there, and Black's a-pawn move gives the turn
  // back to White. The step and the castling then both print as f1g1, so the moves themselves are
  // compared below.
  mkmove(LegalMove("g1h3"));
  mkmove(LegalMove("a7a6"));
  Move castle = getmove("O-O", nullptr), step = getmove("Kg1", nullptr);
  EXPECT_EQ(UciText(castle), "f1g1");
  EXPECT_EQ(castle, LegalMove("f1g1k"));
  EXPECT_EQ(step, LegalMove("f1g1"));
  EXPECT_NE(castle, step);
}

TEST_F(MoveInputTest, CheckSignsChooseBetweenOtherwiseEqualMoves) {
  // Nd2-f3 uncovers Bc1 on h6; Nh2-f3 does not.
  const char* fen = "8/8/7k/8/8/8/3N3N/K1B5 w - - 0 1";
  ExpectReads({fen, "Nf3+", "d2f3"});
  // The missing sign counts as well: d2f3 would give check, so the unsigned text goes to the other
  // knight.
  ExpectReads({fen, "Nf3", "h2f3"});
  ExpectReads({fen, "Ndf3", "d2f3"});
  ExpectReads({fen, "Nhf3+", "h2f3"});  // a wrong sign on the only candidate is accepted
  // The pawn on d7 shields the king, so Bb5 gives no check; all three signs are wrong yet
  // accepted, since only one bishop move fits.
  const char* open = "rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq - 0 2";
  ExpectReads({open, "Bb5+", "f1b5"});
  ExpectReads({open, "Bb5ch", "f1b5"});
  ExpectReads({open, "Bb5#", "f1b5"});
  SetFen(fen);
  MoveErr err{};
  EXPECT_EQ(readmove("Nf3+", &err, false), 0);  // a check sign that may not decide
  EXPECT_EQ(err.code, kAmbiguousMove);
}

TEST_F(MoveInputTest, EnPassantSuffixes) {
  const char* ep = "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1";
  // Here d6 holds a real pawn, so exd6 is an ordinary capture, and adding the suffix leaves no
  // move that matches.
  const char* plain = "4k3/8/3p4/4P3/8/8/8/4K3 w - - 0 1";
  for (const char* text : {"exd6", "exd6 e.p.", "exd6ep", "exd6(ep)", "exd6 ep", "ed"})
    ExpectReads({ep, text, "e5d6"});
  ExpectReads({plain, "exd6", "e5d6"});
  ExpectReads({plain, "exd6ep", nullptr});
  SetFen(plain);
  MoveErr err{};
  getmove("exd6 e.p.", &err);
  EXPECT_EQ(err.code, kNoLegalMove);
}

TEST_F(MoveInputTest, LetterSetsAndLowerCase) {
  PieceNames = gPieceNames[2];  // German: B T S L D K
  ExpectReads({kStart, "Sf3", "g1f3"});
  ExpectReads({kStart, "Be4", "e2e4"});  // B is the pawn here
  PieceNames = gPieceNames[0];
  SetFen(kStart);
  MoveErr err{};
  EXPECT_EQ(getmove("Sf3", &err), 0);
  EXPECT_TRUE(err.code == kNotAMove || err.code == kNoLegalMove);

  // b as a file first, as a bishop when no pawn can do it.
  ExpectReads({"4k3/8/8/8/8/2n5/1P6/B3K3 w - - 0 1", "bxc3", "b2c3"});
  // With no pawn on the b-file, the lower-case b falls back to the bishop, which reaches c3
  // through the empty b2.
  ExpectReads({"4k3/8/8/8/8/2n5/8/B3K3 w - - 0 1", "bxc3", "a1c3"});
  ExpectReads({"4k3/8/8/8/8/8/8/1B2K3 w - - 0 1", "bc2", "b1c2"});
}

TEST_F(MoveInputTest, ErrorCodes) {
  SetFen(kStart);
  struct {
    const char* text;
    // kNoLegalMove is for text that reads as a move but cannot be played, such as Qh5 with the e2
    // pawn in the way; kNotAMove is for text without the shape of a move.
    int16_t code;
  } cases[] = {{"hello", kNotAMove}, {"", kNotAMove}, {"e5", kNoLegalMove},
               {"Ke2", kNoLegalMove}, {"Qh5", kNoLegalMove}, {"x", kNotAMove}};
  for (auto& c : cases) {
    MoveErr err{};
    EXPECT_EQ(getmove(c.text, &err), 0) << c.text;
    EXPECT_EQ(err.code, c.code) << c.text;
  }
  std::string longText(1000, 'e');
  EXPECT_EQ(getmove(longText.c_str(), nullptr), 0);
}

TEST_F(MoveInputTest, IsMoveAndParsingWithoutThePosition) {
  SetFen(kStart);
  // Two bare file letters are refused here, although getmove accepts "ed" when a capture fits:
  // without the position, only the "x" in "exd" marks a move. Words after a move do no harm, but a
  // length of 1 is too short for "e4".
  for (const char* text : {"ab", "de", "ed", "hello", "1.", "x"}) EXPECT_FALSE(IsMove(text, 100)) << text;
  for (const char* text : {"e4", "Nf3 is good", "O-O", "exd5", "exd"}) EXPECT_TRUE(IsMove(text, 100)) << text;
  EXPECT_FALSE(IsMove("e4", 1));

  // Parsing fills info from the text alone; matchonemove then tests one given move against it, so
  // b1c3 fails although it is a knight move too.
  MoveInf info{};
  ASSERT_TRUE(parseonemove("Nf3", &info));
  EXPECT_TRUE(matchonemove(LegalMove("g1f3"), &info));
  EXPECT_FALSE(matchonemove(LegalMove("b1c3"), &info));
  ASSERT_TRUE(parseonemove("O-O", &info));
  EXPECT_EQ(info.flags & kTextCastling, kTextCastling);
}

}  // namespace
