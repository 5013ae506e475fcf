// The opening record the indexer keeps of each game: its first moves, and
// the order in which pawns left their home squares.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PositionSearchSupport.h"
#include "chess/CChessObj.h"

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
  OpenGames(Game("", "1. e4 b6 2. Nc3 Bb7 3. d4 e6 *") +
            Game("", "1. e4 d5 2. exd5 *") +
            // The f7 pawn is taken on its square.
            Game("", "1. e4 e5 2. Qh5 Nc6 3. Bc4 Nf6 4. Qxf7# 1-0") +
            Game("[SetUp \"1\"]\n[FEN \"4k3/5p2/8/8/8/8/4P3/4K3 w - - 0 1\"]", "1. e4 f5 *") +
            Game("", "1. e4 e5 2. Qh7 *"));
  struct Want {
    int complete, plies;
    const char* line;
    std::vector<uint8_t> departures;
  };
  std::vector<uint8_t> setUp;
  for (uint8_t pawn = 0; pawn < 16; ++pawn)
    if (pawn != 4 && pawn != 13) setUp.push_back(pawn);
  setUp.insert(setUp.end(), {4, 13});
  const Want wants[] = {
      {0, 4, "1. e4 b6 2. Nc3 Bb7", {4, 9, 3, 12}},
      {1, 3, "1. e4 d5 2. exd5", {4, 11}},
      {0, 4, "1. e4 e5 2. Qh5 Nc6", {4, 12, 13}},
      {1, 2, "", setUp},
  };
  for (int32_t n = 0; n < 4; ++n) {
    SCOPED_TRACE(n);
    const OpeningRecord r = RecordOf(n);
    const Want& want = wants[n];
    EXPECT_EQ(r.made, 1);
    EXPECT_EQ(r.complete, want.complete);
    EXPECT_EQ(r.plies, want.plies);
    EXPECT_EQ(std::vector<uint8_t>(r.departures, r.departures + r.departed), want.departures);
    if (*want.line) {
      EXPECT_EQ(std::vector<Move>(r.moves, r.moves + r.plies), MovesOf(want.line));
    }
  }
  // A game read with a fault keeps none: its search reads the game.
  EXPECT_EQ(RecordOf(4).made, 0);
}
