// Position searches over the fixture games give exactly the results they
// gave before the search was made faster: for each position of a table the
// games, matching plies, move statistics and the plies the game window
// shows are folded into one digest, recorded from the earlier search.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "PositionSearchSupport.h"
#include "database/MoveStats.h"

namespace {

struct Case {
  const char* name;
  const char* fen;
  int16_t whiteMode, blackMode;
  bool pawnsFree;
  const char* moves;  // a move sequence, or empty
  int32_t count;
  uint64_t digest;
};

const Case kCases[] = {
    {"start", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 4, 4, false, "", 871, 0xE86DE50E7431B50Du},
    {"e4 c5", "rnbqkbnr/pp1ppppp/8/2p5/4P3/8/PPPP1PPP/RNBQKBNR w KQkq c6 0 2", 4, 4, false, "", 121,
     0xE70395D819E1F1B4u},
    {"nimzo", "rnbqk2r/pppp1ppp/4pn2/8/1bPP4/2N5/PP2PPPP/R1BQKBNR w KQkq - 2 4", 4, 4, false, "", 21,
     0xCF10FA40C1FF6773u},
    // Reached from 1.d4 Nf6 2.c4 e6 3.Nf3 d5 and from 1.d4 d5.
    {"transposed", "rnbqkb1r/ppp2ppp/4pn2/3p4/2PP4/5N2/PP2PPPP/RNBQKB1R w KQkq - 0 4", 4, 4, false, "", 22,
     0x118C16748BA13147u},
    {"chess960 start", "rqbknnrb/pppppppp/8/8/8/8/PPPPPPPP/RQBKNNRB w KQkq - 0 1", 4, 4, false, "", 2,
     0x56E6A6195EEEE304u},
    // A set-up game after its promotion.
    {"promoted", "rk2Q3/3Q1p1p/p1n2p2/P1b1r3/2p5/2P3P1/5P1P/6K1 b - - 0 31", 4, 4, false, "", 1, 0xAE61B5FA4ADAF00Au},
    {"queens off", "rnb1kbnr/pppppppp/8/8/8/8/PPPPPPPP/RNB1KBNR w KQkq - 0 1", 3, 3, false, "", 2, 0xC3E2AB8CAD6B821Cu},
    // A side's pieces a king and two queens, whatever its pawns.
    {"white queens", "4k3/8/8/8/8/8/8/QQ2K3 w - - 0 1", 3, 0, true, "", 17, 0xCA2252C627C3B675u},
    {"black queens", "qq2k3/8/8/8/8/8/8/4K3 w - - 0 1", 0, 3, true, "", 11, 0x066A1F9134E37F15u},
    // Every pawn at home: the games' recorded first moves settle them.
    {"Nf3", "rnbqkbnr/pppppppp/8/8/8/5N2/PPPPPPPP/RNBQKB1R b KQkq - 1 1", 4, 4, false, "", 47, 0xC3E5D58AD4837CBDu},
    {"Nf3 Nf6", "rnbqkb1r/pppppppp/5n2/8/8/5N2/PPPPPPPP/RNBQKB1R w KQkq - 2 2", 4, 4, false, "", 18,
     0xF86B039BD63A7D71u},
    {"e4 then any", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 0, 0, false, "e4 ...", 872,
     0x17A5D4617160ECD8u},
};

uint64_t Fold(uint64_t hash, int64_t value) {
  for (int i = 0; i < 8; ++i) {
    hash ^= uint64_t(value >> (8 * i)) & 0xFF;
    hash *= 0x100000001B3u;
  }
  return hash;
}

uint64_t FoldRows(uint64_t hash, const MoveStatsRow* rows, int16_t count) {
  hash = Fold(hash, count);
  for (int i = 0; i < count; ++i) {
    const MoveStatsRow& r = rows[i];
    for (const char* c = r.text; *c; ++c) hash = Fold(hash, *c);
    for (int64_t v : {int64_t(r.ply), int64_t(r.gameNo), int64_t(r.counts[0]), int64_t(r.counts[1]),
                      int64_t(r.counts[2]), int64_t(r.counts[3])})
      hash = Fold(hash, v);
  }
  return hash;
}

}  // namespace

class PositionResultsTest : public PositionSearchTest {
 protected:
  void SetUp() override {
    PositionSearchTest::SetUp();
    std::string games;
    for (const char* fixture : {"engine-games.pgn", "engine-games-commented.pgn", "pgn/real-tags.pgn"})
      games += ReadFileBytes(FixturePath(fixture));
    OpenGames(games);
  }
  static PosFilter FilterOf(const Case& c) {
    PosFilter f = Exact(c.fen);
    f.exact = c.whiteMode == 4 && c.blackMode == 4 && !c.pawnsFree;
    f.whiteMode = c.whiteMode;
    f.blackMode = c.blackMode;
    f.pawnsFree = c.pawnsFree;
    f.noGroups = c.whiteMode == 0 && c.blackMode == 0;
    const size_t length = std::strlen(c.moves);
    f.moveText[0] = uint8_t(length);
    std::memcpy(f.moveText + 1, c.moves, length);
    return f;
  }
  // The digest of a search on `threads` threads: games, plies, result
  // counts, statistics and each game's ply as the game window finds it.
  std::pair<int32_t, uint64_t> Search(PosFilter filter, int16_t threads) {
    const SearchResult result = SearchAll(filter, threads);
    const char* const texts[5] = {"", "", "", "", ""};
    uint64_t hash = 0xCBF29CE484222325u;
    const auto* games = reinterpret_cast<const int32_t*>(*result.matches);
    for (int32_t k = 0; k < result.count; ++k) {
      hash = Fold(hash, games[k]);
      if (result.plies) hash = Fold(hash, reinterpret_cast<const int32_t*>(*result.plies)[k]);
      hash = Fold(hash, db->MatchingMovNo(games[k], texts, &filter));
    }
    for (int32_t counted : result.resultCounts) hash = Fold(hash, counted);
    if (const MoveStatsSet* s = result.moveStats) {
      hash = FoldRows(hash, s->before, s->beforeCount);
      hash = FoldRows(hash, s->after, s->afterCount);
      hash = Fold(hash, s->minPly);
      hash = Fold(hash, s->whiteToMove);
      delete s;
    }
    if (result.plies) DisposeHandle(result.plies);
    DisposeHandle(result.matches);
    return {result.count, hash};
  }
  // Each case's search on one thread and on three gives its recorded count
  // and digest.
  template <size_t N>
  void ExpectRecorded(const Case (&cases)[N]) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      for (int16_t threads : {1, 3}) {
        const auto [count, digest] = Search(FilterOf(c), threads);
        EXPECT_EQ(count, c.count) << threads << " threads";
        EXPECT_EQ(digest, c.digest) << threads << " threads: 0x" << std::hex << digest;
      }
    }
  }
};

TEST_F(PositionResultsTest, SearchesGiveTheRecordedResults) { ExpectRecorded(kCases); }

// Games whose first moves leave the test open in different ways: a
// transposition found at the last recorded ply, games that end at or before
// it, a game broken by a bad move, deleted games (listed) and a game from a
// set-up position.
class PositionResultsSmallBase : public PositionResultsTest {
 protected:
  void SetUp() override {
    PositionSearchTest::SetUp();
    OpenGames(
        "[Event \"a\"]\n\n1. e3 c6 2. e4 c5 3. Nf3 d6 1-0\n\n"
        "[Event \"b\"]\n\n1. e4 c5 2. Nf3 0-1\n\n"
        "[Event \"c\"]\n\n1. e4 c5 2. Nc3 Nc6 3. Qxh7 Nf6 1/2-1/2\n\n"
        "[Event \"d\"]\n\n1. e4 c5 1-0\n\n"
        "[Event \"e\"]\n\n1. e4 c6 2. Nc3 Nf6 3. Nf3 d6 4. d4 1-0\n\n"
        "[Event \"f\"]\n\n1. e4 0-1\n\n"
        "[Event \"g\"]\n\n*\n\n"
        "[Event \"h\"]\n\n1. e4 c5 2. Nf3 d6 3. d4 cxd4 0-1\n\n"
        "[Event \"i\"]\n[SetUp \"1\"]\n[FEN \"rnbqkbnr/pp1ppppp/8/2p5/4P3/8/PPPP1PPP/RNBQKBNR w KQkq c6 0 2\"]\n\n"
        "2. Nc3 Nc6 1/2-1/2\n\n"
        "[Event \"j\"]\n\n1. Nf3 Nf6 2. e4 c5 3. Nxe5 1-0\n\n");
    for (int32_t n : {1, 7}) db->DeleteGame(n);
    db->listShowsDeleted = true;
  }
};

TEST_F(PositionResultsSmallBase, SearchesGiveTheRecordedResults) {
  const Case cases[] = {
      {"start", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 4, 4, false, "", 9, 0xCC02273F9637E2D8u},
      // Game "a" (no Result tag) counts as a White win, as the other games
      // settled by their recorded moves count theirs; a replay stopped at
      // the match had not read its result yet.
      {"e4 c5", "rnbqkbnr/pp1ppppp/8/2p5/4P3/8/PPPP1PPP/RNBQKBNR w KQkq c6 0 2", 4, 4, false, "", 6,
       0x54BE84B193E88BD3u},
      {"e4 c6 Nc3", "rnbqkbnr/pp1ppppp/2p5/8/4P3/2N5/PPPP1PPP/R1BQKBNR b KQkq - 1 2", 4, 4, false, "", 1,
       0x3DEDBA8D01A98B87u},
      {"e4", "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1", 4, 4, false, "", 6, 0xC765F2236589248Eu},
  };
  ExpectRecorded(cases);
}
