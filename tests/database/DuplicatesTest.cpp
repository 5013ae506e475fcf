#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "DatabaseFixture.h"
#include "FormatTestSupport.h"
#include "TextDatabaseSupport.h"
#include "database/DBInfo.h"
#include "database/Duplicates.h"
#include "database/SaveHooks.h"
#include "foundation/MemoryUtils.h"
#include "toolbox/memory/MacMemory.h"

namespace {

constexpr int32_t kCheckAdded = 0x80;
constexpr int32_t kReportSkipped = 0x100;

// Distinct decisive games of ten plies and more: never short games.
const char* const kRuyLopez = "1. e4 e5 2. Nf3 Nc6 3. Bb5 a6 4. Ba4 Nf6 5. O-O Be7";
const char* const kQueensGambit = "1. d4 d5 2. c4 e6 3. Nc3 Nf6 4. Bg5 Be7 5. e3 O-O";
const char* const kEnglish = "1. c4 e5 2. Nc3 Nf6 3. g3 d5 4. cxd5 Nxd5 5. Bg2 Nb6";
const char* const kSicilian = "1. e4 c5 2. Nf3 d6 3. d4 cxd4 4. Nxd4 Nf6 5. Nc3 a6";
// The Ruy Lopez reached in another order: the same final position.
const char* const kRuyTransposed = "1. Nf3 Nc6 2. e4 e5 3. Bb5 a6 4. Ba4 Nf6 5. O-O Be7";
// The Ruy Lopez with a variation and comments: the same game.
const char* const kRuyAnnotated = "1. e4 {best} e5 (1... c5 2. Nf3) 2. Nf3 Nc6 3. Bb5 a6 4. Ba4 Nf6 5. O-O Be7";

struct Game {
  std::string moves;
  const char* white = "Anand, V";
  const char* black = "Carlsen, M";
  const char* result = "1-0";
  const char* date = "2000.01.01";
  const char* event = "Open";
  const char* round = "1";
};

std::string PgnText(const std::vector<Game>& games) {
  std::string text;
  for (const Game& g : games) {
    text += std::string("[Event \"") + g.event + "\"]\n[Date \"" + g.date + "\"]\n[Round \"" + g.round +
            "\"]\n[White \"" + g.white + "\"]\n[Black \"" + g.black + "\"]\n[Result \"" + g.result + "\"]\n\n" +
            g.moves + " " + g.result + "\n\n";
  }
  return text;
}

// A game of its own: a distinct first move, then two knight moves.
Game Filler(int i) {
  static const char* const kFirst[] = {"a3", "a4", "b3", "b4", "c3", "f3", "f4", "g3", "g4", "h3", "h4", "Na3"};
  return Game{std::string("1. ") + kFirst[i] + " Nf6 2. Nf3 Nc6"};
}

// `count` games, fillers from `firstFiller` on but for the ones given at
// their numbers.
std::vector<Game> GamesAt(int count, const std::vector<std::pair<int, Game>>& placed, int firstFiller = 0) {
  std::vector<Game> games;
  for (int n = 0; n < count; ++n) games.push_back(Filler(firstFiller + n));
  for (const auto& [n, g] : placed) games[size_t(n)] = g;
  return games;
}

// A knight dance of `plies` plies: long enough games share the signature
// hash of ply 76 whatever their length.
std::string KnightDance(int plies) {
  const char* const knights[] = {"Nf3", "Nf6", "Ng1", "Ng8"};
  std::string text;
  for (int ply = 0; ply < plies; ++ply) {
    if (ply % 2 == 0) text += std::to_string(ply / 2 + 1) + ". ";
    text += std::string(knights[ply % 4]) + " ";
  }
  return text;
}

std::vector<int32_t> MatchList(CDatabase* db) {
  if (!db->matchList) return {};
  const auto* games = reinterpret_cast<const int32_t*>(*db->matchList);
  return std::vector<int32_t>(games, games + db->nMatches);
}

// The listing of every game in file order, the same whatever MatchingGame
// makes of a missing list.
void ListAllGames(CDatabase* db) {
  __ForgetHandle(&db->matchList);
  db->nMatches = db->gameIndex->nGames;
  db->matchList = NewHandle(Size(db->nMatches * sizeof(int32_t)));
  for (int32_t n = 0; n < db->nMatches; ++n) reinterpret_cast<int32_t*>(*db->matchList)[n] = n;
}

class Duplicates : public TextDatabaseTest {
 protected:
  FakeWindow window;
  std::vector<CDatabase*> opened;

  void TearDown() override {
    for (CDatabase* db : opened) db->Close(false);
    TextDatabaseTest::TearDown();
  }
  CDatabase* Make(const char* name, const std::vector<Game>& games) {
    WriteFileBytes(dir.Path(name), PgnText(games));
    CDatabase* db = Open('.PGN', name);
    EXPECT_EQ(db->gameIndex->nGames, int32_t(games.size())) << name;
    opened.push_back(db);
    return db;
  }
  CDatabase* WithWindow(CDatabase* db) {
    gDatabaseHooks.makeWindow = [this](CDatabase*) { return &window; };
    db->MakeWindow();
    return db;
  }
  // Selections of single games that the list asked of the window.
  std::vector<std::string> Selected() const {
    std::vector<std::string> ranges;
    for (const std::string& call : window.log)
      if (call.starts_with("range ")) ranges.push_back(call.substr(6));
    return ranges;
  }
};

GameInfo Header(const char* white, int16_t year, int16_t plies, int16_t result) {
  GameInfo h{};
  std::strcpy(h.white, white);
  std::strcpy(h.black, "Carlsen,Magnus");
  std::strcpy(h.event, "Open");
  h.round = 1;
  h.year = year;
  h.resultPly = plies;
  h.result = result;
  h.eco = 20;
  h.hash76 = 0x1234;
  return h;
}

TEST_F(Duplicates, HeadersCompareOnTheChosenFields) {
  struct Case {
    const char* what;
    int32_t options;
    void (*change)(GameInfo& a, GameInfo& b);
    bool same;
  };
  const Case cases[] = {
      {"identical, no options", 0, [](GameInfo&, GameInfo&) {}, true},
      {"signature 0", 0, [](GameInfo& a, GameInfo& b) { a.hash76 = b.hash76 = 0; }, false},
      {"other names, no options", 0, [](GameInfo&, GameInfo& b) { std::strcpy(b.white, "Kramnik,V"); }, true},
      {"other hash, 0x01", 0x01, [](GameInfo&, GameInfo& b) { b.hash76 = 99; }, false},
      {"other ECO, 0x01", 0x01, [](GameInfo&, GameInfo& b) { b.eco = 21; }, false},
      {"other white, 0x02", 0x02, [](GameInfo&, GameInfo& b) { std::strcpy(b.white, "Kramnik,V"); }, false},
      {"initials, 0x02", 0x02, [](GameInfo& a, GameInfo&) { std::strcpy(a.white, "Anand,V"); }, true},
      {"other black, 0x02", 0x02, [](GameInfo&, GameInfo& b) { std::strcpy(b.black, "Topalov,V"); }, false},
      {"other event, 0x04", 0x04, [](GameInfo&, GameInfo& b) { std::strcpy(b.event, "Open B"); }, false},
      {"other round, 0x08", 0x08, [](GameInfo&, GameInfo& b) { b.round = 2; }, false},
      {"1999/2000 other plies, 0x10", 0x10, [](GameInfo&, GameInfo& b) { b.year = 1999, b.resultPly = 41; }, false},
      {"1999/2000 same plies, 0x10", 0x10, [](GameInfo&, GameInfo& b) { b.year = 1999; }, true},
      {"1998/2000, 0x10", 0x10, [](GameInfo&, GameInfo& b) { b.year = 1998; }, false},
      {"other plies, 0x20", 0x20, [](GameInfo&, GameInfo& b) { b.resultPly = 41; }, false},
      {"other result, 0x40", 0x40, [](GameInfo&, GameInfo& b) { b.result = 2; }, false},
      {"short draw: names", 0, [](GameInfo& a, GameInfo& b) {
         a.result = b.result = 3, a.resultPly = b.resultPly = 20;
         std::strcpy(b.white, "Kramnik,V");
       }, false},
      {"short draw: year, 0x02", 0x02, [](GameInfo& a, GameInfo& b) {
         a.result = b.result = 3, a.resultPly = b.resultPly = 20;
         b.year = 1998;
       }, false},
      {"short draw: plies", 0x02, [](GameInfo& a, GameInfo& b) { a.result = b.result = 3, b.resultPly = 20; }, false},
      {"short draw: result", 0x02, [](GameInfo& a, GameInfo&) { a.result = 3, a.resultPly = 20; }, false},
      {"short draw, same fields", 0x02, [](GameInfo& a, GameInfo& b) {
         a.result = b.result = 3, a.resultPly = b.resultPly = 20;
       }, true},
      {"draw of 31 plies is not short", 0, [](GameInfo& a, GameInfo& b) {
         a.result = b.result = 3, a.resultPly = b.resultPly = 31;
         std::strcpy(b.white, "Kramnik,V");
       }, true},
      {"two plies is short", 0, [](GameInfo& a, GameInfo& b) {
         a.resultPly = b.resultPly = 2;
         std::strcpy(b.white, "Kramnik,V");
       }, false},
  };
  CDatabase* db = Make("games.pgn", {Game{kRuyLopez}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    gDatabasePrefs.duplicateOptions = c.options;
    GameInfo a = Header("Anand,Viswanathan", 2000, 40, 1), b = Header("Anand,Viswanathan", 2000, 40, 1);
    c.change(a, b);
    EXPECT_EQ(bool(db->IsSameGame(a, b)), c.same);
  }
}

TEST_F(Duplicates, ListShowsEachGroupWithItsCopiesSelected) {
  const Game ruy{kRuyLopez}, gambit{kQueensGambit};
  CDatabase* db = WithWindow(Make("games.pgn", GamesAt(10, {{3, ruy}, {8, ruy}, {1, gambit}, {5, gambit}, {9, gambit}})));
  ListAllGames(db);
  db->ShowDuplicates();
  EXPECT_TRUE(db->dupMode);
  EXPECT_EQ(MatchList(db), (std::vector<int32_t>{1, 5, 9, 3, 8}));
  EXPECT_EQ(db->dupCount, 3);
  EXPECT_EQ(Selected(), (std::vector<std::string>{"5-5", "9-9", "8-8"}));
  window.log.clear();
  db->ShowDuplicates();
  EXPECT_FALSE(db->dupMode);
  EXPECT_EQ(window.log, std::vector<std::string>{"list"});
}

TEST_F(Duplicates, ListLeavesOutWhatIsNoCopy) {
  const Game ruy{kRuyLopez};
  Game noMoves{""};
  Game otherWhite{kSicilian, "Kramnik, V"};
  const Game truncated{KnightDance(78)}, whole{KnightDance(80)};
  struct Case {
    const char* what;
    int32_t options;
    std::vector<std::pair<int, Game>> games;
    bool deleteGame2;
    std::vector<int32_t> listed;
  };
  const Case cases[] = {
      {"a transposition", 0, {{0, ruy}, {2, Game{kRuyTransposed}}}, false, {}},
      {"an annotated copy", 0, {{0, ruy}, {2, Game{kRuyAnnotated}}}, false, {0, 2}},
      {"games without moves", 0, {{0, noMoves}, {2, noMoves}}, false, {}},
      {"a deleted copy", 0, {{0, ruy}, {2, ruy}}, true, {}},
      {"another player, 0x02", 0x02, {{0, Game{kSicilian}}, {2, otherWhite}}, false, {}},
      {"another player, no options", 0, {{0, Game{kSicilian}}, {2, otherWhite}}, false, {0, 2}},
      {"a truncated copy", 0, {{0, whole}, {2, truncated}}, false, {0, 2}},
      {"a truncated copy, 0x20", 0x20, {{0, whole}, {2, truncated}}, false, {}},
  };
  int file = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    gDatabasePrefs.duplicateOptions = c.options;
    CDatabase* db = Make(("games" + std::to_string(++file) + ".pgn").c_str(), GamesAt(4, c.games));
    if (c.deleteGame2) db->gameIndex->DeleteGame(2);
    ListAllGames(db);
    db->ShowDuplicates();
    EXPECT_EQ(MatchList(db), c.listed);
    EXPECT_EQ(db->dupCount, int32_t(c.listed.size() / 2));
  }
}

TEST_F(Duplicates, SignatureTableFindsGamesInOrder) {
  const Game ruy{kRuyLopez};
  CDatabase* db = Make("games.pgn", GamesAt(6, {{1, ruy}, {4, ruy}, {5, Game{kRuyTransposed}}}));
  CGameIndex* x = db->gameIndex;
  const uint32_t hash = x->GetSigHash(1);
  ASSERT_NE(hash, 0u);
  EXPECT_EQ(x->GetGameBySigHash(hash, 0), 1);
  EXPECT_EQ(x->GetGameBySigHash(hash, 1), 4);
  EXPECT_EQ(x->GetGameBySigHash(hash, 2), 5);  // a transposition: the same hash
  EXPECT_EQ(x->GetGameBySigHash(hash, 3), -1);
  EXPECT_EQ(x->GetGameBySigHash(0, 0), -1);
}

// Adds every game of `source` to `target` as an import does; the number of
// games added and the alerts shown.
struct AddOutcome {
  int32_t added;
  int32_t skipped;
  std::vector<int32_t> alerts;  // message numbers
};

AddOutcome AddAll(CDatabase* source, CDatabase* target) {
  AddOutcome outcome{0, 0, {}};
  gDatabaseHooks.alert = [&outcome](int16_t, int32_t message, int32_t) { outcome.alerts.push_back(message); };
  target->gameIndex->BeginOperation(kOpAdd, 0);
  for (int32_t n = 0; n < source->gameIndex->nGames; ++n) outcome.added += target->AddGame(source, n);
  outcome.skipped = target->gameIndex->dupSkipped;
  target->gameIndex->EndOperation(kOpAdd, outcome.added);
  gDatabaseHooks.alert = nullptr;
  return outcome;
}

TEST_F(Duplicates, AddingSkipsGamesTheDatabaseHolds) {
  const Game ruy{kRuyLopez}, noMoves{""};
  struct Case {
    const char* what;
    int32_t options;
    bool deleteHeld;
    int32_t added;
    std::vector<int32_t> alerts;
  };
  // The source holds the Ruy Lopez, its transposition, a game without
  // moves and the English; the target the Ruy Lopez and the game without
  // moves.
  const Case cases[] = {
      {"no test", 0, false, 4, {}},
      {"tested", kCheckAdded, false, 3, {}},
      {"tested and reported", kCheckAdded | kReportSkipped, false, 3, {40003}},
      {"the held copy deleted", kCheckAdded, true, 4, {}},
  };
  int file = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    gDatabasePrefs.duplicateOptions = c.options;
    ++file;
    CDatabase* source = Make(("source" + std::to_string(file) + ".pgn").c_str(),
                             {ruy, Game{kRuyTransposed}, noMoves, Game{kEnglish}});
    CDatabase* target = Make(("target" + std::to_string(file) + ".pgn").c_str(), {ruy, noMoves});
    if (c.deleteHeld) target->gameIndex->DeleteGame(0);
    const AddOutcome outcome = AddAll(source, target);
    EXPECT_EQ(outcome.added, c.added);
    EXPECT_EQ(outcome.skipped, 4 - c.added);
    EXPECT_EQ(target->gameIndex->nGames, 2 + c.added);
    EXPECT_EQ(outcome.alerts, c.alerts);
  }
}

TEST_F(Duplicates, SaveAsOverItselfKeepsEveryGame) {
  const Game ruy{kRuyLopez};
  AppResources resources;  // the temporary name of the copy
  gDatabasePrefs.duplicateOptions = kCheckAdded;
  CDatabase* db = Make("games.pgn", {ruy, ruy, Game{kEnglish}});
  FSSpec spec = db->dbSpec;
  ASSERT_TRUE(db->DoSaveAs(&spec));
  EXPECT_EQ(db->gameIndex->nGames, 3);
}

TEST_F(Duplicates, PassOverAllDatabasesListsGamesFoundElsewhere) {
  const Game ruy{kRuyLopez}, english{kEnglish}, gambit{kQueensGambit};
  CDatabase* db = WithWindow(Make("mine.pgn", GamesAt(6, {{1, ruy}, {3, english}, {4, gambit}})));
  Make("first.pgn", GamesAt(3, {{2, ruy}}, 6));
  Make("second.pgn", {Game{kEnglish, "Kramnik, V"}, Game{kRuyTransposed}});
  Make("other.pgn", {gambit});
  gDatabaseSaveHooks.openDatabase = [this](const FSSpec& spec, bool* wasOpen) -> CDatabase* {
    *wasOpen = true;
    for (CDatabase* open : opened)
      if (open->dbSpec.parID == spec.parID && std::memcmp(open->dbSpec.name, spec.name, spec.name[0] + 1u) == 0)
        return open;
    return nullptr;
  };
  auto row = [this](const char* name, OSType type, int16_t flags) {
    DBInfo info{};
    info.spec = dir.Spec(name);
    info.type = type;
    info.flags = flags;
    return info;
  };
  struct Case {
    const char* what;
    int16_t selected;  // flag of the rows of this database, first and second
    int32_t options;
    std::vector<int32_t> listed;
  };
  // The English of the second database has other players.
  const Case cases[] = {
      {"nothing selected: every database", 0, 0, {1, 3, 4}},
      {"three selected", 0x20, 0, {1, 3}},
      {"players compared, 0x02", 0, 0x02, {1, 4}},
      {"players compared, three selected", 0x20, 0x02, {1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    gDatabasePrefs.duplicateOptions = c.options;
    gDatabaseHooks.databaseListRows = [&] {
      return std::vector<DBInfo>{row("folder", 'FOLD', 0), row("mine.pgn", '.PGN', int16_t(0x40 | c.selected)),
                                 row("first.pgn", '.PGN', int16_t(0x40 | c.selected)),
                                 row("second.pgn", '.PGN', int16_t(0x40 | c.selected)),
                                 row("other.pgn", '.PGN', 0x40), row("missing.pgn", '.PGN', 0x40)};
    };
    ListAllGames(db);
    window.log.clear();
    db->ShowDuplicatesAll();
    EXPECT_TRUE(db->dupMode);
    EXPECT_TRUE(db->dupAllDatabases);
    EXPECT_EQ(MatchList(db), c.listed);
    EXPECT_EQ(db->dupCount, int32_t(c.listed.size()));
    EXPECT_EQ(Selected(), std::vector<std::string>{"0-5"});
    db->ShowDuplicatesAll();
    EXPECT_FALSE(db->dupMode);
  }
  gDatabaseSaveHooks = DatabaseSaveHooks{};
}

// Many games of few openings: each opening's games share the signature (the
// same position at ply 76, reached by a knight dance) and differ after it,
// but for copies, truncated copies (their first 90 plies), copies under
// other players, a transposition and a deleted copy. Every game's
// candidates are the games of its signature whose lines are alike with its
// own, and the duplicates list is the one a comparison of every pair with
// every later game makes.
TEST_F(Duplicates, ManyGamesOfFewOpeningsAreGroupedAsByComparingEveryPair) {
  const char* const openings[] = {"1. e4 e5 ", "1. d4 d5 ", "1. c4 c5 "};
  // Ply 3 on: a dance of 76 plies, then 28 plies whose knight squares
  // spell out the tail's number.
  auto line = [&](int opening, int tail, int plies = 106) {
    const char* const out[2][2] = {{"Nh3", "Nf3"}, {"Nh6", "Nf6"}};
    const char* const home[2] = {"Ng1", "Ng8"};
    const char* const dance[4] = {"Nf3", "Nf6", "Ng1", "Ng8"};
    std::string text = openings[opening];
    for (int ply = 2; ply < plies; ++ply) {
      const int d = ply - 2, side = ply % 2;
      if (side == 0) text += std::to_string(ply / 2 + 1) + ". ";
      const char* move = d < 76 ? dance[d % 4] : d % 4 < 2 ? out[side][(tail >> ((d - 76) / 2 + side)) & 1] : home[side];
      text += std::string(move) + " ";
    }
    return text;
  };
  std::vector<Game> games;
  for (int tail = 0; tail < 40; ++tail)
    for (int opening = 0; opening < 3; ++opening) games.push_back(Game{line(opening, tail)});
  games.push_back(Game{line(0, 5)});                      // 120: a copy of 15
  games.push_back(Game{line(1, 7, 90)});                  // 121: a truncated copy of 22
  games.push_back(Game{line(2, 9), "Kramnik, V"});        // 122: 29 under another White
  games.push_back(Game{line(0, 5)});                      // 123: deleted below
  games.push_back(Game{line(0, 30, 90)});                 // 124: begins 90, and 125
  games.push_back(Game{line(0, 30)});                     // 125
  games.push_back(Game{"1. e4 e5 2. Nf3 Nc6"});           // 126, 127: one position, other moves
  games.push_back(Game{"1. Nf3 Nc6 2. e4 e5"});
  const Game filler = Filler(0);
  for (int n = 0; n < 3; ++n) games.push_back(filler);    // 128-130: copies without the dance
  for (const int32_t options : {0, 0x02, 0x20}) {
    SCOPED_TRACE(options);
    gDatabasePrefs.duplicateOptions = options;
    CDatabase* db = Make(("many" + std::to_string(options) + ".pgn").c_str(), games);
    CGameIndex* x = db->gameIndex;
    x->DeleteGame(123);
    MoveComparer lines;
    DuplicateCandidates candidates(db, lines);
    for (int32_t g = 0; g < x->nGames; ++g) {
      const uint32_t hash = x->GetSigHash(g);
      std::vector<int32_t> alike;
      for (int32_t k = 0, h; (h = x->GetGameBySigHash(hash, k)) >= 0; ++k)
        if (!x->IsDeleted(h) && lines.LineOf(db, h).AlikeWith(lines.LineOf(db, g))) alike.push_back(h);
      EXPECT_EQ(candidates.Alike(hash, lines.LineOf(db, g)), alike) << "game " << g;
    }
    // Every game against every later game of its signature.
    std::vector<int32_t> expected;
    std::vector<bool> listed(size_t(x->nGames));
    for (int32_t g = 0; g < x->nGames; ++g) {
      if (listed[size_t(g)] || x->IsDeleted(g)) continue;
      bool matched = false;
      GameInfo first, other;
      x->GetIndexInfo(g, first, false);
      for (int32_t k = 0, h; (h = x->GetGameBySigHash(x->GetSigHash(g), k)) >= 0; ++k) {
        if (h <= g || listed[size_t(h)] || x->IsDeleted(h)) continue;
        x->GetIndexInfo(h, other, false);
        if (!db->IsSameGame(first, other) || !lines.LineOf(db, g).AlikeWith(lines.LineOf(db, h))) continue;
        if (!matched) expected.push_back(g);
        matched = listed[size_t(g)] = true;
        expected.push_back(h);
        listed[size_t(h)] = true;
      }
    }
    ListAllGames(db);
    db->ShowDuplicates();
    EXPECT_EQ(MatchList(db), expected);
    EXPECT_GE(expected.size(), 7u);
  }
}


// The value of a tag of a game's text changed.
std::string WithTag(const std::string& text, const std::string& tag, const std::string& value) {
  const size_t at = text.find("[" + tag + " \"") + tag.size() + 3;
  return text.substr(0, at) + value + text.substr(text.find('"', at));
}

// The game's text cut before `moveNumber` ("60. "), a result added.
std::string CutBefore(const std::string& text, const char* moveNumber, const char* result) {
  return text.substr(0, text.find(moveNumber)) + result + "\n\n";
}

// Real games with copies planted among them: exact ones, copies under
// other tags, a truncated copy, a copy earlier than its original, short
// draws, and a deleted copy. The lists under each option the duplicates
// settings offer are the ones found when they were first recorded, read on
// one thread or several.
TEST_F(Duplicates, RealGamesWithPlantedCopiesListAsRecorded) {
  const std::string file = ReadFileBytes(FixturePath("engine-games.pgn"));
  std::vector<std::string> real;
  for (std::string_view text : SplitPgnGames(file)) {
    if (real.size() == 24) break;
    real.emplace_back(text);
  }
  const std::string draw = PgnText({Game{"1. e4 e5 2. Nf3 Nc6 3. Bb5 Nf6", "Anand, V", "Carlsen, M", "1/2-1/2"}});
  // 0-23 real games, then copies of them; 37 is deleted below.
  std::vector<std::string> games = real;
  games[2] = real[19];  // a copy before its original
  games.push_back(real[3]);                                       // 24
  games.push_back(WithTag(real[5], "Site", "Elsewhere"));         // 25: another event
  games.push_back(WithTag(real[7], "Round", "9"));                // 26
  games.push_back(WithTag(real[9], "Date", "2023.05.24"));        // 27: a year on
  games.push_back(WithTag(real[11], "Date", "2025.05.24"));       // 28: three years on
  games.push_back(WithTag(real[13], "White", "Another Engine"));  // 29
  games.push_back(CutBefore(real[15], "40. ", "*"));              // 30: truncated
  games.push_back(real[17]);                                      // 31, 32: three of one game
  games.push_back(real[17]);
  games.push_back(WithTag(real[21], "Result", "0-1"));            // 33: another result
  games.push_back(draw);                                          // 34-36: short draws
  games.push_back(WithTag(draw, "White", "Kramnik, V"));
  games.push_back(draw);
  games.push_back(real[23]);                                      // 37
  std::string text;
  for (const std::string& g : games) text += g;
  WriteFileBytes(dir.Path("real.pgn"), text);
  CDatabase* db = WithWindow(Open('.PGN', "real.pgn"));
  opened.push_back(db);
  ASSERT_EQ(db->gameIndex->nGames, 38);
  db->gameIndex->DeleteGame(37);
  // Every group with no option; each option leaves out the copy planted
  // for it with its original.
  const std::vector<int32_t> groups = {2,  19, 3,  24, 5,  25, 7,  26, 9,  27, 11, 28,
                                       13, 29, 15, 30, 17, 31, 32, 21, 33, 34, 36};
  const std::vector<int32_t> copies = {19, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 36};
  struct Case {
    int32_t options;
    std::vector<int32_t> leftOut;
  };
  const Case cases[] = {
      {0x00, {}},       {0x01, {}},       {0x02, {13, 29}}, {0x04, {5, 25}}, {0x08, {7, 26}},
      {0x10, {11, 28}}, {0x20, {15, 30}}, {0x40, {21, 33}},
      {0x7F, {5, 25, 7, 26, 11, 28, 13, 29, 15, 30, 21, 33}},
  };
  auto without = [](std::vector<int32_t> games, const std::vector<int32_t>& leftOut) {
    std::erase_if(games, [&](int32_t g) { return std::find(leftOut.begin(), leftOut.end(), g) != leftOut.end(); });
    return games;
  };
  for (const int16_t threads : {1, 4}) {
    db->gameIndex->searchThreads = threads;
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "options " << c.options << ", threads " << threads);
      gDatabasePrefs.duplicateOptions = c.options;
      ListAllGames(db);
      window.log.clear();
      db->ShowDuplicates();
      EXPECT_EQ(MatchList(db), without(groups, c.leftOut));
      std::vector<std::string> selected;
      for (const int32_t g : without(copies, c.leftOut))
        selected.push_back(std::to_string(g) + "-" + std::to_string(g));
      EXPECT_EQ(Selected(), selected);
      EXPECT_EQ(db->dupCount, int32_t(selected.size()));
      db->ShowDuplicates();
    }
  }
}

}  // namespace
