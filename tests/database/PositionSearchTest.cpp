#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "PositionSearchSupport.h"
#include "database/MoveStats.h"

namespace {
// Game numbers are the comments' numbers.
const char* const kGames[] = {
    /* 0 */ "1. e4 c5 2. Nf3 d6 3. d4 cxd4 4. Nxd4 Nf6 5. Nc3 a6 1-0",
    /* 1 */ "1. Nf3 c5 2. e4 d6 1/2-1/2",
    /* 2 */ "1. d4 Nf6 2. c4 e6 3. Nc3 Bb4 0-1",
    /* 3 */ "1. c4 e6 2. d4 Nf6 3. Nf3 d5 1-0",
    /* 4 */ "1. e4 e5 2. Nf3 Nc6 3. Bb5 a6 4. O-O Nf6 5. Re1 b5 6. Bb3 d6 1/2-1/2",
    /* 5 */ "1. Nf3 e5 2. Ng1 Nf6 0-1",
    /* 6 */ "1. e4 e5 2. Ke2 Nf6 1-0",
    /* 7 */ "1. e4 e5 2. Bd3 Ke7 3. Be2 Nf6 4. Bf1 Ng8 0-1",
    /* 8 */ "1. e4 d5 2. e5 f5 3. exf6 Nxf6 1-0",
    /* 9 */ "1. d4 e5 2. Bd2 e4 3. Be3 Nf6 4. Bc1 Ng8 5. f4 exf3 0-1",
    /* 10 */ "[FEN \"8/P7/8/8/8/8/k6K/8 w - - 0 1\"]\n[SetUp \"1\"]\n\n1. a8=Q Kb3 2. Qb7+ 1-0",
    /* 11 */ "[FEN \"8/1P6/8/8/8/8/k6K/8 w - - 0 1\"]\n[SetUp \"1\"]\n\n1. b8=N Kb3 1/2-1/2",
    /* 12 */ "1. d4 d5 2. c4 dxc4 3. e4 Nf6 4. e5 Nd5 5. Bxc4 Nb6 1-0",
    /* 13 */ "[FEN \"rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq - 0 1\"]\n[SetUp \"1\"]\n\n"
             "1. Nf3 Nc6 2. Ng1 Nb8 1/2-1/2",
    /* 14 */ "1. f3 e5 2. g4 Qh4# 0-1",
};
constexpr int kGameCount = int(sizeof kGames / sizeof kGames[0]);

std::string GamesText() {
  std::string pgn;
  for (int n = 0; n < kGameCount; ++n) {
    const bool tags = kGames[n][0] == '[';
    pgn.append("[Event \"Game ").append(std::to_string(n)).append("\"]\n");
    if (!tags) pgn.append("\n");
    pgn.append(kGames[n]).append("\n\n");
  }
  return pgn;
}

std::set<int32_t> All(std::initializer_list<int32_t> without) {
  std::set<int32_t> all;
  for (int32_t n = 0; n < kGameCount; ++n) all.insert(n);
  for (int32_t n : without) all.erase(n);
  return all;
}

constexpr const char* kAfterE4C5 = "rnbqkbnr/pp1ppppp/8/2p5/4P3/8/PPPP1PPP/RNBQKBNR w KQkq c6 0 2";
constexpr const char* kAfterE4C5Nf3D6 = "rnbqkbnr/pp2pppp/3p4/2p5/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 0 3";
constexpr const char* kAfterD4Nf6C4E6 = "rnbqkb1r/pppp1ppp/4pn2/8/2PP4/8/PP2PPPP/RNBQKBNR w KQkq - 0 3";
constexpr const char* kAfterE4 = "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1";
constexpr const char* kAfterE4E5 = "rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq - 0 2";
// After 1. e4 e5 2. Ke2: White has lost its castling rights.
constexpr const char* kKingWalk = "rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPPKPPP/RNBQ1BNR b kq - 1 2";
// After 1. e4 d5 2. e5 f5: en passant on f6.
constexpr const char* kEnPassant = "rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 3";

int16_t PlyOf(int32_t matchPly) { return int16_t(matchPly >> 16); }
}  // namespace

TEST_F(PositionSearchTest, ExactPositionsAndTheirPlies) {
  OpenGames(GamesText());
  struct Case {
    const char* fen;
    std::map<int32_t, int16_t> plies;  // game -> matching ply
  };
  const Case cases[] = {
      {kAfterE4C5, {{0, 2}}},
      {kAfterE4C5Nf3D6, {{0, 4}, {1, 4}}},  // game 1 by transposition
      {kAfterD4Nf6C4E6, {{2, 4}, {3, 4}}},
      {kKingWalk, {{6, 3}}},
      // The same board with the other side to move, and without castling rights.
      {"rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPPKPPP/RNBQ1BNR w kq - 1 2", {}},
      {"rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w - - 0 2", {}},
      {"Q7/8/8/8/8/8/k6K/8 b - - 0 1", {{10, 1}}},
      {"1N6/8/8/8/8/8/k6K/8 b - - 0 1", {{11, 1}}},
      {kAfterE4E5, {{4, 2}, {6, 2}, {7, 2}, {13, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fen);
    SearchResult result{};
    std::map<int32_t, int32_t> found;
    Matches(Exact(c.fen), &result, &found);
    std::map<int32_t, int16_t> plies;
    for (const auto& [game, matchPly] : found) plies[game] = PlyOf(matchPly);
    EXPECT_EQ(plies, c.plies);
  }
}

TEST_F(PositionSearchTest, ExactMatchRecordsTheNextMove) {
  OpenGames(GamesText());
  SearchResult result{};
  std::map<int32_t, int32_t> found;
  Matches(Exact(kAfterE4C5Nf3D6), &result, &found);
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0], 4 << 16 | MakeMove(Square(3, 1), Square(3, 3)));  // 3. d4
  EXPECT_EQ(found[1], 4 << 16);                                         // the game ends there
}

TEST_F(PositionSearchTest, RelaxedComparisons) {
  OpenGames(GamesText());
  // The pawns of 1. e4 e5 and the kings at home; other pieces anywhere.
  PosFilter pawnStructure = Modes("4k3/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/4K3 w - - 0 1", 4, 4);
  pawnStructure.piecesFree = 1;
  struct Case {
    const char* name;
    PosFilter filter;
    std::set<int32_t> games;
  };
  const Case cases[] = {
      // Material only, Black to move.
      {"pawns traded", Modes("rnbqkbnr/ppppppp1/8/8/8/8/PPPPPPP1/RNBQKBNR b - - 0 1", 3, 3), {0, 12}},
      {"a Black pawn down", Modes("rnbqkbnr/ppppppp1/8/8/8/8/PPPPPPPP/RNBQKBNR b - - 0 1", 3, 3), {8}},
      {"White only", Modes("rnbqkbnr/ppppppp1/8/8/8/8/PPPPPPPP/RNBQKBNR b - - 0 1", 3, 0), All({10, 11})},
      {"pawn structure", pawnStructure, {4, 6, 7, 13}},
      {"queen from a promotion", Modes("8/8/8/8/8/8/k1Q4K/8 w - - 0 1", 3, 3), {10}},
      {"knight from a promotion", Modes("8/8/8/8/8/8/k1N4K/8 b - - 0 1", 3, 3), {11}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Matches(c.filter), c.games);
  }
}
