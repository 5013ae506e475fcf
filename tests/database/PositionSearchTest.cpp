#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>

#include "PositionSearchSupport.h"
#include "chess/Position.h"
#include "database/MoveStats.h"

namespace {
// Game numbers are the comments' numbers; each game's last word is its
// result.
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
    const std::string text = kGames[n];
    pgn.append("[Event \"Game ").append(std::to_string(n)).append("\"]\n");
    pgn.append("[Result \"").append(text.substr(text.rfind(' ') + 1)).append("\"]\n");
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

TEST_F(PositionSearchTest, ReversedFilterMirrorsBoardRightsAndConditions) {
  PosFilter f = Exact(kEnPassant);
  f.eitherColour = 1;
  f.whiteMode = 3;
  f.whiteCastling = 3;
  f.blackCastling = 6;
  f.feature = 11;
  f.marked[Square(6, 0)] = 1;  // g1
  ReversePosFilter(&f);
  PosFilter want = Exact("rnbqkbnr/pppp1ppp/8/8/3PpP2/8/PPP1P1PP/RNBQKBNR b KQkq f3 0 3");
  EXPECT_EQ(std::memcmp(f.board.square, want.board.square, sizeof f.board.square), 0);
  EXPECT_EQ(f.board.side, kBlack);
  EXPECT_EQ(f.board.enpas, Square(5, 2));
  EXPECT_EQ(f.eitherColour, 0);
  EXPECT_EQ(f.whiteMode, 4);
  EXPECT_EQ(f.blackMode, 3);
  EXPECT_EQ(f.whiteCastling, 6);
  EXPECT_EQ(f.blackCastling, 3);
  EXPECT_EQ(f.feature, 12);
  EXPECT_EQ(f.marked[Square(6, 7)], 1);  // g8
  EXPECT_EQ(f.marked[Square(6, 0)], 0);

  PosFilter rights = Exact(kKingWalk);
  ReversePosFilter(&rights);
  EXPECT_EQ(rights.board.castling, kCastleWK | kCastleWQ);
  // Conditions on both sides at once stay where they are.
  PosFilter wings{};
  wings.whiteCastling = 3;
  wings.blackCastling = 9;
  ReversePosFilter(&wings);
  EXPECT_EQ(wings.whiteCastling, 4);
  EXPECT_EQ(wings.blackCastling, 9);
}

TEST_F(PositionSearchTest, EitherColourFindsTheMirroredPosition) {
  OpenGames(GamesText());
  struct Case {
    const char* fen;
    std::set<int32_t> games;
  };
  const Case cases[] = {
      {kAfterE4, {0, 4, 6, 7, 8}},
      {kKingWalk, {6, 7}},              // game 7: castling rights mirrored
      {kEnPassant, {8, 9}},             // game 9: the en-passant square mirrored
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fen);
    PosFilter f = Exact(c.fen);
    f.eitherColour = 1;
    EXPECT_EQ(Matches(f), c.games);
  }
  // The ply of a game that reaches only the mirrored position.
  PosFilter f = Exact(kKingWalk);
  const char* const texts[5] = {"", "", "", "", ""};
  EXPECT_EQ(db->MatchingMovNo(7, texts, &f), 0);
  f.eitherColour = 1;
  EXPECT_EQ(db->MatchingMovNo(7, texts, &f), 8);
  EXPECT_EQ(db->MatchingMovNo(6, texts, &f), 3);
}

TEST_F(PositionSearchTest, MarkedSquaresTakePiecesOnlyAfterAMove) {
  OpenGames(GamesText());
  // 1. e4 e5 with g1 empty: g1 and f3 marked; pieces counted by squares only.
  PosFilter f = Modes("rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKB1R w KQkq - 0 2", 4, 4);
  f.piecesFree = 1;
  f.marked[Square(6, 0)] = f.marked[Square(5, 2)] = 1;
  EXPECT_EQ(Matches(f), (std::set<int32_t>{4, 6, 7, 13}));
  const char* const texts[5] = {"", "", "", "", ""};
  EXPECT_EQ(db->MatchingMovNo(4, texts, &f), 2);
  // Game 13 starts with a knight on g1: it matches when it comes back.
  EXPECT_EQ(db->MatchingMovNo(13, texts, &f), 4);
  f.marked[Square(6, 0)] = 0;
  EXPECT_EQ(db->MatchingMovNo(13, texts, &f), 0) << "not found: the game's first ply";
}

TEST_F(PositionSearchTest, MoveSequences) {
  OpenGames(GamesText());
  struct Case {
    const char* moves;
    std::set<int32_t> games;
  };
  const Case cases[] = {
      {"d4 Nf6", {2, 3}},
      {"... Nf6", {0, 2, 3, 4, 5, 6, 7, 8, 9, 12}},  // game 8: 3... Nxf6
      {"e4 c5 Nf3", {0}},
      {"\xC9 c5", {0, 1}},
      {"e4 zz", {}},  // no move is no wildcard
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.moves);
    PosFilter f{};
    f.valid = f.noGroups = f.fromStart = 1;
    f.board = stdBoard;
    f.moveText[0] = uint8_t(std::strlen(c.moves));
    std::memcpy(f.moveText + 1, c.moves, f.moveText[0]);
    EXPECT_EQ(Matches(f), c.games);
  }
}

TEST_F(PositionSearchTest, CastlingAndFeatureConditions) {
  OpenGames(GamesText());
  const std::set<int32_t> kSetUpGames = {10, 11, 13};
  struct Case {
    const char* name;
    int16_t whiteCastling, blackCastling, feature;
    std::set<int32_t> games;
  };
  const Case cases[] = {
      {"White castled king side", 3, 0, 0, {4}},
      {"White castled queen side", 4, 0, 0, {}},
      {"White castled", 5, 0, 0, {4}},
      {"White did not castle", 6, 0, 0, All({4})},
      {"Black did not castle", 0, 6, 0, All({})},
      {"same wings", 0, 8, 0, All({4})},
      {"opposite wings", 0, 9, 0, {}},
      {"mate", 0, 0, 3, {14}},
      {"stalemate", 0, 0, 4, {}},
      {"promotion", 0, 0, 8, {10, 11}},
      {"under-promotion", 0, 0, 9, {11}},
      {"promotion, not castled", 6, 0, 8, {10, 11}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PosFilter f{};
    f.valid = f.noGroups = 1;
    f.board = stdBoard;
    f.whiteCastling = c.whiteCastling;
    f.blackCastling = c.blackCastling;
    f.feature = c.feature;
    EXPECT_EQ(Matches(f), c.games);
    // The exact start, which the games from it meet at their first ply:
    // the conditions still hold when a game's opening record settles it.
    f.noGroups = 0;
    f.exact = 1;
    f.whiteMode = f.blackMode = 4;
    std::set<int32_t> fromStart;
    for (int32_t game : c.games)
      if (!kSetUpGames.contains(game)) fromStart.insert(game);
    EXPECT_EQ(Matches(f), fromStart) << "exact";
  }
}

TEST_F(PositionSearchTest, MoveStatisticsOfAnExactSearch) {
  OpenGames(GamesText());
  struct Row {
    std::string text;
    int32_t counts[4];
    int16_t ply;
    bool operator==(const Row&) const = default;
  };
  struct Case {
    const char* fen;
    int16_t minPly;
    uint8_t whiteToMove;
    std::set<std::pair<std::string, int32_t>> before, after;  // move, games
    std::map<std::string, int16_t> afterPlies;
  };
  auto rows = [](const MoveStatsRow* r, int16_t n) {
    std::set<std::pair<std::string, int32_t>> out;
    for (int i = 0; i < n; ++i) out.insert({r[i].text, r[i].counts[0] + r[i].counts[1] + r[i].counts[2] + r[i].counts[3]});
    return out;
  };
  const Case cases[] = {
      // Found at ply 1: the game's first move led to it.
      {kAfterE4, 1, 0, {{"e4", 5}}, {{"c5", 1}, {"e5", 3}, {"d5", 1}}, {{"c5", 1}, {"e5", 1}, {"d5", 1}}},
      // At the last ply of game 1: "-" for no move.
      {kAfterE4C5Nf3D6, 4, 1, {{"d6", 2}}, {{"d4", 1}, {"-", 1}}, {{"d4", 4}, {"-", 4}}},
      // Two moves lead to it.
      {kAfterD4Nf6C4E6, 4, 1, {{"e6", 1}, {"Nf6", 1}}, {{"Nc3", 1}, {"Nf3", 1}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fen);
    auto stats = std::make_unique<MoveStatsSet>();
    SearchResult result{};
    result.moveStats = stats.get();
    Matches(Exact(c.fen), &result);
    EXPECT_EQ(stats->minPly, c.minPly);
    EXPECT_EQ(stats->whiteToMove, c.whiteToMove);
    EXPECT_EQ(rows(stats->before, stats->beforeCount), c.before);
    EXPECT_EQ(rows(stats->after, stats->afterCount), c.after);
    for (int i = 0; i < stats->afterCount; ++i) {
      auto want = c.afterPlies.find(stats->after[i].text);
      if (want != c.afterPlies.end()) {
        EXPECT_EQ(stats->after[i].ply, want->second) << want->first;
      }
    }
  }
}

TEST_F(PositionSearchTest, MoveStatisticsCountResultsByColumn) {
  OpenGames(GamesText());
  auto stats = std::make_unique<MoveStatsSet>();
  SearchResult result{};
  result.moveStats = stats.get();
  Matches(Exact(kAfterE4E5), &result);  // games 4 (draw), 6 (1-0), 7 (0-1), 13 (draw)
  ASSERT_EQ(stats->beforeCount, 2);
  int32_t total[4] = {};
  for (int i = 0; i < stats->beforeCount; ++i)
    for (int k = 0; k < 4; ++k) total[k] += stats->before[i].counts[k];
  EXPECT_EQ(total[0], 1);
  EXPECT_EQ(total[1], 2);
  EXPECT_EQ(total[2], 1);
  EXPECT_EQ(total[3], 0);
}

// Statistics gathered by moves, in one gather or in parts joined in order,
// come out as the games added one by one: the same rows in the same order,
// the first game's ply and texts, and no row past the last one room holds.
TEST(MoveStatsGatherTest, GathersAsTheGamesAddedOneByOne) {
  std::mt19937 random(5);
  std::vector<MoveStatsGame> games(3000);
  for (MoveStatsGame& g : games) {
    g = MoveStatsGame{};
    g.search = 1;
    g.ply = int16_t(2 + random() % 3);
    g.before = Move(random() % 5);
    g.after = Move(1 + random() % 45);  // more moves than rows
    g.result = int16_t(random() % 5);
  }
  // A game's texts, kept as its test keeps them just before it is added.
  auto keepTexts = [](const MoveStatsGame& g) {
    KeepMoveText(g.search, false, g.before, ("b" + std::to_string(g.before)).c_str());
    KeepMoveText(g.search, true, g.after, ("a" + std::to_string(g.after) + "." + std::to_string(g.ply)).c_str());
  };
  MoveStatsSet one{};
  for (const MoveStatsGame& g : games) {
    keepTexts(g);
    AddMoveStats(&one, g);
  }
  for (size_t parts : {size_t(1), size_t(7)}) {
    SCOPED_TRACE(std::to_string(parts) + " parts");
    MoveStatsGather gathered;
    std::vector<MoveStatsGather> part(parts);
    for (size_t i = 0; i < games.size(); ++i) {
      keepTexts(games[i]);
      part[i * parts / games.size()].Add(games[i]);
    }
    for (const MoveStatsGather& p : part) gathered.Join(p);
    MoveStatsSet joined{};
    gathered.AddTo(&joined);
    EXPECT_EQ(joined.minPly, one.minPly);
    EXPECT_EQ(joined.whiteToMove, one.whiteToMove);
    ASSERT_EQ(joined.beforeCount, one.beforeCount);
    ASSERT_EQ(joined.afterCount, kMoveStatsRows);
    ASSERT_EQ(joined.afterCount, one.afterCount);
    for (int i = 0; i < one.afterCount; ++i) {
      EXPECT_EQ(joined.after[i].move, one.after[i].move);
      EXPECT_EQ(joined.after[i].ply, one.after[i].ply);
      EXPECT_STREQ(joined.after[i].text, one.after[i].text);
      EXPECT_EQ(std::vector<int32_t>(joined.after[i].counts, joined.after[i].counts + 4),
                std::vector<int32_t>(one.after[i].counts, one.after[i].counts + 4));
    }
    for (int i = 0; i < one.beforeCount; ++i) {
      EXPECT_STREQ(joined.before[i].text, one.before[i].text);
      EXPECT_EQ(std::vector<int32_t>(joined.before[i].counts, joined.before[i].counts + 4),
                std::vector<int32_t>(one.before[i].counts, one.before[i].counts + 4));
    }
  }
}

TEST_F(PositionSearchTest, SortMoveStatsByPlyThenGames) {
  OpenGames(GamesText());
  db->SortMoveStats();  // none: nothing happens
  db->moveStats = new MoveStatsSet{};
  MoveStatsSet& s = *db->moveStats;
  struct Given {
    const char* text;
    int16_t ply;
    int32_t games;
  };
  const Given after[] = {{"a", 2, 1}, {"b", 4, 1}, {"c", 2, 5}, {"d", 4, 3}};
  for (const Given& g : after) {
    MoveStatsRow& row = s.after[s.afterCount++];
    std::snprintf(row.text, sizeof row.text, "%s", g.text);
    row.ply = g.ply;
    row.counts[1] = g.games;
  }
  s.before[s.beforeCount++] = s.after[0];
  db->SortMoveStats();
  std::string order;
  for (int i = 0; i < s.afterCount; ++i) order += s.after[i].text;
  EXPECT_EQ(order, "dbca");
  EXPECT_STREQ(s.before[0].text, "a");
  EXPECT_EQ(s.beforeCount, 1);
}

// A large database keeps its index in separate files in a package folder:
// moving there keeps the entries' position indexes.
TEST_F(PositionSearchTest, PackagedIndexKeepsPositionIndexes) {
  gDatabasePrefs.separateIndexFiles = true;
  OpenGames(GamesText());
  EXPECT_TRUE(db->gameIndex->isBundled);
  EXPECT_EQ(Matches(Exact(kAfterE4C5Nf3D6)), (std::set<int32_t>{0, 1}));
}

// The material stage reads the game's captures from its position index
// alone: it rejects without reading the game, and lets a game whose
// capture list overflowed through to the replay.
TEST_F(PositionSearchTest, MaterialStageDecidesFromTheIndex) {
  OpenGames(GamesText());
  PosIndex game0, game8;
  ASSERT_TRUE(db->gameIndex->GetPosIndex(0, game0));
  ASSERT_TRUE(db->gameIndex->GetPosIndex(8, game8));
  SearchFilter blackPawnDown{};
  PosFilter f = Modes("rnbqkbnr/ppppppp1/8/8/8/8/PPPPPPPP/RNBQKBNR b - - 0 1", 3, 3);
  MakePosSearchPart(&f, &blackPawnDown);
  EXPECT_TRUE(Match_Position(db, 8, game8, &blackPawnDown, nullptr));
  // Game 0 loses a White pawn first: game 8 read with its index is never replayed.
  EXPECT_FALSE(Match_Position(db, 8, game0, &blackPawnDown, nullptr));
  PosIndex noCaptures = game8;
  noCaptures.capture[0] = 0;
  EXPECT_FALSE(Match_Position(db, 8, noCaptures, &blackPawnDown, nullptr));
  PosIndex overflowed = noCaptures;
  overflowed.capture[0] = 2;
  EXPECT_TRUE(Match_Position(db, 8, overflowed, &blackPawnDown, nullptr));
  EXPECT_FALSE(Match_Position(db, 1, overflowed, &blackPawnDown, nullptr)) << "the replay decides";
}
