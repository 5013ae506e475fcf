// The opening record the indexer keeps of each game: its first moves, and
// the order in which pawns left their home squares.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PositionSearchSupport.h"
#include "chess/CChessObj.h"
#include "chess/Position.h"
#include "database/CIndexChessObj.h"

namespace {
// The moves of a line from the standard start as the game object makes them.
std::vector<Move> MovesOf(const std::string& line) {
  auto* game = new CChessObj;
  game->SetBoard(nullptr);
  std::vector<Move> moves;
  size_t at = 0;
  while (at < line.size()) {
    const size_t end = std::min(line.find(' ', at), line.size());
    const std::string word = line.substr(at, end - at);
    at = end + 1;
    if (word.empty() || word.back() == '.') continue;
    MoveErr err{};
    moves.push_back(game->GetChMove(word.c_str(), &err));
    game->MakeMove(moves.back());
  }
  game->Dispose();
  return moves;
}

// The record's moves read back from the standard start.
std::vector<Move> RecordedLine(const OpeningRecord& r) {
  CChessObj::curChessObj = nullptr;
  setposition(nullptr);
  std::vector<Move> moves;
  RecordedMoves recorded(r);
  for (Move move; (move = recorded.Next()) != kNoMove; mkmove(move)) moves.push_back(move);
  return moves;
}

std::string Game(const std::string& tags, const std::string& moves) {
  return "[Event \"x\"]\n" + tags + "\n" + moves + "\n\n";
}
}  // namespace

class OpeningRecordTest : public PositionSearchTest {
 protected:
  OpeningRecord RecordOf(int32_t n) {
    PosIndex posIndex;
    OpeningRecord opening;
    EXPECT_TRUE(db->GetPosIndex(n, posIndex, &opening));
    return opening;
  }
};

TEST_F(OpeningRecordTest, MovesAndDepartures) {
  const std::string longGame =
      "1. e4 c5 2. Nf3 d6 3. d4 cxd4 4. Nxd4 Nf6 5. Nc3 a6 6. Be3 e5 7. Nb3 Be6 8. f3 Be7 9. Qd2 O-O "
      "10. O-O-O Nbd7 11. g4 b5 12. g5 b4 13. Ne2 Ne8 14. f4 a5 15. f5 a4 16. Nbd4 exd4 17. Nxd4 b3 *";
  OpenGames(Game("", "1. e4 b6 2. Nc3 Bb7 3. d4 e6 *") +
            Game("", "1. e4 d5 2. exd5 *") +
            // The f7 pawn is taken on its square.
            Game("", "1. e4 e5 2. Qh5 Nc6 3. Bc4 Nf6 4. Qxf7# 1-0") +
            Game("[SetUp \"1\"]\n[FEN \"4k3/5p2/8/8/8/8/4P3/4K3 w - - 0 1\"]", "1. e4 f5 *") +
            Game("", longGame) +
            Game("", "1. e4 e5 2. Qh7 *"));
  struct Want {
    int complete;
    const char* line;  // the whole main line from the standard start
    std::vector<uint8_t> departures;
  };
  std::vector<uint8_t> setUp;
  for (uint8_t pawn = 0; pawn < 16; ++pawn)
    if (pawn != 4 && pawn != 13) setUp.push_back(pawn);
  setUp.insert(setUp.end(), {4, 13});
  const Want wants[] = {
      {1, "1. e4 b6 2. Nc3 Bb7 3. d4 e6", {4, 9, 3, 12}},
      {1, "1. e4 d5 2. exd5", {4, 11}},
      {1, "1. e4 e5 2. Qh5 Nc6 3. Bc4 Nf6 4. Qxf7#", {4, 12, 13}},
      {1, "", setUp},
      {0, longGame.c_str(), {4, 10, 11, 3, 8, 12, 5, 6, 9}},
  };
  for (int32_t n = 0; n < 5; ++n) {
    SCOPED_TRACE(n);
    const OpeningRecord r = RecordOf(n);
    const Want& want = wants[n];
    EXPECT_EQ(r.made, 1);
    EXPECT_EQ(r.complete, want.complete);
    EXPECT_EQ(std::vector<uint8_t>(r.departures, r.departures + r.departed), want.departures);
    if (!*want.line) continue;
    // Whole codes of the first moves, as many as fit: a long game keeps
    // at least its first ten plies.
    const std::vector<Move> line = MovesOf(want.line);
    const std::vector<Move> recorded = RecordedLine(r);
    ASSERT_EQ(recorded.size(), r.plies);
    EXPECT_EQ(recorded, std::vector<Move>(line.begin(), line.begin() + r.plies));
    EXPECT_EQ(r.plies == line.size(), want.complete == 1);
    EXPECT_GE(r.plies, std::min<size_t>(line.size(), 10));
  }
  // A game read with a fault keeps none: its search reads the game.
  EXPECT_EQ(RecordOf(5).made, 0);
}
