// Debian's stockfish as a real UCI engine, end to end through the game
// object: launched on two pipes, given positions (set-up and Chess960),
// searching with short time controls, its lines and answers read back.
#include "EngineTestSupport.h"
#include "Stockfish.h"
#include "chess/GameStatus.h"

namespace {

class StockfishEngine : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    if (StockfishPath().empty()) GTEST_SKIP() << "stockfish is not installed";
    AddEngine("stockfish", StockfishPath());
    gEngineReplyPolls = 100;
  }

  // One search for the side to move; its answer read by the game. False
  // when no usable answer came.
  bool Think(CChessObj* game, const char* timeControl, Move moves[12], int32_t* score) {
    reports.clear();
    char answer[kEngineAnswerMax];
    EXPECT_EQ(TrySearch(game, timeControl, answer), 0);
    EXPECT_EQ(game->pendingSearch, -1);
    const EngineReport* got = PollForAnswer(game, 5000);
    if (!got) return false;
    int16_t result;
    const Boolean usable = game->SearchResult(got->text.c_str(), moves, score, &result);
    EXPECT_TRUE(usable) << got->text;
    return usable && game->LegalMove(moves[0]);
  }

  std::unique_ptr<CChessObj, void (*)(CChessObj*)> game = NewGame();
};

TEST_F(StockfishEngine, AnalysesWithStatusLines) {
  SetEngines(game.get(), "stockfish", "stockfish");
  Move moves[12];
  int32_t score = 0;
  ASSERT_TRUE(Think(game.get(), "1", moves, &score));
  bool line = false;
  for (const EngineReport& r : reports) line |= r.kind == kMsgStatus && r.text.rfind("1 ", 0) == 0;
  EXPECT_TRUE(line) << "status lines with a principal variation";
  // The answer is the last line reported when it begins with the best
  // move, else the best move alone (a lone move this early reads as book).
  if (moves[1]) {
    EXPECT_LT(std::abs(score), 200) << "about even at the start";
  }
}

// The engine plays both sides: legal moves from the start, and a set-up
// position to its end.
TEST_F(StockfishEngine, PlaysAgainstItselfToTheEnd) {
  SetEngines(game.get(), "stockfish", "stockfish");
  Move moves[12];
  int32_t score;
  for (int ply = 0; ply < 3; ++ply) {
    ASSERT_TRUE(Think(game.get(), "1", moves, &score)) << "ply " << ply;
    game->MakeMove(moves[0]);
  }
  Board b;
  ASSERT_TRUE(FenToBoard("6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1", &b));
  game->SetBoard(&b);
  ASSERT_TRUE(Think(game.get(), "1", moves, &score));
  game->MakeMove(moves[0]);
  EXPECT_EQ(game->GetStatus() & kStatusMated, kStatusMated);
  char answer[kEngineAnswerMax];
  EXPECT_EQ(TrySearch(game.get(), "1", answer), 0);
  EXPECT_EQ(game->pendingSearch, 0) << "no search once the game is over";
}

// A Chess960 game in which White has castled: the engine is told the
// castling as the king taking its rook and answers from the right position.
TEST_F(StockfishEngine, PlaysChess960) {
  Board b;
  ASSERT_TRUE(FenToBoard("rbbnnqkr/pppppppp/8/8/8/8/PPPPPPPP/RBBNNQKR w KQkq - 0 1", &b));
  game->SetBoard(&b);
  SetEngines(game.get(), "stockfish", "stockfish");
  MoveErr err;
  for (const char* text : {"e4", "e5", "Qe2", "Qe7", "O-O"}) {
    const Move move = game->GetChMove(text, &err);
    ASSERT_NE(move, kNoMove) << text;
    game->MakeMove(move);
  }
  for (int ply = 0; ply < 2; ++ply) {
    Move moves[12];
    int32_t score;
    ASSERT_TRUE(Think(game.get(), "1", moves, &score));
    game->MakeMove(moves[0]);
  }
  EXPECT_NE(playLog.find("UCI_Chess960 value true"), std::string::npos);
  EXPECT_NE(playLog.find("g1h1"), std::string::npos) << playLog;
}

}  // namespace
