// The tables' best move keeps a won position won: after it, stockfish finds
// the mate for the winner wherever it finds a mate at all.
#include <random>
#include <string>

#include "ChessTestUtil.h"
#include "EndgameTestSupport.h"
#include "Stockfish.h"

namespace {

// Writes the current board as FEN for the engine, flushing the count of empty squares before each
// man and at the end of a rank: a king alone on e1 gives 4K3. Castling and en passant can be fixed
// as "-" because SetMen clears both and Black has no pawn in these materials.
std::string Fen() {
  std::string fen;
  for (int rank = 7; rank >= 0; --rank) {
    int empty = 0;
    for (int file = 0; file < 8; ++file) {
      const int16_t c = board[Square(file, rank)];
      if (!c) {
        ++empty;
        continue;
      }
      if (empty) fen += char('0' + empty), empty = 0;
      fen += "PRNBQKprnbqk"[c - 1];
    }
    if (empty) fen += char('0' + empty);
    if (rank) fen += '/';
  }
  return fen + (turn == kWhite ? " w - - 0 1" : " b - - 0 1");
}

}  // namespace

TEST_F(EndgameTest, BestMoveKeepsTheWinForStockfish) {
  Stockfish engine;
  if (engine.missing()) GTEST_SKIP() << "stockfish is not installed";
  ASSERT_TRUE(engine.ready()) << engine.failure();
  const std::vector<std::vector<int16_t>> materials = {
      {kWQueen}, {kWRook}, {kWPawn}, {kWQueen, kBRook}, {kWBishop, kWKnight}};
  std::mt19937 random(11);
  int checked = 0;
  for (const auto& extras : materials) {
    for (int found = 0, tries = 0; found < 4 && tries < 3000; ++tries) {
      std::vector<Man> men = {{kWKing, int(random() % 64)}, {kBKing, int(random() % 64)}};
      for (int16_t code : extras) men.push_back({code, int(random() % 64)});
      bool clash = false;
      for (size_t i = 0; i < men.size(); ++i)
        for (size_t j = 0; j < i; ++j) clash |= men[i].square == men[j].square;
      if (clash) continue;
      SetMen(men, kWhite);
      // With White to move, 0 covers wins and draws alike; a loss or an uncovered position is
      // skipped. The text set by endgame() then separates the wins.
      if (!validbd || evalendgame() != 0) continue;
      const Move m = endgame();
      if (!m || !std::strstr(endgameMsg, "lose in")) continue;  // a draw
      SCOPED_TRACE(Fen() + " " + UciText(m));
      mkmove(m);
      bool longDistance;
      const int moves = LossMoves(evalendgame(), &longDistance);
      if (moves <= 6) {  // short enough for stockfish to see a mate
        ++found;
        int mate = 0;
        ASSERT_TRUE(engine.MateScore("fen " + Fen(), 14, &mate)) << engine.failure();
        // The score is for Black, now to move: negative means Black is mated, and 0, no mate
        // found, is accepted but not counted.
        EXPECT_LE(mate, 0) << "the loser mates";
        checked += mate < 0;
      }
      unmove();
    }
  }
  // Without this the test could pass with no mate ever confirmed by the engine.
  EXPECT_GT(checked, 5);
}
