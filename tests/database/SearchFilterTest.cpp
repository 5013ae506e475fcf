// The header part of a search filter: the five search texts compiled, and
// one index entry tested against them.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "DatabaseFixture.h"
#include "FormatTestSupport.h"
#include "database/SearchFilter.h"
#include "foundation/AppFolders.h"
#include "foundation/CStringFile.h"

namespace {

// Empty by default, so a case sets only the text it is about. The order of the members is the
// order in which Compile lists them.
struct Texts {
  const char* players = "";
  const char* event = "";
  const char* result = "";
  const char* eco = "";
  const char* numbers = "";
};

// Opens an index for each test, because filters are compiled through the database object.
// EntryMatch and EloList build on this fixture.
class SearchTexts : public Database {
 protected:
  CDatabase* db = nullptr;
  AppResources resources;  // the set-up label of the ECO text

  void SetUp() override {
    Database::SetUp();
    db = OpenDB("games.pgn");
    db->gameIndex->LoadIndex();
  }
  void TearDown() override {
    db->Close(false);
    Database::TearDown();
  }
  // The filter compiled from the texts (its text pointers point into it).
  std::unique_ptr<SearchFilter> Compile(const Texts& t) {
    // Kept on the heap so that the filter's address does not change on return: its text pointers
    // point into the object itself, and a copy would leave them aimed at the old one.
    auto filter = std::make_unique<SearchFilter>();
    const char* const texts[5] = {t.players, t.event, t.result, t.eco, t.numbers};
    db->MakeSearchFilter(texts, nullptr, filter.get());
    return filter;
  }
};

// Makes a null pointer show up as readable text in a failure, and avoids building a std::string
// from null, which is undefined.
std::string Text(const char* p) { return p ? p : "(null)"; }

TEST_F(SearchTexts, PlayersSplitAndLoseTheirRating) {
  struct Case {
    const char* text;
    const char* white;
    const char* black;
    char separator;
    int16_t minWhite, minBlack;
    const char* player;
  };
  // Without a separator one rating holds for both sides. With '-' each side has its own, so
  // "Alder2500-Birch2400" gives 2500 and 2400. With '&' a single rating again goes to both. The
  // player is the first name that is not empty, hence Birch for "-Birch". A number that is no
  // rating stays part of the name.
  const Case cases[] = {
      {"Alder-Birch", "Alder", "Birch", '-', 0, 0, "Alder"},
      {"Alder&Birch", "Alder", "Birch", '&', 0, 0, "Alder"},
      {"Alder", "", "", 0, 0, 0, "Alder"},
      {"Alder2500", "", "", 0, 2500, 2500, "Alder"},
      {"Alder 2500", "", "", 0, 2500, 2500, "Alder"},  // as the index keeps names
      {"2500", "", "", 0, 2500, 2500, ""},
      {"Alder*", "", "", 0, 0, 0, "Alder"},
      {"Al*er", "", "", 0, 0, 0, "Al*er"},
      {"Alder2500-Birch2400", "Alder", "Birch", '-', 2500, 2400, "Alder"},
      {"Alder2500&Birch", "Alder", "Birch", '&', 2500, 2500, "Alder"},
      {"-Birch", "", "Birch", '-', 0, 0, "Birch"},
      {"Alder1000", "", "", 0, 0, 0, "Alder1000"},  // no rating above 1000
      {"Alder3200", "", "", 0, 0, 0, "Alder3200"},  // nor past 3199
      {"Alder 25x", "", "", 0, 0, 0, "Alder 25x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto f = Compile({.players = c.text});
    EXPECT_TRUE(f->hasHeaderCriteria);
    EXPECT_EQ(f->separator, c.separator);
    // Without a separator there is no split into sides, so the empty patterns in those cases are
    // fillers and are not compared.
    if (c.separator) {
      EXPECT_EQ(Text(f->whitePattern), c.white);
      EXPECT_EQ(Text(f->blackPattern), c.black);
    }
    EXPECT_EQ(f->minWhiteElo, c.minWhite);
    EXPECT_EQ(f->minBlackElo, c.minBlack);
    EXPECT_EQ(Text(f->playerName), c.player);
  }
}

TEST_F(SearchTexts, EventsLoseTheirYearWord) {
  struct Case {
    const char* text;
    const char* event;
    int16_t yearMin, yearMax;
  };
  // A two-digit end takes its century from the start: "1990-95" ends in 1995. A single digit is
  // not read as a year, so "1990-5" stays open. An open end is stored as 2100, an open start as 0,
  // and 0 with 0 means no year was given. In "Open 1400" and "Open 2100" the number stays in the
  // event name.
  const Case cases[] = {
      {"Spring Open 1990-95", "Spring Open", 1990, 1995},
      {"1990", "", 1990, 1990},
      {"1990-1995", "", 1990, 1995},
      {"1990-5", "", 1990, 2100},
      {"1990-", "", 1990, 2100},
      {"-1990", "", 0, 1990},
      {"Open -1990", "Open", 0, 1990},
      {"Spring Open", "Spring Open", 0, 0},
      {"Open 1400", "Open 1400", 0, 0},
      {"Open 2100", "Open 2100", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto f = Compile({.event = c.text});
    EXPECT_EQ(Text(f->eventPattern), c.event);
    EXPECT_EQ(f->yearMin, c.yearMin);
    EXPECT_EQ(f->yearMax, c.yearMax);
  }
}

TEST_F(SearchTexts, ResultsAndMoveRanges) {
  struct Case {
    const char* players;
    const char* text;
    int16_t code, minMoves, maxMoves;
  };
  // The meaning of "1" depends on the first text: with a player it asks for that player's wins,
  // without one it is a move count from 1 to 1. A bound of -1 means no limit, and a single number
  // such as the 20 in "- 20" sets both bounds. "xy" is not taken for "x" and sets nothing.
  const Case cases[] = {
      {"", "1-0 30-40", 1, 30, 40},
      {"", "0-1", 2, -1, -1},
      {"", "1/2-1/2 -25", 3, -1, 25},
      {"", "1", 0, 1, 1},  // without a player: a move count
      {"Alder", "1", kPlayerWon, -1, -1},
      {"Alder", "0 40-", kPlayerLost, 40, -1},
      {"", "x", kUndecidedGames, -1, -1},
      {"", "-", kDeletedGames, -1, -1},
      {"", "- 20", kDeletedGames, 20, 20},
      {"", "#", kMarkedGames, -1, -1},
      {"", "+", kAnnotatedGames, -1, -1},
      {"", "\xA5", kDamagedGames, -1, -1},
      {"", "30-", 0, 30, -1},
      {"", "xy", 0, -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.players) + " / " + c.text);
    auto f = Compile({.players = c.players, .result = c.text});
    EXPECT_EQ(f->resultCode, c.code);
    EXPECT_EQ(f->minMoves, c.minMoves);
    EXPECT_EQ(f->maxMoves, c.maxMoves);
  }
}

TEST_F(SearchTexts, EcoRangesFlagsAndOpeningWords) {
  struct Case {
    const char* text;
    int16_t ecoMin, ecoMax;
    bool differs, passed, header, noEco;
    std::vector<std::string> words;
  };
  // A code is stored as a hundred for each letter after A, plus its two digits, plus one: B20 is
  // 100 + 20 + 1 = 121 and C02 is 200 + 2 + 1 = 203. This leaves 0 free for no code and makes E99
  // the highest, 500.
  const int16_t b20 = 121, b40 = 141, c02 = 203;
  // "B20-40" borrows the letter of its start, and "B20-" runs to 500. Brackets choose the header's
  // code, '?' asks for differing codes and '*' sets the passed flag. What is no full code, such as
  // "B2", becomes an opening word. Only the first word gets a capital, and of twelve words ten are
  // kept.
  const Case cases[] = {
      {"B20", b20, b20, false, false, false, false, {}},
      {"B20-B40", b20, b40, false, false, false, false, {}},
      {"B20-40", b20, b40, false, false, false, false, {}},
      {"B20-", b20, 500, false, false, false, false, {}},
      {"-B40", 0, b40, false, false, false, false, {}},
      {"[B20]", b20, b20, false, false, true, false, {}},
      {"?", 0, 0, true, false, false, false, {}},
      {"?* B20", b20, b20, true, true, false, false, {}},
      {"* C02", c02, c02, false, true, false, false, {}},
      {"French, Advance", 0, 0, false, false, false, false, {"French", "Advance"}},
      {"C02 French", c02, c02, false, false, false, false, {"French"}},
      {"french", 0, 0, false, false, false, false, {"French"}},
      {"B2", 0, 0, false, false, false, false, {"B2"}},
      {"Set", 0, 0, false, false, false, true, {}},
      {"a,b,c,d,e,f,g,h,i,j,k,l", 0, 0, false, false, false, false, {"A", "b", "c", "d", "e", "f", "g", "h", "i", "j"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto f = Compile({.eco = c.text});
    EXPECT_EQ(f->ecoMin, c.ecoMin);
    EXPECT_EQ(f->ecoMax, c.ecoMax);
    EXPECT_EQ(bool(f->ecoDiffers), c.differs);
    EXPECT_EQ(bool(f->ecoPassed), c.passed);
    EXPECT_EQ(bool(f->useHeaderEco), c.header);
    EXPECT_EQ(bool(f->noEco), c.noEco);
    std::vector<std::string> words;
    // An empty name ends the list, also when ten words are kept, so there must be an empty slot
    // after the tenth.
    for (int i = 0; f->openingNames[i][0]; ++i) words.emplace_back(f->openingNames[i]);
    EXPECT_EQ(words, c.words);
  }
}

TEST_F(SearchTexts, GameNumbersAndTheFifthTextAlone) {
  struct Case {
    const char* text;
    int32_t first, last;
  };
  // Typed numbers count from 1 and stored ones from 0, so "10-20" becomes 9 to 19 and a lone "7"
  // becomes 6 to 6. An open side or a text without a number is stored as -1.
  const Case cases[] = {{"10-20", 9, 19}, {"-5", -1, 4}, {"7-", 6, -1}, {"7", 6, 6}, {"x", -1, -1}, {"", -1, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto f = Compile({.numbers = c.text});
    // A filter with nothing but a range of game numbers must not claim to have header criteria.
    EXPECT_FALSE(f->hasHeaderCriteria);  // the game numbers do not count
    EXPECT_EQ(f->firstGame, c.first);
    EXPECT_EQ(f->lastGame, c.last);
  }
  // A text of 70 characters is cut to 63 and still compiled.
  const std::string longText(70, 'A');
  auto f = Compile({.players = longText.c_str()});
  EXPECT_EQ(std::string(f->texts[0]), std::string(63, 'A'));
}

// ---- One entry against a filter --------------------------------------------------

struct Game {
  // The defaults describe one complete game, White winning after 60 plies or 30 moves, so that a
  // case changes only the fields its question turns on.
  const char* white = "Alder,John";
  const char* black = "Birch,Ann";
  const char* event = "Spring Open, Bern";
  int16_t year = 1990;
  int16_t result = 1;
  int16_t plies = 60;
  int16_t eco = 121;  // B20
  int16_t headerEco = 0;
  int16_t flags = 0;
  int16_t whiteElo = 2500, blackElo = 2400;
};

class EntryMatch : public SearchTexts {
 protected:
  // Builds an entry by hand without adding it to the index. The names go into the open database's
  // pool and the entry holds what the pool returned, so it has meaning only together with this
  // database.
  IndexEntry Entry(const Game& g) {
    CStringFile* pool = db->gameIndex->namesPool;
    IndexEntry e{};
    e.white = pool->AddCString(g.white);
    e.black = pool->AddCString(g.black);
    e.event = pool->AddCString(g.event);
    e.year = g.year;
    // The result sits in the low five bits and the plies above them: 60 * 32 + 1 = 1921. A result
    // must therefore stay below 32, and more than 1023 plies would not fit in the 16 bits.
    e.pliesResult = int16_t(g.plies * 32 + g.result);
    e.ecoWord = g.eco;
    e.headerEco = g.headerEco;
    e.flags = g.flags;
    e.whiteElo = g.whiteElo;
    e.blackElo = g.blackElo;
    return e;
  }
  bool Matches(const Texts& t, const Game& g) {
    auto f = Compile(t);
    SearchResult result{};
    // Copies at most 31 characters into a zeroed buffer, so the text stays terminated. A filter
    // without a player name gives an empty one.
    std::strncpy(result.playerText, f->playerName ? f->playerName : "", 31);
    // The entry is always passed as game 0, so ranges of game numbers are not put to the test
    // through this helper.
    return Match_Entry(db, 0, Entry(g), f.get(), &result);
  }
};

TEST_F(EntryMatch, PlayersColoursRatingsAndResults) {
  struct Case {
    Texts texts;
    Game game;
    bool matches;
  };
  // Only the names change sides. The ratings stay with the colours, so here Birch has 2500 and
  // Alder 2400, and the result 1 is now a win for Birch.
  const Game birchWhite{.white = "Birch,Ann", .black = "Alder,John"};
  // Minimum ratings are inclusive: 2500 and 2400 just pass "Alder2500-Birch2400", while
  // "Alder-Birch2450" fails on Black's 2400. A named player's own rating counts, but a rating
  // alone is met by either side. With birchWhite, Alder has lost, so "0" matches and "1" does not;
  // a draw is no loss.
  const Case cases[] = {
      {{.players = "Alder-Birch"}, {}, true},
      {{.players = "Alder-Birch"}, birchWhite, false},
      {{.players = "Alder&Birch"}, birchWhite, true},
      {{.players = "Alder&Cedar"}, birchWhite, false},
      {{.players = "Alder"}, birchWhite, true},
      {{.players = "Alder"}, {.white = "Cedar", .black = "Birch"}, false},
      {{.players = "-Alder"}, birchWhite, true},
      {{.players = "alder"}, {}, true},            // folded
      {{.players = "Ald*"}, {}, true},             // trailing '*' goes
      {{.players = "Al*er"}, {}, true},
      {{.players = "Alder#"}, {}, false},          // 'Alder,John' goes on
      {{.players = "Alder#"}, {.white = "Alder"}, true},
      {{.players = "Alder2500"}, {}, true},
      {{.players = "Alder2600"}, {}, false},
      {{.players = "Alder2450"}, {.whiteElo = 2400, .blackElo = 2300}, false},
      {{.players = "2450"}, {.whiteElo = 2400, .blackElo = 2500}, true},   // either side
      {{.players = "2450"}, {.whiteElo = 2400, .blackElo = 2300}, false},
      {{.players = "Alder-Birch2450"}, {}, false},  // Black's own minimum
      {{.players = "Alder2500-Birch2400"}, {}, true},
      {{.players = "Alder 2500"}, {.white = "Alder John"}, true},  // its blank stays
      {{.players = "Alder", .result = "1"}, {}, true},
      {{.players = "Alder", .result = "1"}, birchWhite, false},
      {{.players = "Alder", .result = "0"}, birchWhite, true},
      {{.players = "Alder", .result = "0"}, {.result = 3}, false},
      {{.players = "Alder", .result = "0"}, {.black = "Alder,Ann"}, true},  // both sides: no side decides
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.texts.players) + " / " + c.texts.result + " on " + c.game.white);
    EXPECT_EQ(Matches(c.texts, c.game), c.matches);
  }
}

TEST_F(EntryMatch, EventsYearsResultsMovesAndFlags) {
  struct Case {
    Texts texts;
    Game game;
    bool matches;
  };
  // Plies round up to moves: 59 plies reach move 30 and 58 only move 29, while 80 is still move 40
  // and 81 is move 41. A missing year counts as 0, so it passes "-1990" and fails "1990-". The
  // code range includes its end, 141 but not 142. A '?' skips games with the 0x800 flag unless '*'
  // stands beside it.
  const Case cases[] = {
      {{.event = "Spring"}, {}, true},
      {{.event = "Bern"}, {}, true},  // the site after ", "
      {{.event = "Bern"}, {.event = "Spring Open,Bern"}, false},
      {{.event = "Zurich"}, {.event = "Cup (Zurich)"}, true},
      {{.event = "Cup 1990"}, {.event = "Cup"}, true},
      {{.event = "Cup 1991"}, {.event = "Cup"}, false},
      {{.event = "1985-89"}, {.year = 1989}, true},
      {{.event = "1985-89"}, {.year = 1990}, false},
      {{.event = "-1990"}, {.year = 0}, true},
      {{.event = "1990-"}, {.year = 0}, false},  // no year is before any
      {{.result = "1-0 30-40"}, {.plies = 59}, true},
      {{.result = "1-0 30-40"}, {.plies = 58}, false},
      {{.result = "1-0 30-40"}, {.plies = 80}, true},
      {{.result = "1-0 30-40"}, {.plies = 81}, false},
      {{.result = "1-0"}, {.result = 2}, false},
      {{.result = "x"}, {.result = 0}, true},
      {{.result = "x"}, {.result = 3}, false},
      {{.result = "#"}, {.flags = kEntryMarked}, true},
      {{.result = "#"}, {}, false},
      {{.result = "+"}, {.flags = 0x2}, true},
      {{.result = "\xA5"}, {.flags = 0x8}, true},
      {{.result = "\xA5"}, {}, false},
      {{.eco = "B20-B40"}, {.eco = 141}, true},
      {{.eco = "B20-B40"}, {.eco = 142}, false},
      {{.eco = "[B20]"}, {.eco = 5, .headerEco = 121, .flags = kInfoEcoDiffers}, true},
      {{.eco = "B20"}, {.eco = 5, .headerEco = 121, .flags = kInfoEcoDiffers}, false},
      {{.eco = "?"}, {.flags = kInfoEcoDiffers}, true},
      {{.eco = "?"}, {.flags = kInfoEcoDiffers | 0x800}, false},
      {{.eco = "?*"}, {.flags = kInfoEcoDiffers | 0x800}, true},
      {{.eco = "?"}, {}, false},
      {{.eco = "*"}, {.flags = 0x800}, true},
      {{.eco = "*"}, {}, false},
      {{.eco = "Set"}, {.eco = 0}, true},
      {{.eco = "Set"}, {}, false},
      {{.eco = "French"}, {.eco = 0}, false},  // no code, no name
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.texts.event) + " / " + c.texts.result + " / " + c.texts.eco);
    EXPECT_EQ(Matches(c.texts, c.game), c.matches);
  }
}

// ---- The names-with-Elo list -----------------------------------------------------

class EloList : public EntryMatch {
 protected:
  FSSpec savedTools{};
  // Points the global tools folder at the scratch folder and drops any list already remembered, so
  // that the next lookup reads the file written here.
  void SetUp() override {
    EntryMatch::SetUp();
    savedTools = gToolsFolder;
    gToolsFolder = dir.ref;
    ForgetEloList();
    // The rating may stand before or after the name, set off by a blank or a tab. "25x0" is no
    // number, so Cedar gets no rating. The file holds UTF-8, while names are looked up in Mac
    // Roman, where the accented a is the byte 0x87.
    WriteFileBytes(dir.Path("Player Ratings"),
                   "Alder, John 2610\n2550 Birch, Ann\nBirch, Ann\t2580\nCedar, Bo\t25x0\nDvor\xC3\xA1k, Jan 2390\n");
  }
  // The list is forgotten before the folder is put back, so ratings read from the scratch file do
  // not reach a later test.
  void TearDown() override {
    ForgetEloList();
    gToolsFolder = savedTools;
    EntryMatch::TearDown();
  }
};

TEST_F(EloList, OldGamesTakeTheirRatingFromTheList) {
  struct Case {
    const char* name;
    int16_t elo;
  };
  // A given name may be shortened or left out, but the surname must be whole: "Alder,J" and
  // "alder" find 2610, "Alde" finds nothing. Birch is listed with 2550 and 2580 and gets the
  // higher. A name that is not found gives 0.
  const Case cases[] = {
      {"Alder,John", 2610}, {"alder", 2610},  {"Alder John", 2610}, {"Alder,J", 2610},
      {"Birch,Ann", 2580},  {"Birch", 2580},  // the highest of its entries
      {"Cedar,Bo", 0},      {"Alde", 0},      {"Dvor\x87k,Jan", 2390}, {"Zed", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(GetEloByName(PStr(c.name)), c.elo);
  }
  EXPECT_EQ(EloNameMatch("Alder", -1), 1);
  EXPECT_EQ(EloNameMatch("Alder", 99), -1);

  // A game without ratings of its own. The list fills in for 1990, where Alder's 2610 passes 2600
  // and fails 2620, but not for the same game dated 1995 or 1800, where the rating stays unknown
  // and the minimum fails.
  const Game old{.year = 1990, .whiteElo = 0, .blackElo = 0};
  EXPECT_TRUE(Matches({.players = "Alder2600-"}, old));
  EXPECT_FALSE(Matches({.players = "Alder2620-"}, old));
  EXPECT_TRUE(Matches({.players = "-Birch2580"}, old));
  EXPECT_FALSE(Matches({.players = "-Birch2590"}, old));
  EXPECT_FALSE(Matches({.players = "Alder2600-"}, {.year = 1995, .whiteElo = 0, .blackElo = 0}));
  EXPECT_FALSE(Matches({.players = "Alder2600-"}, {.year = 1800, .whiteElo = 0, .blackElo = 0}));
}

TEST_F(EloList, SortFilesAskForTheListInBothOrders) {
  // Empty files serve as requests, known by their names alone. They have to exist before the first
  // lookup, since the sorted copies are expected right after it.
  WriteFileBytes(dir.Path("Sort by name"), "");
  WriteFileBytes(dir.Path("Sort by elo"), "");
  EXPECT_EQ(GetEloByName(PStr("Alder")), 2610);
  // Sorted by name, Birch's two entries follow with the lower rating first; the other copy runs
  // from the highest rating down. Cedar is in neither, having no valid rating, and the text is
  // written back as UTF-8.
  EXPECT_EQ(ReadFileBytes(dir.Path("Masters by name")),
            "Alder, John\t2610\nBirch, Ann\t2550\nBirch, Ann\t2580\nDvor\xC3\xA1k, Jan\t2390\n");
  EXPECT_EQ(ReadFileBytes(dir.Path("Masters by elo")),
            "2610\tAlder, John\n2580\tBirch, Ann\n2550\tBirch, Ann\n2390\tDvor\xC3\xA1k, Jan\n");
}

TEST_F(EloList, NoListGivesNoRating) {
  // SetUp wrote the list, so it is removed and then forgotten, and the lookup meets a folder
  // without one. An unknown rating is 0, so any minimum in the search turns the game away.
  std::filesystem::remove(dir.Path("Player Ratings"));
  ForgetEloList();
  EXPECT_EQ(GetEloByName(PStr("Alder")), 0);
  EXPECT_FALSE(Matches({.players = "Alder2600"}, {.year = 1990, .whiteElo = 0, .blackElo = 0}));
}

}  // namespace
