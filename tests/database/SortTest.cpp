/*
 * Checks the sorting of game listings and of the player and event lists. The fixture writes Game
 * structs straight into a database's index, lets CDatabase sort the listing and compares the
 * resulting game numbers with an order worked out separately from the same structs and the shared
 * key table. Make has to run first, because it opens the database and fills `games`, which the
 * reference order reads; a game changed later must be changed both there and in the index. Other
 * tests use orders written by hand, stop a sort midway, refuse it memory, or run the radix sort
 * directly against a comparing sort.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "DatabaseFixture.h"
#include "TestSupport.h"
#include "database/MoveStats.h"
#include "database/SortKeys.h"
#include "foundation/CIndexFile.h"
#include "foundation/CStringFile.h"
#include "foundation/Failure.h"
#include "toolbox/memory/MacMemory.h"

namespace {

// The index fields of one game.
struct Game {
  std::string white, black, event;
  int year = 0, month = 0, day = 0, round = 0, result = 0, plies = 0;
  int eco = 0, variation = 0, flags = 0;
};

// `db` belongs to the fixture once Make has opened it. A test that calls Make again must first
// dispose of the old database and set `db` to null, or TearDown loses one or disposes of it twice.
class Sorting : public Database {
 protected:
  CDatabase* db = nullptr;
  std::vector<Game> games;
  // Numbers the files, so that several databases made by one test get names of their own:
  // sort1.pgn, sort2.pgn and so on.
  int made = 0;

  void TearDown() override {
    if (db) db->Dispose();
    // This flag is global and would otherwise carry over into the next test.
    gShowDeletedGames = false;
    Database::TearDown();
  }

  // A database whose index holds `list`, listed as all games in file order.
  void Make(const std::vector<Game>& list) {
    games = list;
    db = OpenDB(("sort" + std::to_string(++made) + ".pgn").c_str());
    CGameIndex* index = db->gameIndex;
    index->LoadIndex();
    ASSERT_EQ(index->indexState, kIndexReady);
    index->SetIndexSize(int32_t(list.size()) + 1);
    for (size_t n = 0; n < list.size(); ++n) Put(int32_t(n), list[n]);
    index->nGames = int32_t(list.size());
    ListAll();
  }

  // Game n's entry holds `g`.
  void Put(int32_t n, const Game& g) {
    // Names go into the pool first, because the entry holds only the numbers that the pool
    // returns. WriteEntry then packs the entry into a buffer of the index's own element size.
    CGameIndex* index = db->gameIndex;
    std::vector<uint8_t> bytes(size_t(index->mainIndex->sizeUnit));
    IndexEntry e{};
    e.white = index->namesPool->AddCString(g.white.c_str());
    e.black = index->namesPool->AddCString(g.black.c_str());
    e.event = index->namesPool->AddCString(g.event.c_str());
    e.year = int16_t(g.year);
    // The day takes the low five bits and must stay below 32: month 2, day 1 gives 2 * 32 + 1 =
    // 65.
    e.monthDay = int16_t(g.month * 32 + g.day);
    e.round = int16_t(g.round);
    // The result takes the low five bits and the plies stand above it: 2 plies with result 3 give
    // 67.
    e.pliesResult = int16_t(g.plies * 32 + g.result);
    // The ECO number must stay below 1024 to leave the variation intact: variation 1 of number 300
    // gives 1324.
    e.ecoWord = int16_t(g.variation * 1024 + g.eco);
    e.flags = int16_t(g.flags);
    WriteEntry(e, nullptr, bytes.data(), index->mainIndex->sizeUnit);
    index->mainIndex->SetElement(n, bytes.data());
  }

  void ListAll() { db->ListAllGames(); }

  // A search's listing of `list`, with its plies when given.
  void List(const std::vector<int32_t>& list, const std::vector<int32_t>& plies = {}) {
    // The old listing is dropped before its fields are filled again. The two lists run in
    // parallel, so `plies` must be empty or have one value for each game in `list`.
    db->ForgetListing();
    db->allGames = false;
    db->matchList = NewHandle(Size(list.size() * 4));
    std::copy(list.begin(), list.end(), reinterpret_cast<int32_t*>(*db->matchList));
    if (!plies.empty()) {
      db->plyList = NewHandle(Size(plies.size() * 4));
      std::copy(plies.begin(), plies.end(), reinterpret_cast<int32_t*>(*db->plyList));
    }
    db->nMatches = int32_t(list.size());
    // Sort does nothing when the listing already has the order asked for, so a new listing must
    // not keep the mark of the previous one.
    db->listOrder = kSortFileOrder;
  }

  // The listed games; without a list every game (none deleted).
  std::vector<int32_t> Listed() const {
    // No list at all stands for games 0 to nMatches - 1 in file order, so that form is written out
    // here to compare like any other.
    if (!db->matchList) {
      std::vector<int32_t> all(size_t(db->nMatches));
      std::iota(all.begin(), all.end(), 0);
      return all;
    }
    const auto* list = reinterpret_cast<const int32_t*>(*db->matchList);
    return {list, list + db->nMatches};
  }
  std::vector<int32_t> Plies() const {
    const auto* list = reinterpret_cast<const int32_t*>(*db->plyList);
    return {list, list + db->nMatches};
  }

  // The names list as "name count" lines.
  std::vector<std::string> Names() const {
    std::vector<std::string> lines;
    const auto* records = reinterpret_cast<const NameRecord*>(*db->playersList);
    for (int32_t i = 0; i < db->nPlayers; ++i) {
      // The name is a Pascal string: its first byte is the length and the text follows it.
      const unsigned char* name = db->gameIndex->namesPool->GetPString(records[i].name);
      lines.push_back(std::string(reinterpret_cast<const char*>(name + 1), name[0]) + " " +
                      std::to_string(records[i].count));
    }
    return lines;
  }
};

// Fields not passed in are the same for every game made here, so a test's order depends only on
// what it sets.
Game Players(const char* white, const char* black, int year = 2000, int result = 1) {
  Game g;
  g.white = white;
  g.black = black;
  g.event = "Open";
  g.year = year;
  g.result = result;
  return g;
}

std::string Lower(std::string s) {
  for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The order the key table gives, taken straight from the fields.
int ReferenceKey(const Game& a, const Game& b, int key) {
  auto cmp = [](auto x, auto y) { return x < y ? -1 : x > y ? 1 : 0; };
  // Ranks put result 1 first, then 3, then 2; other values keep their own number, and 0 goes last
  // with 32. Result 5 therefore falls between 2 and 0.
  auto resultRank = [](int r) { return r == 1 ? 0 : r == 3 ? 1 : r == 2 ? 2 : r == 0 ? 32 : r; };
  auto ecoRank = [](const Game& g) {
    // Ordinary ECO numbers come first, then Chess960 games from 1000 up, then games without a
    // number at 2000. Number 400 with variation 1 gives (400, 1), while a Chess960 game with
    // number 5 gives (1005, 0): the variation counts only for ordinary numbers.
    int rank = (g.flags & 0x100) ? 1000 + g.eco : g.eco ? g.eco : 2000;
    return std::pair(rank, rank < 1000 ? g.variation : 0);
  };
  switch (key) {
    case kKeyWhite:
      return cmp(Lower(a.white), Lower(b.white));
    case kKeyBlack:
      return cmp(Lower(a.black), Lower(b.black));
    case kKeyEvent:
      return cmp(Lower(a.event), Lower(b.event));
    case kKeyRound:
      return cmp(a.round, b.round);
    case kKeyYear:
      return cmp(a.year, b.year);
    case kKeyDate:
      return cmp(std::tuple(a.year, a.month, a.day), std::tuple(b.year, b.month, b.day));
    case kKeyResult:
      return cmp(resultRank(a.result), resultRank(b.result));
    case kKeyPlies:
      return cmp(a.plies, b.plies);
    case kKeyEco:
      return cmp(ecoRank(a), ecoRank(b));
  }
  return 0;
}

std::vector<int32_t> ReferenceOrder(const std::vector<Game>& games, int sortType) {
  std::vector<int32_t> order(games.size());
  std::iota(order.begin(), order.end(), 0);
  std::sort(order.begin(), order.end(), [&](int32_t x, int32_t y) {
    // A sort type has up to seven keys, ended early by a 0. The first key that differs decides.
    for (int k = 0; k < 7 && keysequence[sortType][k] != 0; ++k) {
      int c = ReferenceKey(games[size_t(x)], games[size_t(y)], keysequence[sortType][k]);
      if (c != 0) return c < 0;
    }
    // Falling back on the game number leaves no two games equal, so std::sort has just one
    // possible result and it can be compared exactly.
    return x < y;
  });
  return order;
}

// The few values for each field make many ties, so the later keys and the file order get to decide
// too. Names that differ only in case check that letters compare case-blind, and the fixed seed
// repeats the same games on each run.
std::vector<Game> RandomGames(int count, unsigned seed) {
  const char* const names[] = {"Adams, M.", "adams, m.", "Anand", "", "Zyx", "Kramnik", "Adams", "anand, v"};
  const char* const events[] = {"Open", "open", "", "Cup", "Zonal"};
  std::mt19937 random(seed);
  auto pick = [&](int n) { return int(random() % unsigned(n)); };
  std::vector<Game> list(static_cast<size_t>(count), Game{});
  for (Game& g : list) {
    g.white = names[pick(8)];
    g.black = names[pick(8)];
    g.event = events[pick(5)];
    g.year = 1990 + pick(3);
    g.month = pick(3);
    g.day = pick(3);
    g.round = pick(3);
    g.result = pick(5);
    g.plies = pick(3);
    g.eco = pick(4) * 100;
    g.variation = pick(2);
    g.flags = pick(4) == 0 ? 0x100 : 0;
  }
  return list;
}

TEST_F(Sorting, EveryTypeMatchesTheKeyTable) {
  Make(RandomGames(600, 7));
  // Each sort starts from the listing that the one before left. Type 4, the file order, comes last
  // so that it has a list to drop.
  for (int16_t type : {0, 1, 2, 3, 5, 6, 7, 8, 11, 4}) {
    SCOPED_TRACE("sort type " + std::to_string(type));
    db->Sort(type);
    EXPECT_EQ(Listed(), ReferenceOrder(games, type));
    EXPECT_EQ(db->listOrder, type);
    EXPECT_EQ(db->gameIndex->sortType, type);
  }
  EXPECT_EQ(db->matchList, nullptr);  // file order of all games: no list
}

// A long listing's sort keeps every game's place in the key order for the
// sorts after it (a long listing walks the order, a short one sorts the
// places); a changed entry or a new name makes it again.
TEST_F(Sorting, KeptOrderFollowsChangedEntriesAndNames) {
  Make(RandomGames(600, 21));
  db->Sort(6);
  ASSERT_EQ(Listed(), ReferenceOrder(games, 6));
  // Keeps the order of `from`, so filtering the reference order of all games gives the expected
  // order of the smaller listing. Of 600 games, step 3 lists 200 and step 10 lists 60.
  auto every = [&](int32_t step, const std::vector<int32_t>& from) {
    std::vector<int32_t> some;
    for (int32_t n : from)
      if (n % step == 0) some.push_back(n);
    return some;
  };
  std::vector<int32_t> all(600);
  std::iota(all.begin(), all.end(), 0);
  const struct {
    const char* what;
    std::function<void(Game&)> change;
  } changes[] = {
      {"nothing changed", [](Game&) {}},
      {"a later date", [](Game& g) { g.year = 1999; }},
      {"an event new to the names", [](Game& g) { g.event = "Aaa Open"; }},
  };
  for (const auto& c : changes) {
    SCOPED_TRACE(c.what);
    // Game 30 is divisible by both 3 and 10, so the changed game is in both listings. The changes
    // add up: the third case still has the year 1999 from the second.
    c.change(games[30]);
    Put(30, games[30]);
    for (int32_t step : {3, 10}) {
      List(every(step, all));
      db->Sort(6);
      EXPECT_EQ(Listed(), every(step, ReferenceOrder(games, 6))) << "every " << step << "th game";
    }
  }
}

TEST_F(Sorting, IndexReadFromDiskSortsTheSame) {
  Make(RandomGames(1500, 13));
  // With caching off the index is no longer wholly in memory, which the next line makes sure of,
  // so the sort has to fetch entries from the file.
  db->gameIndex->SetIndexCaching(false);
  ASSERT_FALSE(db->gameIndex->mainIndex->fullyCached);
  ASSERT_EQ(db->gameIndex->nGames, 1500);
  ListAll();
  db->Sort(8);
  EXPECT_EQ(Listed(), ReferenceOrder(games, 8));
  db->Sort(0);  // from a list not in file order
  EXPECT_EQ(Listed(), ReferenceOrder(games, 0));
}

TEST_F(Sorting, EdgeCasesOfTheKeys) {
  Game same1 = Players("Kasparov", "Karpov", 1985), same2 = same1, same3 = same1, other = Players("Anand", "Z", 1999);
  same1.event = "B";
  same2.event = "A";
  same3.event = "A";
  same3.round = 0;
  same2.round = 2;
  Game white = Players("W", "B", 2000, 1), draw = white, black = white, other5 = white, none = white;
  draw.result = 3;
  black.result = 2;
  other5.result = 5;
  none.result = 0;
  Game eco = Players("E", "E"), c960 = eco, noEco = eco, ecoVar = eco;
  eco.eco = 400;
  ecoVar.eco = 400;
  ecoVar.variation = 1;
  // The number 5 is lower than 400 on purpose: the Chess960 flag must still put this game after
  // the ordinary ones.
  c960.eco = 5;
  c960.flags = 0x100;
  struct Case {
    const char* what;
    std::vector<Game> list;
    int16_t type;
    std::vector<int32_t> order;
  };
  // In the first case Anand (2) leads by name. Of the equal players, event A with round 0 (3)
  // comes before event A with round 2 (1), and the two games of event B (0 and 4) tie and stay in
  // file order.
  const Case cases[] = {
      {"equal players: year, event, round, then file order", {same1, same2, other, same3, same1}, 0, {2, 3, 1, 0, 4}},
      {"results: White, draws, Black, others, none", {none, other5, black, draw, white, white}, 2, {4, 5, 3, 2, 1, 0}},
      {"ECO, variations, Chess960, no ECO", {noEco, c960, ecoVar, eco}, 3, {3, 2, 1, 0}},
      {"White names case-blind, ties by file order", {Players("b", "x"), Players("A", "x"), Players("a", "x")}, 11,
       {1, 2, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Make(c.list);
    db->Sort(c.type);
    EXPECT_EQ(Listed(), c.order);
    db->Dispose();
    // Lets the next case's Make start afresh and keeps TearDown from disposing of this database
    // again.
    db = nullptr;
  }
}

TEST_F(Sorting, PositionSearchPliesOrderByPlyThenStatisticsRow) {
  Make(std::vector<Game>(5, Players("A", "B")));
  // The ply stands in the high 16 bits and the move in the low 16: ply 4 with move 12 is 4 * 65536
  // + 12 = 262156.
  auto ply = [](int ply, int move) { return ply << 16 | move; };
  const std::vector<int32_t> plies = {ply(4, 12), ply(6, 99), ply(4, 77), ply(6, 12), ply(4, 12)};
  List({0, 1, 2, 3, 4}, plies);
  db->moveStats = new MoveStatsSet{};
  // Rows of the statistics give the order of moves within a ply, and the higher ply comes first.
  // At ply 6, move 12 (row 1) precedes 99, which has no row, giving games 3 and 1. At ply 4, move
  // 77 (row 0) gives game 2, and the two games with move 12 follow as 0 and 4.
  db->moveStats->afterCount = 2;
  db->moveStats->after[0].move = 77;
  db->moveStats->after[1].move = 12;
  db->Sort(3);
  EXPECT_EQ(Listed(), (std::vector<int32_t>{3, 1, 2, 0, 4}));
  EXPECT_EQ(Plies(), (std::vector<int32_t>{ply(6, 12), ply(6, 99), ply(4, 77), ply(4, 12), ply(4, 12)}));
  db->Sort(kSortFileOrder);  // a search's list: back to file order, plies along
  EXPECT_EQ(Listed(), (std::vector<int32_t>{0, 1, 2, 3, 4}));
  EXPECT_EQ(Plies(), plies);
}

// Rows with plies by the move key, then the header keys: the same whether
// the games' header order is kept or not, walked or its places sorted, and
// whether a game is listed twice.
TEST_F(Sorting, PliesSortTheSameWithAKeptHeaderOrder) {
  Make(RandomGames(400, 29));
  const uint16_t moves[] = {77, 12, 99};
  // The ply word follows from the game number alone, so the expected plies can be worked out again
  // from the sorted games. Game 7 is odd and 7 % 3 is 1, which gives ply 6 with move 12.
  auto plyOf = [&](int32_t game) { return int32_t(4 + 2 * (game % 2)) << 16 | moves[game % 3]; };
  auto reference = [&](std::vector<int32_t> rows) {
    const int32_t after[] = {77, 12};
    auto rank = [&](int32_t game) {
      const int32_t word = plyOf(game), move = word & 0xFFFF;
      // The ply is negated so that higher plies rank first; a move without a row ranks after both
      // rows.
      return std::pair(-(word >> 16), move == after[0] ? 0 : move == after[1] ? 1 : 2);
    };
    std::stable_sort(rows.begin(), rows.end(), [&](int32_t x, int32_t y) {
      if (rank(x) != rank(y)) return rank(x) < rank(y);
      // Starts at key 1 because the move's rank takes the place of the type's first key when the
      // rows have plies.
      for (int k = 1; k < 5; ++k) {
        const int c = ReferenceKey(games[size_t(x)], games[size_t(y)], keysequence[3][k]);
        if (c != 0) return c < 0;
      }
      return x < y;
    });
    return rows;
  };
  const struct {
    const char* what;
    int32_t step;  // every step-th game, without rows
    // The listings must stay in this order: the second relies on the header order that the first
    // one leaves behind.
    std::vector<int32_t> rows;
  } listings[] = {
      {"every game: the order made", 1, {}},
      {"every game: the order walked", 1, {}},
      {"every 20th game: its places sorted", 20, {}},
      {"a game listed twice", 0, {5, 7, 7, 9, 11, 13}},
  };
  for (const auto& listing : listings) {
    SCOPED_TRACE(listing.what);
    std::vector<int32_t> rows = listing.rows;
    // A step of 0 skips this loop, which would otherwise never end, and leaves the rows given by
    // hand.
    for (int32_t n = 0; listing.step && n < 400; n += listing.step) rows.push_back(n);
    std::vector<int32_t> plies;
    for (int32_t game : rows) plies.push_back(plyOf(game));
    List(rows, plies);
    db->moveStats = new MoveStatsSet{};
    db->moveStats->afterCount = 2;
    db->moveStats->after[0].move = 77;
    db->moveStats->after[1].move = 12;
    db->Sort(3);
    const std::vector<int32_t> expected = reference(rows);
    EXPECT_EQ(Listed(), expected);
    std::vector<int32_t> expectedPlies;
    for (int32_t game : expected) expectedPlies.push_back(plyOf(game));
    EXPECT_EQ(Plies(), expectedPlies);
  }
}

TEST_F(Sorting, SearchListingKeepsItsGamesAndSameTypeSortsOnce) {
  Make(RandomGames(50, 3));
  List({40, 3, 17, 8});
  db->Sort(0);
  std::vector<int32_t> sorted = Listed();
  std::vector<int32_t> expected;
  for (int32_t n : ReferenceOrder(games, 0)) {
    if (n == 40 || n == 3 || n == 17 || n == 8) expected.push_back(n);
  }
  EXPECT_EQ(sorted, expected);
  // Two rows are swapped behind the database's back. A second sort that did any work would put
  // them right, so a listing that still differs shows that it was skipped.
  std::swap(reinterpret_cast<int32_t*>(*db->matchList)[0], reinterpret_cast<int32_t*>(*db->matchList)[1]);
  db->Sort(0);
  EXPECT_NE(Listed(), sorted);  // asked again: not sorted again
}

TEST_F(Sorting, ReversedListingIsSortedAscendingAndStaysReversed) {
  Make(RandomGames(40, 5));
  db->listReversed = true;
  db->Sort(6);
  EXPECT_EQ(Listed(), ReferenceOrder(games, 6));
  EXPECT_TRUE(db->listReversed);
}

TEST_F(Sorting, DeletedGamesAreListedOnlyWhenShown) {
  Make(std::vector<Game>{Players("C", "x"), Players("B", "x"), Players("A", "x")});
  db->gameIndex->DeleteGame(1);
  // The listing is made again after each change, because deleted games are taken in or left out
  // when it is made, not when it is sorted.
  ListAll();
  db->Sort(11);
  EXPECT_EQ(Listed(), (std::vector<int32_t>{2, 0}));
  gShowDeletedGames = true;
  ListAll();
  db->Sort(11);
  EXPECT_EQ(Listed(), (std::vector<int32_t>{2, 1, 0}));
}

TEST_F(Sorting, CancelledSortKeepsEveryGameAndIsNotMarkedSorted) {
  Make(RandomGames(5000, 11));
  tickStep = 100;
  // Stops the sort at an early progress step; -1 further down turns the stop off again.
  cancelAfterSteps = 1;
  db->Sort(1);
  std::vector<int32_t> listed = Listed();
  EXPECT_EQ(db->listOrder, kSortStopped);
  EXPECT_EQ(db->gameIndex->sortType, 1);
  EXPECT_FALSE(db->gameIndex->opRunning);
  EXPECT_NE(listed, ReferenceOrder(games, 1));
  // Put in number order, the stopped listing must be exactly 0 to 4999, which shows that no game
  // was lost or listed twice.
  std::sort(listed.begin(), listed.end());
  std::vector<int32_t> all(games.size());
  std::iota(all.begin(), all.end(), 0);
  EXPECT_EQ(listed, all);
  cancelAfterSteps = -1;
  db->Sort(1);  // the same type again sorts: the stopped sort did not count
  EXPECT_EQ(Listed(), ReferenceOrder(games, 1));
  EXPECT_EQ(db->listOrder, 1);
}

TEST_F(Sorting, CancelInRadixPassesKeepsEveryGame) {
  const int32_t rows = 20000;
  Make(RandomGames(rows, 17));
  tickStep = 100;
  // 20000 / 2048 is 9 in whole numbers, so the stop comes after 10 steps.
  cancelAfterSteps = rows / 2048 + 1;  // the fill's reports, then one of the radix passes
  db->Sort(0);
  EXPECT_EQ(db->listOrder, kSortStopped);
  std::vector<int32_t> done;
  for (const ProgressReport& r : reports) {
    if (r.kind == kOpSort && r.done >= 0) done.push_back(r.done);
  }
  ASSERT_FALSE(done.empty());
  // For 20000 rows the last report must lie from 4000 up to just under 20000. A lower value would
  // mean that the stop came during the fill, and the radix passes were not tested.
  EXPECT_GE(done.back(), rows / 5);  // past the fill's share of the bar
  EXPECT_LT(done.back(), rows);
  EXPECT_TRUE(std::is_sorted(done.begin(), done.end()));
  std::vector<int32_t> listed = Listed();
  EXPECT_NE(listed, ReferenceOrder(games, 0));
  std::sort(listed.begin(), listed.end());
  std::vector<int32_t> all(games.size());
  std::iota(all.begin(), all.end(), 0);
  EXPECT_EQ(listed, all);
  cancelAfterSteps = -1;
  db->Sort(0);
  EXPECT_EQ(Listed(), ReferenceOrder(games, 0));
}

// Random keys of W words in their low `bits` bits, with many equal digits
// and equal keys.
template <int W>
std::vector<PackedKey<W>> RandomKeys(int32_t count, int bits, unsigned seed) {
  std::mt19937_64 random(seed);
  std::vector<PackedKey<W>> keys(static_cast<size_t>(count));
  for (PackedKey<W>& key : keys) {
    for (int k = 0; k < W; ++k) {
      // Word 0 is the most significant, so a key's bits fill the last words first. With 2 words
      // and 95 bits, word 0 uses 31 bits and word 1 all 64.
      const int used = std::clamp(bits - 64 * (W - 1 - k), 0, 64);
      // A full word is handled apart because shifting a 64-bit value by 64 is undefined.
      const uint64_t mask = used == 64 ? ~uint64_t(0) : (uint64_t(1) << used) - 1;
      // Only three small digits are set, with 3, 5 and 2 possible values, so a word has at most 30
      // different values and thousands of keys must repeat. The mask clears the digits above the
      // bits in use.
      key.word[k] = (random() % 3 << 40 | random() % 5 << 9 | random() % 2) & mask;
    }
  }
  return keys;
}

template <int W>
void ExpectRadixOrderIsCompareOrder(int32_t count, int bits) {
  SCOPED_TRACE(std::to_string(W) + " words, " + std::to_string(bits) + " bits, " + std::to_string(count) + " keys");
  std::vector<PackedKey<W>> byRadix = RandomKeys<W>(count, bits, unsigned(count + bits));
  std::vector<PackedKey<W>> byCompare = byRadix, scratch = byRadix;
  // The sorted keys are expected in the first buffer, however many passes the key width takes; the
  // second needs room for as many keys.
  RadixSort(byRadix.data(), scratch.data(), count, bits);
  qsort1(byCompare.data(), count);
  for (int32_t i = 0; i < count; ++i) {
    // Only the words are compared, so it does not matter in which order either sort leaves equal
    // keys.
    ASSERT_TRUE(std::equal(byRadix[size_t(i)].word, byRadix[size_t(i)].word + W, byCompare[size_t(i)].word)) << i;
  }
}

TEST_F(Sorting, RadixOrderIsTheCompareOrder) {
  Make(RandomGames(1, 1));
  // The sort routines are called here without CDatabase::Sort, so the test sets their globals
  // itself. They are cleared at the end, before TearDown disposes of the database that gSortDB
  // points to.
  gSortDB = db;
  gSortProgress = {0, 1, 1};
  ExpectRadixOrderIsCompareOrder<1>(5000, 11);
  ExpectRadixOrderIsCompareOrder<1>(3000, 64);
  ExpectRadixOrderIsCompareOrder<2>(20000, 95);
  ExpectRadixOrderIsCompareOrder<3>(4000, 150);
  ExpectRadixOrderIsCompareOrder<4>(3000, 256);
  ExpectRadixOrderIsCompareOrder<2>(1, 70);
  gSortDB = nullptr;
  gSortProgress = {};
}

TEST_F(Sorting, RefusedMemoryLeavesTheListingAsItWas) {
  Make(RandomGames(30, 9));
  const std::vector<int32_t> listed = {20, 5, 11, 2}, plies = {4 << 16, 3 << 16, 2 << 16, 1 << 16};
  // Each round lets one more allocation through before refusing one, so every allocation of the
  // sort gets its turn. The loop ends when no alert appears, and the limit of 10 keeps it from
  // running on.
  for (int after = 0;; ++after) {
    SCOPED_TRACE("allocations before the refused one: " + std::to_string(after));
    ASSERT_LT(after, 10);
    List(listed, plies);
    ScriptedAlerts::Reset();
    // Set only after List has made its own handles, so that the refusal falls within the sort, and
    // turned off before the checks.
    TBFailAllocations(after, 1);
    db->Sort(0);
    TBFailAllocations(-1, 0);
    if (ScriptedAlerts::log.empty()) break;  // nothing refused: sorted
    EXPECT_EQ(gLastError, 6);
    EXPECT_EQ(Listed(), listed);
    EXPECT_EQ(Plies(), plies);
    EXPECT_EQ(db->listOrder, kSortFileOrder);
  }
  EXPECT_EQ(db->listOrder, 0);
  ListAll();
  ScriptedAlerts::Reset();
  // A listing of all games has no list yet, so the sort has to make one; when that is refused, the
  // listing must still be in file order without a list.
  TBFailAllocations(0, 1);  // the list of all games
  db->Sort(0);
  TBFailAllocations(-1, 0);
  EXPECT_EQ(ScriptedAlerts::log.size(), 1u);
  EXPECT_EQ(db->matchList, nullptr);
  EXPECT_EQ(db->listOrder, kSortFileOrder);
}

TEST_F(Sorting, PlayersAndEventsLists) {
  Game noEvent = Players("Tal", "Smyslov");
  noEvent.event = "";
  // Both colours count and empty names do not. Tal is in games 0 to 5, which makes 6; Botvinnik is
  // in 0, 2 and 3; Smyslov in 1 and 5. Game 5 has no event, so "Open" counts 5.
  Make(std::vector<Game>{Players("Tal", "Botvinnik"), Players("Smyslov", "Tal"), Players("Tal", "Botvinnik"),
                         Players("Botvinnik", "Tal"), Players("Tal", ""), noEvent, Players("Deleted", "Tal")});
  db->gameIndex->DeleteGame(6);
  gShowDeletedGames = true;  // deleted games are not counted even when shown
  ListAll();
  db->ShowNames(1);
  EXPECT_EQ(db->listMode, 1);
  EXPECT_EQ(Names(), (std::vector<std::string>{"Botvinnik 3", "Smyslov 2", "Tal 6"}));
  db->Sort(kSortNameCounts);
  EXPECT_EQ(Names(), (std::vector<std::string>{"Tal 6", "Botvinnik 3", "Smyslov 2"}));
  db->ShowNames(2);
  EXPECT_EQ(Names(), (std::vector<std::string>{"Open 5"}));
  List({1, 3});  // after a search: only the listed games
  db->ShowNames(1);
  EXPECT_EQ(Names(), (std::vector<std::string>{"Botvinnik 1", "Smyslov 1", "Tal 2"}));
  db->ForgetListing();
  db->nMatches = 0;  // an empty listing has no names
  db->ShowNames(1);
  EXPECT_TRUE(Names().empty());
  db->ShowNames(3);
  EXPECT_EQ(db->listMode, 3);
}

TEST_F(Sorting, PlayerCountsStopAtTheirTop) {
  // 70000 games are more than a 16-bit count can hold. A count that wrapped round would show 70000
  // - 65536 = 4464 and drop the busiest player down the list.
  std::vector<Game> list(70000, Players("Busy", "Other"));
  list.push_back(Players("Rare", "Other"));
  Make(list);
  db->ShowNames(1);
  EXPECT_EQ(Names(), (std::vector<std::string>{"Busy 65535", "Other 65535", "Rare 1"}));
}

}  // namespace
