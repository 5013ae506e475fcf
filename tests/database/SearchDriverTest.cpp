// The search driver: the listing a search leaves, the filter chain, rows
// mapped to games, and header searches on real games against a plain scan.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "DatabaseFixture.h"
#include "TextDatabaseSupport.h"
#include "database/HeaderNames.h"
#include "database/SearchFilter.h"

namespace {

using GameSet = std::set<int32_t>;

// Every member defaults to an empty string, so a case names just the texts it needs and the others
// reach the search as "" and not as null.
struct Texts {
  const char* players = "";
  const char* event = "";
  const char* result = "";
  const char* eco = "";
  const char* numbers = "";
};

// The array is positional: players, event, result, eco, numbers. The compiler would not notice two
// swapped entries. Mode 1 lists the games that match; mode 2 lists those that do not, as the cases
// below show with "Alder" giving games 4 and 5.
void Search(CDatabase* db, const Texts& t, int16_t mode = 1) {
  const char* const texts[5] = {t.players, t.event, t.result, t.eco, t.numbers};
  db->DoSearch(texts, nullptr, mode, nullptr);
}

// The listed games, whatever their order.
GameSet Listed(CDatabase* db) {
  // A set hides both the order of the rows and a game listed twice, so tests that care about
  // either collect the rows in a vector instead.
  GameSet games;
  for (int32_t row = 0; row < db->nMatches; ++row) games.insert(db->MatchingGame(row));
  return games;
}

// White|Black|Event|year|result|plies|elo
const char* const kGames[] = {
    "Alder|Birch|Spring Open|1990|1|60|2500",  "Birch|Alder|Spring Open|1990|1|70|2400",
    "Cedar|Alder|Winter Cup|1991|2|40|2300",   "Alder|Dogwood|Winter Cup|1992|3|30|2600",
    "Elm|Fir|Spring Open|1993|0|20|2200",      "Birch|Cedar|Autumn|1995|2|90|2450",
    "Alder|Elm|Autumn|1995|1|50|2550",         "Fir|Alder|Spring Open|1996|3|80|2350",
};

// Each test writes its own small database and searches it. The flag for showing deleted games is a
// global that a search can itself turn on, so the fixture saves it, starts with it off and puts it
// back.
class SearchDriver : public Database {
 protected:
  CDatabase* db = nullptr;
  Boolean savedShowDeleted = false;

  void SetUp() override {
    Database::SetUp();
    savedShowDeleted = gShowDeletedGames;
    gShowDeletedGames = false;
  }
  void TearDown() override {
    // Stays null until Open has run, so a test that never got that far closes nothing.
    if (db) db->Close(false);
    gShowDeletedGames = savedShowDeleted;
    Database::TearDown();
  }
  // Writes one '#' line for each game, so a game's number is its place in the vector, from 0. The
  // ASSERT at the end leaves only this function: a test that calls Open goes on after a failure
  // here.
  void Open(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += "#" + line + "\n";
    WriteFileBytes(dir.Path("games.pgn"), text);
    db = OpenDB("games.pgn");
    db->gameIndex->LoadIndex();
    ASSERT_EQ(db->gameIndex->indexState, kIndexReady);
  }
  void OpenEight() { Open(std::vector<std::string>(std::begin(kGames), std::end(kGames))); }
};

// Runs all cases on one open database, so each search must also replace the list that the one
// before it left.
TEST_F(SearchDriver, HeaderSearchesListMatchingGames) {
  OpenEight();
  struct Case {
    Texts texts;
    int16_t mode;
    GameSet games;
  };
  // Worked by hand from kGames. "1-0 30-35" takes games 0 and 1 with 60 and 70 plies, 30 and 35
  // moves, but not game 6 with 25 moves. A player with "1" means that player won: game 2 counts
  // because Alder won it as Black. Typed game numbers start at 1, so "3-5" is games 2 to 4. Mode 2
  // negates the texts together: Alder and Spring both hold for 0, 1 and 7, which leaves 2 to 6.
  const Case cases[] = {
      {{.players = "Alder"}, 1, {0, 1, 2, 3, 6, 7}},
      {{.players = "Alder-"}, 1, {0, 3, 6}},
      {{.players = "Alder&Birch"}, 1, {0, 1}},
      {{.players = "2500"}, 1, {0, 3, 6}},
      {{.event = "Spring 1990-93"}, 1, {0, 1, 4}},
      {{.event = "1995"}, 1, {5, 6}},
      {{.result = "1-0"}, 1, {0, 1, 6}},
      {{.result = "x"}, 1, {4}},
      {{.result = "1-0 30-35"}, 1, {0, 1}},
      {{.players = "Alder", .result = "1"}, 1, {0, 2, 6}},
      {{.players = "Alder", .result = "0"}, 1, {1}},
      {{.numbers = "3-5"}, 1, {2, 3, 4}},
      {{.players = "Alder", .numbers = "-4"}, 1, {0, 1, 2, 3}},
      {{.players = "Alder"}, 2, {4, 5}},
      {{.players = "Alder", .event = "Spring"}, 2, {2, 3, 4, 5, 6}},
      {{.players = "Nobody"}, 1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.texts.players) + " / " + c.texts.event + " / " + c.texts.result + " / " +
                 c.texts.numbers + " mode " + std::to_string(c.mode));
    Search(db, c.texts, c.mode);
    EXPECT_FALSE(db->allGames);
    // Holds for "Nobody" as well: a search that finds nothing leaves an empty list, not a null
    // one, since null goes with the listing of all games.
    ASSERT_NE(db->matchList, nullptr);
    EXPECT_EQ(Listed(db), c.games);
    EXPECT_FALSE(db->gameIndex->opRunning);
  }
}

// Names are kept as "Surname,Given"; a name typed as the game has it finds
// them all the same.
TEST_F(SearchDriver, PlayersAsWrittenFindStoredNames) {
  // The third game shows that a pattern is compared as a beginning: "Chen, Da." also finds "Chen,
  // Dan", though that name has no full stop there. The second game has the colours swapped, so it
  // must drop out when the pattern fixes the sides.
  Open({"Chen, Da.|Li, Bo|Open|2001|1|40|0", "Li, Bo|Chen, Da.|Open|2001|2|40|0", "Chen, Dan|Li, Bo|Open|2001|3|40|0"});
  const struct {
    const char* players;
    GameSet games;
  } cases[] = {
      {"Chen, Da.-", {0, 2}},  // a pattern matches the names it begins
      {"Chen, Da.", {0, 1, 2}},
      {"Chen,Da-Li, Bo", {0, 2}},
      {"Li, Bo-Chen, D", {1}},
  };
  for (const auto& c : cases) {
    Search(db, {.players = c.players}, 1);
    EXPECT_EQ(Listed(db), c.games) << c.players;
  }
}

// The columns are wins, draws and losses in that order, seen from the searched player's side when
// there is one and from White's side otherwise.
TEST_F(SearchDriver, CountsTakeThePlayersSide) {
  OpenEight();
  Search(db, {.players = "Alder"});
  EXPECT_STREQ(db->searchedPlayer, "Alder");
  // Wins 0, 2 (as Black), 6; draws 3, 7; the loss 1 (as Black).
  const int32_t want[4] = {3, 2, 1, 0};
  EXPECT_TRUE(std::equal(want, want + 4, db->listResultCounts));

  Search(db, {.result = "1-0"});
  EXPECT_STREQ(db->searchedPlayer, "");
  const int32_t whiteWins[4] = {3, 0, 0, 0};
  EXPECT_TRUE(std::equal(whiteWins, whiteWins + 4, db->listResultCounts));

  // The remembered name is cut to 31 characters, not refused, and it is kept although no game has
  // such a player.
  const std::string forty(40, 'A');
  Search(db, {.players = forty.c_str()});
  EXPECT_EQ(std::string(db->searchedPlayer), std::string(31, 'A'));
}

TEST_F(SearchDriver, AllGamesWithAndWithoutDeleted) {
  OpenEight();
  db->gameIndex->DeleteGame(1);
  db->gameIndex->DeleteGame(4);
  // With no text at all no list is built: allGames is set, matchList stays null and each row is
  // mapped to a game by skipping the deleted ones. Two deletions out of eight games leave six
  // rows.
  Search(db, {});
  EXPECT_TRUE(db->allGames);
  EXPECT_EQ(db->matchList, nullptr);
  EXPECT_EQ(db->nMatches, 6);
  std::vector<int32_t> rows;
  for (int32_t row = 0; row < db->nMatches; ++row) rows.push_back(db->MatchingGame(row));
  EXPECT_EQ(rows, (std::vector<int32_t>{0, 2, 3, 5, 6, 7}));
  // For the full listing the counts have to equal the totals the index keeps itself.
  EXPECT_TRUE(std::equal(db->gameIndex->resultCounts, db->gameIndex->resultCounts + 4, db->listResultCounts));

  // Deleted games are left out of a search too, and listed when shown.
  Search(db, {.players = "Alder"});
  EXPECT_EQ(Listed(db), (GameSet{0, 2, 3, 6, 7}));
  gShowDeletedGames = true;
  Search(db, {});
  EXPECT_EQ(db->nMatches, 8);
  EXPECT_EQ(Listed(db), (GameSet{0, 1, 2, 3, 4, 5, 6, 7}));
  Search(db, {.players = "Alder"});
  EXPECT_EQ(Listed(db), (GameSet{0, 1, 2, 3, 6, 7}));
  // Deleted games count in no result column.
  const int32_t want[4] = {3, 2, 0, 0};
  // Game 1 is Alder's only loss. It is listed again but still deleted, so the losses fall from 1
  // to 0 while the wins 0, 2, 6 and the draws 3, 7 stay.
  EXPECT_TRUE(std::equal(want, want + 4, db->listResultCounts));
}

TEST_F(SearchDriver, SearchingDeletedGamesShowsThem) {
  OpenEight();
  db->gameIndex->DeleteGame(1);
  db->gameIndex->DeleteGame(4);
  // A lone "-" as the result text asks for deleted games. The search has to turn the global flag
  // on itself, or its own matches would be hidden from the list.
  Search(db, {.result = "-"});
  EXPECT_TRUE(gShowDeletedGames);
  EXPECT_TRUE(db->listShowsDeleted);
  EXPECT_EQ(Listed(db), (GameSet{1, 4}));
}

TEST_F(SearchDriver, ACancelKeepsTheGamesFoundSoFar) {
  // Identical games that all match: whatever the moment of the cancel, the games found must then
  // be an unbroken run from game 0.
  std::vector<std::string> lines(3000, "Alder|Birch|Open|1990|1|40|2400");
  Open(lines);
  tickStep = 1;  // the clock read every 16 games: a report every 176
  eventSteps = 0;
  cancelAfterSteps = 5;
  reports.clear();
  Search(db, {.players = "Alder"});
  // The bounds only make sure that the cancel came in the middle. The exact count depends on how
  // often the clock is read, so it is not fixed here.
  ASSERT_GT(db->nMatches, 0);
  ASSERT_LT(db->nMatches, 3000);
  GameSet prefix;
  for (int32_t n = 0; n < db->nMatches; ++n) prefix.insert(n);
  EXPECT_EQ(Listed(db), prefix);
  // Checked with ASSERT because front() and back() on an empty vector are undefined.
  ASSERT_GE(reports.size(), 2u);
  EXPECT_EQ(reports.front().kind, kOpSearch);
  // In the done field -1 announces the start of the operation and -2 its end. The end has to be
  // reported after a cancel too, with the full number of games as the total.
  EXPECT_EQ(reports.front().done, -1);
  EXPECT_EQ(reports.back().done, -2);
  EXPECT_EQ(reports.back().total, 3000);
  EXPECT_FALSE(db->gameIndex->opRunning);
}

TEST_F(SearchDriver, EveryAlternativeOfAChainIsKept) {
  OpenEight();
  // Three linked position filters whose ply serves as a tag, so that the finished chain shows
  // which of them each link came from and in what order.
  PosFilter a{}, b{}, c{};
  a.ply = 1;
  b.ply = 2;
  c.ply = 3;
  a.next = &b;
  b.next = &c;
  const char* const texts[5] = {"Alder-Birch", "Spring", "", "", "2-"};
  for (const bool either : {false, true}) {
    SCOPED_TRACE(either);
    // An either-colour filter becomes two links, one after the other, so the tags go from 1, 2, 3
    // to 1, 1, 2, 3.
    a.eitherColour = either;
    SearchFilter first{};
    SearchFilterChain chain;
    chain.Make(db, texts, &a, &first);
    std::vector<int16_t> plies;
    // The header texts must be repeated in each link, as the checks here ask: a link without them
    // would accept games that the header rules out. The text "2-" becomes first game 1, counted
    // from 0.
    for (const SearchFilter* f = &first; f; f = f->next) {
      plies.push_back(f->posFilter.ply);
      EXPECT_STREQ(f->whitePattern, "Alder");
      EXPECT_STREQ(f->blackPattern, "Birch");
      EXPECT_STREQ(f->eventPattern, "Spring");
      EXPECT_EQ(f->firstGame, 1);
      EXPECT_EQ(f->resultCode, 0);
      EXPECT_EQ(f->ecoMin, 0);
      EXPECT_FALSE(f->ecoDiffers);
    }
    EXPECT_EQ(plies, either ? (std::vector<int16_t>{1, 1, 2, 3}) : (std::vector<int16_t>{1, 2, 3}));
  }
}

TEST_F(SearchDriver, UndeletedRowsOverLongDeletedRuns) {
  Open(std::vector<std::string>(300, "Alder|Birch|Open|1990|1|40|2400"));
  std::vector<int32_t> undeleted;
  // Covers a run at the very start, a single game, a run of 71, a run of exactly 64 that begins at
  // a multiple of 64, and the last game. Together they delete 139 of the 300 games and leave 161
  // rows.
  auto deleted = [](int32_t n) { return n < 2 || n == 5 || (n >= 40 && n <= 110) || (n >= 192 && n < 256) || n == 299; };
  for (int32_t n = 0; n < 300; ++n) {
    if (deleted(n)) db->gameIndex->DeleteGame(n);
    else undeleted.push_back(n);
  }
  Search(db, {});
  const int32_t rows = int32_t(undeleted.size());
  ASSERT_EQ(db->nMatches, rows);
  // Forward, backward and random rows, because the lookup keeps a cursor from the previous call
  // and must be right whichever way the next row lies.
  std::vector<int32_t> order;
  for (int32_t row = 0; row < rows; ++row) order.push_back(row);
  for (int32_t row = rows - 1; row >= 0; --row) order.push_back(row);
  // A fixed seed gives the same jumps on each run, so a failure can be repeated.
  std::mt19937 random(7);
  for (int i = 0; i < 400; ++i) order.push_back(int32_t(random() % uint32_t(rows)));
  for (const int32_t row : order) ASSERT_EQ(db->UndeletedGameNo(row), undeleted[size_t(row)]) << row;
  // A cursor left on a game that is deleted since is not trusted.
  db->cursorRow = 0;
  // Claims that row 0 is game 0, which is deleted; row 0 is really game 2. Counting on from the
  // false pair would give game 4 for row 3, while the right answer is 6.
  db->cursorGame = 0;
  EXPECT_EQ(db->UndeletedGameNo(3), undeleted[3]);
}

TEST_F(SearchDriver, FillMatchesKeepsRowOrder) {
  OpenEight();
  db->gameIndex->DeleteGame(2);
  for (const bool reversed : {false, true}) {
    SCOPED_TRACE(reversed);
    // An empty search leaves no match list, so the rows read first come from the mapping and those
    // read after FillMatches from the list it builds. Both must agree, in reversed order too,
    // where row 0 is game 7.
    Search(db, {});
    db->listReversed = reversed;
    std::vector<int32_t> before, after;
    for (int32_t row = 0; row < db->nMatches; ++row) before.push_back(db->MatchingGame(row));
    db->FillMatches();
    ASSERT_NE(db->matchList, nullptr);
    for (int32_t row = 0; row < db->nMatches; ++row) after.push_back(db->MatchingGame(row));
    EXPECT_EQ(after, before);
    EXPECT_EQ(before.front(), reversed ? 7 : 0);
  }
  ScriptedAlerts::Reset();
  // One row past the end gives -1 and raises a single alert. The log is emptied before, so that
  // only this call is counted, and again afterwards.
  EXPECT_EQ(db->MatchingGame(db->nMatches), -1);
  EXPECT_EQ(ScriptedAlerts::log.size(), 1u);  // the assertion
  ScriptedAlerts::Reset();
}

// ---- Real games against a plain scan ---------------------------------------------

bool StartsFolded(const char* name, const char* prefix) {
  // Walks the prefix, so an empty prefix fits any name and a name that ends first does not fit.
  for (; *prefix; ++name, ++prefix) {
    // Case is ignored, and '_' and '-' count as blanks. The cast is needed because toupper is
    // undefined for negative char values.
    auto fold = [](char c) { return c == '_' || c == '-' ? ' ' : std::toupper(static_cast<unsigned char>(c)); };
    if (!*name || fold(*name) != fold(*prefix)) return false;
  }
  return true;
}

class RealGameSearch : public TextDatabaseTest {
 protected:
  // Hides the base class's Open and calls it by its full name. The test that receives the database
  // has to close it.
  CDatabase* Open(const char* fixture) {
    WriteFileBytes(dir.Path("games.pgn"), ReadFileBytes(FixturePath(fixture)));
    CDatabase* db = TextDatabaseTest::Open('.PGN', "games.pgn");
    EXPECT_EQ(db->gameIndex->indexState, kIndexReady);
    return db;
  }
};

TEST_F(RealGameSearch, HeaderSearchesEqualAPlainScan) {
  struct Case {
    Texts texts;
    int16_t mode;
    std::function<bool(int32_t n, const GameInfo&)> wanted;
  };
  // Move numbers become plies here: up to move 40 is ply 80 at most, and from move 60 is ply 119
  // at least, White's sixtieth move being 2 * 60 - 1.
  const Case cases[] = {
      {{.players = "Stockfish"}, 1,
       [](int32_t, const GameInfo& h) { return StartsFolded(h.white, "Stockfish") || StartsFolded(h.black, "Stockfish"); }},
      {{.players = "Houdini-Komodo"}, 1,
       [](int32_t, const GameInfo& h) { return StartsFolded(h.white, "Houdini") && StartsFolded(h.black, "Komodo"); }},
      {{.players = "Stockfish&KomodoDragon"}, 1,
       [](int32_t, const GameInfo& h) {
         return (StartsFolded(h.white, "Stockfish") && StartsFolded(h.black, "KomodoDragon")) ||
                (StartsFolded(h.white, "KomodoDragon") && StartsFolded(h.black, "Stockfish"));
       }},
      // The event field of these games holds their site.
      {{.event = "https://tcec"}, 1, [](int32_t, const GameInfo& h) { return StartsFolded(h.event, "https://tcec"); }},
      {{.event = "2020-22"}, 1, [](int32_t, const GameInfo& h) { return h.year >= 2020 && h.year <= 2022; }},
      {{.result = "0-1"}, 1, [](int32_t, const GameInfo& h) { return h.result == 2; }},
      {{.result = "1/2-1/2 -40"}, 1, [](int32_t, const GameInfo& h) { return h.result == 3 && h.resultPly <= 80; }},
      {{.result = "1-0 60-"}, 1, [](int32_t, const GameInfo& h) { return h.result == 1 && h.resultPly >= 119; }},
      {{.players = "Stockfish", .numbers = "100-400"}, 1,
       [](int32_t n, const GameInfo& h) {
         // "100-400" is typed counting from 1, so the numbers from 0 run from 99 to 399.
         return n >= 99 && n <= 399 && (StartsFolded(h.white, "Stockfish") || StartsFolded(h.black, "Stockfish"));
       }},
      {{.players = "Stockfish", .event = "2023"}, 2,
       [](int32_t, const GameInfo& h) {
         return !((StartsFolded(h.white, "Stockfish") || StartsFolded(h.black, "Stockfish")) && h.year == 2023);
       }},
  };
  CDatabase* db = Open("engine-games.pgn");
  const int32_t nGames = db->gameIndex->nGames;
  ASSERT_EQ(nGames, 1023);
  std::vector<GameInfo> headers(static_cast<size_t>(nGames));
  // The headers are read once through the index, and each case then scans them with its own plain
  // test, independent of the search filter.
  for (int32_t n = 0; n < nGames; ++n) db->gameIndex->GetGameHeader(n, headers[size_t(n)]);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.texts.players) + " / " + c.texts.event + " / " + c.texts.result);
    GameSet want;
    for (int32_t n = 0; n < nGames; ++n)
      if (c.wanted(n, headers[size_t(n)])) want.insert(n);
    Search(db, c.texts, c.mode);
    // Keeps a case from passing merely because neither side found anything.
    EXPECT_FALSE(want.empty());
    EXPECT_EQ(Listed(db), want);
  }
  EXPECT_TRUE(db->Close(false));
}

TEST_F(RealGameSearch, RememberedNameTestsAnswerAsTestedAnew) {
  const Texts cases[] = {
      {.players = "Stockfish"},
      {.players = "Houdini-Komodo"},
      {.players = "-Stockfish"},
      {.players = "Stockfish&KomodoDragon"},
      {.players = "Stockfish&Komodo", .result = "1"},
      {.players = "Stockfish", .result = "0"},
      {.players = "Stockfish 3000"},
      {.event = "https://tcec"},
      {.players = "Komodo", .event = "https://tcec"},
  };
  CDatabase* db = Open("engine-games.pgn");
  CGameIndex* index = db->gameIndex;
  for (const Texts& t : cases) {
    SCOPED_TRACE(std::string(t.players) + " / " + t.event + " / " + t.result);
    const char* const texts[5] = {t.players, t.event, t.result, t.eco, t.numbers};
    SearchFilter filter{};
    db->MakeSearchFilter(texts, nullptr, &filter);
    SearchResult result{};
    // The player name can be null. The result was zeroed and one byte is held back, so the copy is
    // terminated even when the name is cut.
    std::strncpy(result.playerText, filter.playerName ? filter.playerName : "", sizeof result.playerText - 1);
    HeaderNames names(index, filter, result.playerText, true);
    int matches = 0;
    // The second pass asks about names already met in the first, so its answers can come from
    // memory throughout.
    for (int pass = 0; pass < 2; ++pass) {
      for (int32_t n = 0; n < index->nGames; ++n) {
        IndexEntry entry;
        ReadEntry(index->GetEntry(n), entry);
        // Without names the entry is tested afresh, and that answer is the reference. The pointer
        // is set again right after, so the two calls differ in nothing else.
        filter.names = nullptr;
        const bool anew = Match_Entry(db, n, entry, &filter, &result);
        filter.names = &names;
        ASSERT_EQ(Match_Entry(db, n, entry, &filter, &result), anew) << "game " << n << " pass " << pass;
        matches += anew;
      }
    }
    // Two tests that reject every game would also agree, so each case must have matched something.
    EXPECT_GT(matches, 0);
  }
  EXPECT_TRUE(db->Close(false));
}

}  // namespace
