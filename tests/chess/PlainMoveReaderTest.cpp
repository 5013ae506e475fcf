// The plain-text reader against the general parser's first reading and the
// legal moves it fits, on positions from random play: every text it takes
// must give the one fitting move, and every text of its forms with exactly
// one fitting move must be found.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "ChessTestUtil.h"
#include "chess/MoveInput.h"
#include "chess/PlainMoveReader.h"

namespace {

// The move the general reader's first reading of the text settles on when
// just one fits; castling is passed over, as after a plain king move.
Move OneFittingMove(const char* text) {
  MoveInf info{};
  if (!parseonemove(text, &info) || (info.flags & kTextCastling)) return kNoMove;
  MoveList list;
  list.count = movelist(list.move);
  Move one = kNoMove;
  int fits = 0;
  for (Move m : list) {
    if (IsSpecial(m) && board[MoveFrom(m)] == KingOf(turn)) continue;
    if (matchonemove(m, &info)) one = m, ++fits;
  }
  return fits == 1 ? one : kNoMove;
}

const char* const kSigns[] = {"", "+", "#", "++", "!", "?!", "+!?", "#!"};

// Texts of every plain form around the legal moves of the position, with
// right and wrong disambiguation, and every square for each mover.
std::vector<std::string> PlainTexts(std::mt19937& rng) {
  std::vector<std::string> texts;
  MoveList list;
  list.count = movelist(list.move);
  auto file = [](int sq) { return std::string(1, char('a' + FileOf(sq))); };
  auto rank = [](int sq) { return std::string(1, char('1' + RankOf(sq))); };
  for (Move m : list) {
    const int from = MoveFrom(m), to = MoveTo(m);
    const std::string target = SquareName(to);
    const int other = int(rng() % 64);
    if (IsPawn(board[from])) {
      for (const std::string& base : {target, file(from) + "x" + target, file(other) + "x" + target}) {
        texts.push_back(base);
        for (const char* promotion : {"=Q", "N", "=R", "B", "=K"}) texts.push_back(base + promotion);
      }
      continue;
    }
    const std::string letter(1, "PRNBQK"[(board[from] - 1) % 6]);
    for (const std::string& from_ : {std::string(), file(from), rank(from), SquareName(from), file(other), rank(other)})
      for (const char* capture : {"", "x"}) texts.push_back(letter + from_ + capture + target);
  }
  for (int sq = 0; sq < 64; ++sq)
    for (const char* mover : {"", "N", "B", "R", "Q", "K", "bx", "ex"}) texts.push_back(mover + SquareName(sq));
  for (size_t i = 0; i < texts.size(); ++i) texts[i] += kSigns[i % std::size(kSigns)];
  return texts;
}

TEST(PlainMoveReader, TakesJustTheTextsWithOneFittingMove) {
  PieceNames = gPieceNames[0];
  const char* const starts[] = {
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
      "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
      "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
      "n1n5/PPPk4/8/8/8/8/4Kppp/5N1N b - - 0 1",
      "4k3/8/8/2N1N3/8/2N1N3/8/R3K2R w KQ - 0 1",
      "1Q5Q/8/8/3k4/8/8/1Q6/4K3 w - - 0 1",
      "rknrbbqn/pppppppp/8/8/8/8/PPPPPPPP/RKNRBBQN w KQkq - 0 1",
      "rkrbbqnn/pppppppp/8/8/8/8/PPPPPPPP/RKRBBQNN w KQkq - 0 1",
  };
  std::mt19937 rng(7);
  int taken = 0, texts = 0;
  for (const char* start : starts) {
    for (int game = 0; game < 2; ++game) {
      SetFen(start);
      for (int ply = 0; ply < 50; ++ply) {
        for (const std::string& text : PlainTexts(rng)) {
          ++texts;
          PlainMoveText parsed{};
          const Move fast = ReadPlainMove(text.c_str(), &parsed);
          ASSERT_EQ(UciText(fast), UciText(OneFittingMove(text.c_str()))) << text << " after " << ply << " plies from " << start;
          taken += fast != kNoMove;
        }
        MoveList list;
        list.count = movelist(list.move);
        if (!list.count) break;
        mkmove(list.move[rng() % unsigned(list.count)]);
      }
    }
  }
  EXPECT_GT(taken, texts / 20) << "the reader should take the usual texts";
}

// What the general reader takes and the plain one leaves to it.
TEST(PlainMoveReader, LeavesOtherFormsAndLetterSets) {
  SetFen("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
  PlainMoveText parsed{};
  PieceNames = gPieceNames[0];
  for (const char* text : {"e2e4", "e2-e4", "Ng1-f3", "P-K4", "nf3", "Pe4", "e4 ", "e4ch", "NXf3", "O-O", ""})
    EXPECT_EQ(ReadPlainMove(text, &parsed), kNoMove) << text;
  EXPECT_NE(ReadPlainMove("Nf3", &parsed), kNoMove);
  PieceNames = gPieceNames[1];
  EXPECT_EQ(ReadPlainMove("Nf3", &parsed), kNoMove);
  EXPECT_EQ(UciText(getmove("Cf3", nullptr)), "g1f3");
  PieceNames = gPieceNames[0];
}

}  // namespace
