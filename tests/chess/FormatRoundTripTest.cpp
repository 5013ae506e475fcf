// Real games through our own writer and reader: what the PGN writer writes
// parses back to the same moves, variations, eval codes and comments.
#include <gtest/gtest.h>

#include <string>

#include "FileTestSupport.h"
#include "FormatTestSupport.h"
#include "ParserTestSupport.h"
#include "chess/CChessObj.h"
#include "chess/Position.h"
#include "tools/pgn/PgnGames.h"

namespace {

TEST(FormatRoundTripTest, CorpusGamesReadBackTheSame) {
  struct Part {
    const char* file;
    size_t games;
  } parts[] = {{"puzzles.pgn", 300}, {"engine-games-commented.pgn", 40}, {"engine-games.pgn", 60}};
  CChessObj* game = new CChessObj;
  CChessObj* again = new CChessObj;
  int compared = 0, differing = 0;
  for (const Part& part : parts) {
    std::string file = ReadFileBytes(CorpusPath(part.file));
    std::vector<std::string_view> texts = SplitPgnGames(file);
    for (size_t i = 0; i < part.games && i < texts.size(); ++i) {
      std::string pgn;
      if (!WriteAndReadBack(game, again, PgnFileAsMacRoman(texts[i]), &pgn)) continue;
      ++compared;
      // Compare the trees with the writer's braces taken into account.
      std::string first = BracesAsParentheses(Dump(game)), second = BracesAsParentheses(Dump(again));
      if (first != second && ++differing <= 5)
        ADD_FAILURE() << part.file << " game " << i + 1 << FirstDifference(first, second, 120);
      EXPECT_STREQ(again->info.white, game->info.white);
      EXPECT_EQ(again->info.result, game->info.result) << part.file << " game " << i + 1;
    }
  }
  game->Dispose();
  again->Dispose();
  EXPECT_GT(compared, 390);
  EXPECT_EQ(differing, 0);
}

// Games whose main line goes on after a result, or whose last variation is
// left open: what the writer makes of them reads back as the same tree.
TEST(FormatRoundTripTest, LinesGoingOnAfterAResultReadBackTheSame) {
  struct Case {
    const char* fixture;
    const char* tree;  // as first read, eval codes behind '/'
  } cases[] = {
      {"pgn/moves-after-result.pgn", "d4/1 d5 c4/1"},
      {"pgn/two-results-on-the-line.pgn", "d4/1 d5 c4/2 e6 Nc3"},
      {"pgn/open-variation.pgn", "d4 d5/1 {x}"},  // the header result on the main line's last move
  };
  CChessObj* game = new CChessObj;
  CChessObj* again = new CChessObj;
  for (const Case& c : cases) {
    std::string pgn;
    ASSERT_TRUE(WriteAndReadBack(game, again, PgnFileAsMacRoman(ReadFileBytes(FixturePath(c.fixture))), &pgn));
    EXPECT_EQ(Dump(game), c.tree) << c.fixture;
    EXPECT_EQ(Dump(again), c.tree) << c.fixture << "\nwritten:\n" << pgn;
    EXPECT_EQ(again->info.result, game->info.result) << c.fixture;
  }
  game->Dispose();
  again->Dispose();
}

// A real game with an en-passant capture that checks twice (28... fxg3+
// opens the f-file and the h5-f3 diagonal): every position of its main line
// passes the board check, and it is written and read back as it was.
TEST(FormatRoundTripTest, EnPassantDoubleCheckKeepsTheBoardSound) {
  CChessObj* game = new CChessObj;
  CChessObj* again = new CChessObj;
  std::string pgn;
  ASSERT_TRUE(WriteAndReadBack(game, again, PgnFileAsMacRoman(ReadFileBytes(FixturePath("pgn/en-passant-double-check.pgn"))), &pgn));
  EXPECT_EQ(Dump(again), Dump(game));
  EXPECT_EQ(again->lineEnd - again->firstPly, 121);
  for (int16_t ply = again->firstPly; ply <= again->lineEnd; ++ply) {
    again->GotoPly(ply);
    again->PrepEngine();  // the position onto the shared board
    EXPECT_TRUE(boardok()) << "ply " << ply;
  }
  EXPECT_TRUE(ScriptedAlerts::log.empty());
  game->Dispose();
  again->Dispose();
}

}  // namespace
