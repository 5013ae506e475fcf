// A position search replayed on several threads lists exactly what the
// one-thread search lists: matches, plies and move statistics, also when
// the search is cancelled halfway.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "PositionSearchSupport.h"
#include "database/MoveStats.h"

namespace {

constexpr const char* kAfterE4C5 = "rnbqkbnr/pp1ppppp/8/2p5/4P3/8/PPPP1PPP/RNBQKBNR w KQkq c6 0 2";
constexpr const char* kStart = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
constexpr const char* kAfterD4Nf6 = "rnbqkb1r/pppppppp/5n2/8/3P4/8/PPP1PPPP/RNBQKBNR w KQkq - 1 2";
constexpr const char* kQueensOff = "rnb1kbnr/pppppppp/8/8/8/8/PPPPPPPP/RNB1KBNR w KQkq - 0 1";

// What a search leaves, in a form that compares as a whole.
struct Listing {
  // Both vectors keep the order of the search, so the same games listed in another order compare
  // as different. A filter that isn't exact yields no plies, and the second vector stays empty.
  std::vector<int32_t> games, plies;
  int32_t resultCounts[4] = {};
  std::vector<std::tuple<std::string, int16_t, int32_t, int32_t, int32_t, int32_t>> before, after;
  int16_t minPly = -1;
  int whiteToMove = -1;

  bool operator==(const Listing& o) const {
    return games == o.games && plies == o.plies && std::equal(resultCounts, resultCounts + 4, o.resultCounts) &&
           before == o.before && after == o.after && minPly == o.minPly && whiteToMove == o.whiteToMove;
  }
};

// Copies the rows, text included, so that they outlive the statistics set, which Search deletes.
// Tuple elements 2 to 5 are the four result counts, which a later test adds up.
auto Rows(const MoveStatsRow* rows, int16_t count) {
  std::vector<std::tuple<std::string, int16_t, int32_t, int32_t, int32_t, int32_t>> out;
  for (int i = 0; i < count; ++i) {
    const MoveStatsRow& r = rows[i];
    out.emplace_back(r.text, r.ply, r.counts[0], r.counts[1], r.counts[2], r.counts[3]);
  }
  return out;
}

}  // namespace

// Every test searches the same two fixtures joined into one database. Search() copies a result
// into a Listing and frees the handles and statistics, which SearchAll leaves to its caller.
class PositionBatchTest : public PositionSearchTest {
 protected:
  void SetUp() override {
    PositionSearchTest::SetUp();
    OpenGames(ReadFileBytes(FixturePath("engine-games.pgn")) + ReadFileBytes(FixturePath("engine-games-commented.pgn")));
  }
  // The listing of a search in file order on `threads` threads.
  Listing Search(PosFilter filter, int16_t threads) {
    SearchResult result = SearchAll(filter, threads);
    Listing listing;
    const auto* games = reinterpret_cast<const int32_t*>(*result.matches);
    listing.games.assign(games, games + result.count);
    // SearchAll makes this handle only for exact filters; for the others it is null.
    if (result.plies) {
      const auto* plies = reinterpret_cast<const int32_t*>(*result.plies);
      listing.plies.assign(plies, plies + result.count);
      DisposeHandle(result.plies);
    }
    DisposeHandle(result.matches);
    std::copy(result.resultCounts, result.resultCounts + 4, listing.resultCounts);
    if (const MoveStatsSet* s = result.moveStats) {
      listing.before = Rows(s->before, s->beforeCount);
      listing.after = Rows(s->after, s->afterCount);
      listing.minPly = s->minPly;
      listing.whiteToMove = s->whiteToMove;
      delete s;
    }
    return listing;
  }
};

TEST_F(PositionBatchTest, ThreadsListWhatOneThreadLists) {
  PosFilter either = Modes(kAfterE4C5, 4, 4);
  either.eitherColour = 1;
  PosFilter sequence = Modes(kStart, 0, 0);
  sequence.noGroups = 1;
  // A Pascal string: the length byte 7 counts "e4 ... " with its last space. The literal is split
  // because "\x07e4" would be read as one long hex escape.
  const char moves[] = "\x07" "e4 ... ";
  std::copy(moves, moves + sizeof moves, reinterpret_cast<char*>(sequence.moveText));
  const PosFilter filters[] = {Exact(kAfterE4C5), Exact(kStart), Exact(kAfterD4Nf6), Modes(kQueensOff, 3, 3), either,
                               sequence};
  for (const PosFilter& filter : filters) {
    // moveText[0] is the length byte, so it is non-zero only for the move sequence.
    SCOPED_TRACE(std::string(filter.moveText[0] ? "e4 ..." : "") + (filter.eitherColour ? " either" : ""));
    const Listing serial = Search(filter, 1);
    // Without this check, two empty listings would compare equal and the thread comparison would
    // prove nothing.
    EXPECT_FALSE(serial.games.empty());
    for (int16_t threads : {2, 5}) EXPECT_TRUE(Search(filter, threads) == serial) << threads << " threads";
  }
}

// The workers pass over deleted games, or list them when they are shown,
// as one thread does; deleted games count in no result column.
TEST_F(PositionBatchTest, ThreadsTakeDeletedGamesAsOneThreadDoes) {
  const PosFilter filters[] = {Exact(kStart), Exact(kAfterE4C5)};
  std::vector<Listing> whole;
  // These lists must be made before the deletions, since the expected lists below are derived from
  // them.
  for (const PosFilter& filter : filters) whole.push_back(Search(filter, 1));
  const int32_t games = db->gameIndex->nGames;
  // The first and last games are included, so the deletions reach both ends of the range the
  // threads share, as well as its middle.
  const std::vector<int32_t> deleted = {0, 3, games / 2, games - 1};
  for (int32_t n : deleted) db->gameIndex->DeleteGame(n);
  for (const bool shown : {false, true}) {
    db->listShowsDeleted = shown;
    for (size_t k = 0; k < std::size(filters); ++k) {
      SCOPED_TRACE(std::string(k ? "after 1.e4 c5" : "start") + (shown ? ", deleted games shown" : ""));
      const Listing serial = Search(filters[k], 1);
      std::vector<int32_t> listed = whole[k].games;
      // With deleted games hidden, the earlier list loses exactly those numbers and keeps its
      // order; with them shown, it must come back whole.
      if (!shown) std::erase_if(listed, [&](int32_t n) { return std::ranges::count(deleted, n) != 0; });
      EXPECT_EQ(serial.games, listed);
      for (int16_t threads : {2, 5}) EXPECT_TRUE(Search(filters[k], threads) == serial) << threads << " threads";
    }
  }
}

TEST_F(PositionBatchTest, ACancelStopsAtTheSameGame) {
  // The full search runs first, because cancelAfterSteps stays set once the lambda below has been
  // called.
  const Listing whole = Search(Exact(kStart), 1);
  tickStep = 1;  // the clock read every 16 games: a report every 176
  auto cancelled = [&](int16_t threads) {
    // The step count is reset for each search; otherwise the second would start with the first
    // one's steps and stop at a different game.
    eventSteps = 0;
    cancelAfterSteps = 2;
    return Search(Exact(kStart), threads);
  };
  const Listing serial = cancelled(1);
  // The two bounds show that the cancel really fell midway: some games were listed, but not all.
  // Two reports at 176 games each come to 352.
  EXPECT_GT(serial.games.size(), 0u);
  EXPECT_LT(serial.games.size(), whole.games.size());
  EXPECT_TRUE(cancelled(4) == serial);
}

// The start position matches every game from it without replay; its
// statistics still count every game's first move.
TEST_F(PositionBatchTest, StartPositionCountsFirstMoves) {
  const Listing listing = Search(Exact(kStart), 3);
  // No move leads to the start position, so the moves before it collapse into the single row "-".
  ASSERT_EQ(listing.before.size(), 1u);
  EXPECT_EQ(std::get<0>(listing.before[0]), "-");
  int32_t counted = 0;
  for (const auto& row : listing.after) {
    EXPECT_NE(std::get<0>(row), "-");
    // Adds the four result columns of each row. Each listed game plays one first move and so
    // counts once, which makes the total equal the number of games listed.
    counted += std::get<2>(row) + std::get<3>(row) + std::get<4>(row) + std::get<5>(row);
  }
  EXPECT_EQ(counted, int32_t(listing.games.size()));
  EXPECT_EQ(listing.minPly, 0);
  // An entry holds the matching ply in its upper 16 bits and the next move in the lower ones, so
  // the shift leaves the ply, 0 at the start.
  for (int32_t ply : listing.plies) EXPECT_EQ(ply >> 16, 0);
}
