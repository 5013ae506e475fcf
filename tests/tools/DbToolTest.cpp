/*
 * Runs the dbtool program as a child process on databases in scratch folders and compares its exit
 * status and printed text with known answers. Expected values come from hand-made games, from the
 * tags of a fixture's text, or from pgn-extract as a second opinion, and exported games are
 * compared as the game parser reads them. The tests hold dbtool to a rule for its status: 0 when
 * the command did its work, even with games passed over, 1 when it could not read or write what
 * was named, 2 when the command line is wrong.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>

#include "FileTestSupport.h"
#include "ParserTestSupport.h"
#include "TestSupport.h"
#include "UnstorableGames.h"
#include "database/CDatabase.h"
#include "database/formats/CChessBase.h"
#include "database/formats/CNicBase.h"
#include "framework/CDirectorOwner.h"
#include "toolbox/processes/Process.h"
#include "tools/pgn/PgnExtract.h"
#include "tools/pgn/PgnGames.h"

namespace {

// Runs dbtool with `args`; its exit status, its output in *output, with
// its standard error (the developer console's lines) when `withErrors`.
int RunDbTool(const std::vector<std::string>& args, const std::string& log, std::string* output,
              bool withErrors = false) {
  // Standard error is either merged into the log or dropped, so a test that compares the whole
  // output leaves withErrors false and sees standard output alone.
  int status = RunProgram(VYX_DBTOOL, args, {.outputPath = log, .errorsToOutput = withErrors, .errorsToNull = !withErrors});
  *output = ReadFileBytes(log);
  return status;
}

// The number of games pgn-extract reads in the file, -1 when it cannot run.
int PgnExtractGames(const std::string& path, const std::string& folder) {
  const std::string out = folder + "/extracted.pgn";
  // A failed run gives -1, which no count can equal, so a caller's comparison fails instead of
  // passing on an old or empty file.
  if (RunPgnExtract({"--quiet", "-o", out, path}, folder + "/extract.log") != 0) return -1;
  const std::string text = ReadFileBytes(out);
  int games = 0;
  // The first tag may stand at the very start of the text with no newline before it; later ones
  // must begin a line, so "[Event " inside a comment's line is not counted. The space after the
  // word keeps "[EventDate" out. Searching on from at + 1 moves past the tag just counted.
  for (size_t at = text.find("[Event "); at != std::string::npos; at = text.find("\n[Event ", at + 1)) ++games;
  return games;
}

// Each game of a PGN file as the game parser reads it: moves, variations,
// evaluations and comments on one line.
std::vector<std::string> ParsedGames(const std::string& path) {
  // The pieces SplitPgnGames returns are views, so the converted text needs a name of its own to
  // stay alive through the loop.
  const std::string text = PgnFileAsMacRoman(ReadFileBytes(path));
  std::vector<std::string> games;
  CChessObj* game = new CChessObj;
  for (std::string_view one : SplitPgnGames(text)) {
    // One game object serves the whole file, so it is reset before each parse; otherwise moves of
    // the game before could show in the next dump.
    game->Reset();
    game->letterSet = -1;
    ParseText(game, std::string(one));
    games.push_back(Dump(game));
  }
  game->Dispose();
  return games;
}

// The value of a tag of a game's text, empty when it has none.
std::string TagValue(std::string_view game, const std::string& tag) {
  const size_t at = game.find("[" + tag + " \"");
  if (at == std::string_view::npos) return "";
  // The 3 stands for the bracket, the space and the opening quote around the tag's name. In [White
  // "Zeta"] found at 0, start is 0 + 5 + 3 = 8, the closing quote is at 12, and the value is the 4
  // characters between.
  const size_t start = at + tag.size() + 3;
  return std::string(game.substr(start, game.find('"', start) - start));
}

// A PGN game with the given tags.
std::string TaggedGame(const char* white, const char* black, const char* event, const char* date, const char* result) {
  // The result goes into the tag and again at the end of the moves. The moves are the same in each
  // game made here, so two games differ by their tags alone, and the blank line at the end lets
  // games be joined by plain concatenation.
  return std::string("[Event \"") + event + "\"]\n[Date \"" + date + "\"]\n[White \"" + white + "\"]\n[Black \"" +
         black + "\"]\n[Result \"" + result + "\"]\n\n1. e4 e5 " + result + "\n\n";
}

TEST(DbTool, CountsAndExportsTheGamesOfAPgnFile) {
  if (PgnExtractPath().empty()) GTEST_SKIP() << "pgn-extract is not installed";
  TempFolder dir;
  const std::string db = dir.Path("games.pgn"), out = dir.Path("out.pgn"), log = dir.Path("dbtool.log");
  WriteFileBytes(db, ReadFileBytes(FixturePath("engine-games.pgn")));
  const int games = PgnExtractGames(db, dir.path);
  // The fixture's size is pinned through pgn-extract first, so that a changed fixture fails here
  // and not in the comparisons with dbtool's output below.
  ASSERT_EQ(games, 1023);
  std::string output;
  // The parse errors are the chess core's Chess960 castlings.
  const std::string info = "games 1023\ndeleted 0\nparse errors 45\n";
  ASSERT_EQ(RunDbTool({"info", db}, log, &output), 0) << output;
  EXPECT_EQ(output, info);
  ASSERT_EQ(RunDbTool({"info", db}, log, &output), 0) << output;  // from the saved index
  EXPECT_EQ(output, info);

  ASSERT_EQ(RunDbTool({"export", db, out}, log, &output), 0) << output;
  EXPECT_EQ(PgnExtractGames(out, dir.path), games);
  ASSERT_EQ(RunDbTool({"info", out}, log, &output), 0) << output;
  // Only the first two lines are compared: the number of parse errors in the exported file is left
  // open.
  EXPECT_TRUE(output.starts_with("games 1023\ndeleted 0\n")) << output;
}

TEST(DbTool, ConvertsAPgnFileIntoTheOwnFormat) {
  TempFolder dir;
  const std::string db = dir.Path("games.pgn"), own = dir.Path("games"), out = dir.Path("out.pgn"),
                    log = dir.Path("dbtool.log");
  WriteFileBytes(db, ReadFileBytes(FixturePath("engine-games.pgn")));
  std::string output;
  // A second conversion replaces the first one's database.
  for (int run = 0; run < 2; ++run) {
    // The second round finds the first round's database at the target path and must still succeed
    // with the same count, not add to it or refuse.
    ASSERT_EQ(RunDbTool({"convert", db, own}, log, &output), 0) << output;
    EXPECT_EQ(output, "games written 1023\n");
  }
  ASSERT_EQ(RunDbTool({"info", own}, log, &output), 0) << output;
  EXPECT_EQ(output, "games 1023\ndeleted 0\nparse errors 45\n");
  ASSERT_EQ(RunDbTool({"export", own, out}, log, &output), 0) << output;
  // pgn-extract is an extra check here, so without it the test goes on; the comparison below needs
  // only our own parser.
  if (!PgnExtractPath().empty()) {
    EXPECT_EQ(PgnExtractGames(out, dir.path), 1023);
  }
  const std::vector<std::string> games = ParsedGames(out);
  ASSERT_EQ(games.size(), 1023u);
  // The dumps are compared, not the bytes, because an export may lay out its text differently.
  // Equal dumps in equal order show that the moves, variations, evaluations and comments came
  // through both the conversion and the export.
  EXPECT_EQ(games, ParsedGames(FixturePath("engine-games.pgn")));
}

// A game the own format cannot hold is passed over, counted and named; the
// others are converted.
TEST(DbTool, ConversionPassesOverGamesTheFormatCannotHold) {
  TempFolder dir;
  const std::string db = dir.Path("long.pgn"), own = dir.Path("long"), log = dir.Path("dbtool.log");
  // The game that is too long stands between two good ones, so the test also shows that the
  // conversion goes on after it.
  WriteFileBytes(db, TaggedGame("A", "B", "E", "2001.01.01", "1-0") + GameTooLongForTheOwnFormat() + "\n" +
                         TaggedGame("C", "D", "E", "2001.01.02", "0-1"));
  std::string output;
  ASSERT_EQ(RunDbTool({"convert", db, own}, log, &output, true), 0) << output;
  // These messages count games from 0, so "Game 1" is the second game of the file. The numbers
  // that search, sort and dups print count from 1.
  EXPECT_NE(output.find("Game 1: record too long"), std::string::npos) << output;
  EXPECT_NE(output.find("Game 1: not copied\n"), std::string::npos) << output;
  // The same conversion again without standard error, so that the summary can be compared whole. A
  // skipped game does not change the exit status.
  ASSERT_EQ(RunDbTool({"convert", db, own}, log, &output), 0);
  EXPECT_EQ(output, "games written 2\ngames skipped 1\n");
  ASSERT_EQ(RunDbTool({"sort", own, "white"}, log, &output), 0);
  // The two games kept are numbered without a gap: C against D was third in the source and is game
  // 2 here.
  EXPECT_EQ(output, "1\n2\n");
}

// A conversion that fails leaves no database behind, and one onto its own
// source leaves the source as it was.
TEST(DbTool, AFailedConversionLeavesNoFiles) {
  TempFolder dir;
  const std::string db = dir.Path("games.pgn"), log = dir.Path("dbtool.log");
  const std::string source = ReadFileBytes(FixturePath("engine-games.pgn"));
  WriteFileBytes(db, source);
  std::string output;
  EXPECT_EQ(RunDbTool({"convert", db, db}, log, &output), 1) << output;
  EXPECT_EQ(ReadFileBytes(db), source);
  // The target's parent folder does not exist. The conversion must fail without creating it, which
  // is why the folder and not just the database is looked for.
  EXPECT_EQ(RunDbTool({"convert", db, dir.Path("missing/games")}, log, &output), 1) << output;
  EXPECT_FALSE(PathExists(dir.Path("missing")));
  EXPECT_EQ(RunDbTool({"convert", db}, log, &output), 2);
}

TEST(DbTool, SearchPrintsTheMatchingGameNumbers) {
  TempFolder dir;
  const std::string db = dir.Path("games.pgn"), log = dir.Path("dbtool.log");
  const std::string file = ReadFileBytes(FixturePath("engine-games.pgn"));
  WriteFileBytes(db, file);
  // Pairs the options given to dbtool with a predicate that picks the same games straight from the
  // tag text, so the expected numbers do not depend on dbtool's index or search.
  struct Case {
    std::vector<std::string> options;
    std::function<bool(std::string_view game)> wanted;
  };
  // A player's name is expected to match by its beginning: "Stockfish" also finds names with a
  // version after it.
  auto starts = [](std::string_view game, const char* tag, const char* prefix) {
    return TagValue(game, tag).starts_with(prefix);
  };
  const Case cases[] = {
      {{"--white", "Stockfish"}, [&](std::string_view g) { return starts(g, "White", "Stockfish"); }},
      {{"--black", "LCZero", "--result", "0-1"},
       [&](std::string_view g) { return starts(g, "Black", "LCZero") && TagValue(g, "Result") == "0-1"; }},
      {{"--white", "Houdini", "--black", "Komodo"},
       [&](std::string_view g) { return starts(g, "White", "Houdini") && starts(g, "Black", "Komodo"); }},
      {{"--years", "2020-21", "--result", "1-0"},
       [&](std::string_view g) {
         // The short second year takes its century from the first, so "2020-21" means 2020 and
         // 2021. The year is the first four characters of the Date tag.
         const std::string year = TagValue(g, "Date").substr(0, 4);
         return (year == "2020" || year == "2021") && TagValue(g, "Result") == "1-0";
       }},
  };
  const std::string text = PgnFileAsMacRoman(file);
  const std::vector<std::string_view> games = SplitPgnGames(text);
  ASSERT_EQ(games.size(), 1023u);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options[1]);
    std::string want;
    for (size_t n = 0; n < games.size(); ++n)
      if (c.wanted(games[n])) want += std::to_string(n + 1) + "\n";
    // Without this a case that matches no game would pass against a search that finds nothing.
    EXPECT_FALSE(want.empty());
    std::vector<std::string> args = {"search", db};
    args.insert(args.end(), c.options.begin(), c.options.end());
    std::string output;
    ASSERT_EQ(RunDbTool(args, log, &output), 0) << output;
    EXPECT_EQ(output, want);
  }
  std::string output;
  // An option without its value, an unknown option, and a position with three ranks instead of
  // eight are each refused as a wrong command line.
  EXPECT_EQ(RunDbTool({"search", db, "--white"}, log, &output), 2);
  EXPECT_EQ(RunDbTool({"search", db, "--colour", "white"}, log, &output), 2);
  EXPECT_EQ(RunDbTool({"search", db, "--fen", "8/8/8 w - -"}, log, &output), 2);
}

TEST(DbTool, SortsTheGamesAndThePlayers) {
  TempFolder dir;
  const std::string db = dir.Path("games.pgn"), log = dir.Path("dbtool.log");
  // The four games hold a tie for each order that needs one: games 2 and 4 share White, and games
  // 1 and 4 share a date but not an event. Game 2's date has unknown month and day, and game 4 has
  // no result.
  WriteFileBytes(db, TaggedGame("Zeta", "Alpha", "B", "2001.05.01", "1-0") +
                         TaggedGame("Alpha", "Beta", "A", "1999.??.??", "0-1") +
                         TaggedGame("Beta", "Zeta", "A", "2001.01.10", "1/2-1/2") +
                         TaggedGame("Alpha", "Zeta", "A", "2001.05.01", "*"));
  // A key may be a word or a number. "players" lists names alphabetically with their number of
  // games as either colour: Alpha plays in games 1, 2 and 4, hence 3. "10" lists the same players
  // by falling count, equal counts by name, so Zeta comes before Beta.
  const struct {
    const char* key;
    const char* printed;
  } cases[] = {
      {"white", "2\n4\n3\n1\n"},  // ties in file order
      {"11", "2\n4\n3\n1\n"},
      {"date", "2\n3\n4\n1\n"},  // equal dates by event
      {"2", "1\n3\n2\n4\n"},     // White wins, draws, Black wins, no result
      {"file", "1\n2\n3\n4\n"},
      {"players", "Alpha\t3\nBeta\t2\nZeta\t3\n"},
      {"10", "Alpha\t3\nZeta\t3\nBeta\t2\n"},
  };
  for (const auto& c : cases) {
    std::string output;
    EXPECT_EQ(RunDbTool({"sort", db, c.key}, log, &output), 0) << output;
    EXPECT_EQ(output, c.printed) << c.key;
  }
  std::string output;
  EXPECT_EQ(RunDbTool({"sort", db, "12"}, log, &output), 2);
  EXPECT_EQ(RunDbTool({"sort", db, "colour"}, log, &output), 2);
}

// The games that pass through a position, as pgn-extract's positional match
// finds them, and the moves played from it, counted by result.
TEST(DbTool, SearchFindsTheGamesOfAPosition) {
  if (PgnExtractPath().empty()) GTEST_SKIP() << "pgn-extract is not installed";
  TempFolder dir;
  const std::string db = dir.Path("games.pgn"), log = dir.Path("dbtool.log");
  const std::string file = ReadFileBytes(FixturePath("engine-games.pgn"));
  WriteFileBytes(db, file);
  WriteFileBytes(dir.Path("line.txt"), "1. d4 Nf6 2. c4 e6\n");
  const std::string extracted = dir.Path("extracted.pgn");
  ASSERT_EQ(RunPgnExtract({"--quiet", "-x", dir.Path("line.txt"), "-o", extracted, db}, dir.Path("extract.log")), 0);
  // The games pgn-extract keeps, by number in the file.
  auto identity = [](std::string_view game) {
    // The extracted file no longer says where a game stood in the source, so four tags together
    // serve as its identity. They must be unique among the matching games: two with the same tags
    // would be one entry in the set, and the total checked at the end would be too high.
    return TagValue(game, "Event") + "|" + TagValue(game, "Round") + "|" + TagValue(game, "White") + "|" +
           TagValue(game, "Black");
  };
  const std::vector<std::string_view> games = SplitPgnGames(file);
  std::set<std::string> kept;
  // Kept in a variable because the loop walks over views into it; a temporary string would be gone
  // before the loop's first pass.
  const std::string extractedText = ReadFileBytes(extracted);
  for (std::string_view game : SplitPgnGames(extractedText)) kept.insert(identity(game));
  std::string want;
  for (size_t n = 0; n < games.size(); ++n)
    if (kept.count(identity(games[n]))) want += std::to_string(n + 1) + "\n";
  ASSERT_GT(kept.size(), 10u);

  std::string output;
  // The position after 1. d4 Nf6 2. c4 e6, the line given to pgn-extract above, with White to
  // move.
  ASSERT_EQ(RunDbTool({"search", db, "--fen", "rnbqkb1r/pppp1ppp/4pn2/8/2PP4/8/PP2PPPP/RNBQKBNR w KQkq - 0 3"},
                      log, &output), 0);
  // An empty line parts the game numbers from the table of moves. In "3\n7\n\nNc3", blank is 3:
  // the first 4 characters are the numbers with their last newline, as in want, and the table
  // starts at 5.
  const size_t blank = output.find("\n\n");
  ASSERT_NE(blank, std::string::npos) << output;
  EXPECT_EQ(output.substr(0, blank + 1), want);
  // "move games whiteWins draws blackWins", a line a move.
  std::istringstream moves(output.substr(blank + 2));
  int total = 0, rows = 0;
  std::string move;
  for (int games, white, draws, black; moves >> move >> games >> white >> draws >> black; ++rows) {
    // Not an equality, because a game without a result counts among the games but in none of the
    // three columns.
    EXPECT_GE(games, white + draws + black) << move;
    total += games;
  }
  EXPECT_GT(rows, 2);
  EXPECT_EQ(total, int(kept.size()));  // every game goes on from the position
}

// Copies of games 5 and 10 appended to the 1023 games: the groups are
// listed in file order, each game once.
TEST(DbTool, ListsTheGroupsOfDuplicates) {
  TempFolder dir;
  const std::string db = dir.Path("games.pgn"), log = dir.Path("dbtool.log");
  const std::string source = ReadFileBytes(FixturePath("engine-games.pgn"));
  const std::vector<std::string_view> games = SplitPgnGames(source);
  ASSERT_EQ(games.size(), 1023u);
  // The text grows in a copy, since the views in games point into source and would dangle if
  // source itself were extended.
  std::string text = source;
  // The copies become games 1024, 1025 and 1026, so game 5 has two copies with one of game 10
  // between them.
  for (int n : {5, 10, 5}) {
    text += '\n';
    text += games[size_t(n - 1)];
    text += '\n';
  }
  WriteFileBytes(db, text);
  std::string output;
  ASSERT_EQ(RunDbTool({"dups", db}, log, &output), 0) << output;
  EXPECT_EQ(output, "5 1024 1026\n10 1025\n");
  // The shorter file replaces the longer one under the same name. The groups found before must not
  // linger, and the fixture itself must hold no duplicates.
  WriteFileBytes(db, source);
  ASSERT_EQ(RunDbTool({"dups", db}, log, &output), 0) << output;
  EXPECT_EQ(output, "");
  EXPECT_EQ(RunDbTool({"dups", db, db}, log, &output), 2);
}

// A database of the format for `type` at `path`, made of the PGN games.
void MakeDatabase(OSType type, const std::string& path, const std::string& pgn) {
  // Builds the database in the test's own process, not through dbtool. The function returns void
  // because the ASSERT macros need it; a failed one ends this function but not the test that
  // called it.
  auto* owner = new CDirectorOwner;
  owner->IDirectorOwner(nullptr);
  CDatabase* db = NewDatabaseObject(type, owner);
  ASSERT_NE(db, nullptr);
  FSSpec spec;
  // fnfErr is the wanted answer: the file does not exist yet, but the spec is filled in and
  // OpenFile can create the database from it.
  ASSERT_EQ(FSPathMakeFSSpec(path.c_str(), &spec), fnfErr);
  db->OpenFile(&spec);
  db->gameIndex->LoadIndex();
  CChessObj* game = new CChessObj;
  for (std::string_view text : SplitPgnGames(pgn)) {
    game->Reset();
    ParseText(game, std::string(text));
    // A negative return means the game was not stored. That would shift the numbers of the games
    // after it, which the callers compare.
    EXPECT_GE(db->PutGameObj(game, true), 0);
  }
  game->Dispose();
  // The database is closed before the owner it was created with is disposed of, and before dbtool
  // opens the same files.
  db->Close(false);
  owner->Dispose();
}

// Databases of the formats with an offsets file answer every command.
TEST(DbTool, ReadsTheFormatsWithOffsetsFiles) {
  // NewDatabaseObject in this process needs the formats registered; this does nothing for dbtool,
  // which runs as a program of its own.
  RegisterChessBase();
  RegisterNicBase();
  const struct {
    OSType type;
    const char* name;
  } formats[] = {{'.CBF', "games.cbf"}, {'.G30', "games.g30"}};
  // Game 5 repeats game 1 in full, which gives dups its one group, "1 5", and the sort by White a
  // tie between them.
  const std::string pgn = TaggedGame("Zeta", "Alpha", "B", "2001.05.01", "1-0") +
                          TaggedGame("Alpha", "Beta", "A", "1999.??.??", "0-1") +
                          TaggedGame("Beta", "Zeta", "A", "2001.01.10", "1/2-1/2") +
                          TaggedGame("Alpha", "Zeta", "A", "2001.05.01", "1-0") +
                          TaggedGame("Zeta", "Alpha", "B", "2001.05.01", "1-0");
  for (const auto& f : formats) {
    SCOPED_TRACE(f.name);
    TempFolder dir;
    const std::string db = dir.Path(f.name), log = dir.Path("dbtool.log");
    MakeDatabase(f.type, db, pgn);
    struct Case {
      std::vector<std::string> args;
      std::string printed;
    };
    // The order matters: the last case reads the database that the conversion before it writes,
    // and the exported file is parsed after the loop.
    const Case cases[] = {
        {{"info", db}, "games 5\ndeleted 0\nparse errors 0\n"},
        {{"search", db, "--white", "Alpha"}, "2\n4\n"},
        {{"search", db, "--result", "1-0"}, "1\n4\n5\n"},
        {{"sort", db, "white"}, "2\n4\n3\n1\n5\n"},
        {{"dups", db}, "1 5\n"},
        {{"export", db, dir.Path("out.pgn")}, ""},
        {{"convert", db, dir.Path("own")}, "games written 5\n"},
        {{"info", dir.Path("own")}, "games 5\ndeleted 0\nparse errors 0\n"},
    };
    for (const Case& c : cases) {
      std::string output;
      EXPECT_EQ(RunDbTool(c.args, log, &output), 0) << c.args[0] << output;
      EXPECT_EQ(output, c.printed) << c.args[0];
    }
    WriteFileBytes(dir.Path("source.pgn"), pgn);
    EXPECT_EQ(ParsedGames(dir.Path("out.pgn")), ParsedGames(dir.Path("source.pgn")));
  }
}

// Indexes saved by an earlier version with a run of zeros inside game 2's
// entry: the ChessBase one lost its offset and names (game 2 read as a copy
// of game 1), the PGN one everything after its offset (an empty game
// listed). Both are rebuilt, once.
TEST(DbTool, IndexDamagedWithinRangeIsRebuilt) {
  const struct {
    const char* data;
    std::vector<const char*> files;  // of tests/fixtures/index
  } cases[] = {
      {"zeroed-run.cbf", {"zeroed-run.cbf", "._zeroed-run.cbf", "zeroed-run.cbi"}},
      {"zeroed-run.pgn", {"zeroed-run.pgn", "._zeroed-run.pgn"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.data);
    TempFolder dir;
    for (const char* file : c.files) {
      // The companion files are copied under their own names beside the data, so that dbtool finds
      // the damaged index; with the data file alone it would build a fresh one and the test would
      // prove nothing.
      WriteFileBytes(dir.Path(file), ReadFileBytes(FixturePath((std::string("index/") + file).c_str())));
    }
    const std::string db = dir.Path(c.data), out = dir.Path("out.pgn"), log = dir.Path("dbtool.log");
    std::string output;
    // The first run meets the damaged index, the second whatever the first one left behind; both
    // must find game 2 and no other.
    for (int run = 0; run < 2; ++run) {
      ASSERT_EQ(RunDbTool({"search", db, "--white", "Stockfish"}, log, &output), 0) << output;
      EXPECT_EQ(output, "2\n");
    }
    ASSERT_EQ(RunDbTool({"export", db, out}, log, &output), 0) << output;
    const std::string text = PgnFileAsMacRoman(ReadFileBytes(out));
    const std::vector<std::string_view> games = SplitPgnGames(text);
    ASSERT_EQ(games.size(), 4u);
    // The names of game 2 are checked in the export too, as they are part of what the zeros wiped
    // out of the index.
    EXPECT_EQ(TagValue(games[1], "White"), "Stockfish dev16_2022051413");
    EXPECT_EQ(TagValue(games[1], "Black"), "Stoofvlees II b1");
  }
}

// A database in its package folder opens by the folder's name, and by the
// name its data file had before it moved in.
TEST(DbTool, APackageOpensByItsFolderOrItsDataFilesFormerName) {
  std::string games;
  for (const char* white : {"Anand", "Kramnik", "Topalov"}) games += TaggedGame(white, "Leko", "E", "2004.01.01", "1-0");
  // The second name matches nothing directly in the scratch folder: the file of that name lies
  // inside the package, and dbtool has to look there.
  for (const char* named : {"games.pgn.vdb", "games.pgn"}) {
    SCOPED_TRACE(named);
    TempFolder dir;
    std::filesystem::create_directory(dir.Path("games.pgn.vdb"));
    WriteFileBytes(dir.Path("games.pgn.vdb/games.pgn"), games);
    std::string output;
    ASSERT_EQ(RunDbTool({"info", dir.Path(named)}, dir.Path("dbtool.log"), &output), 0) << output;
    EXPECT_EQ(output, "games 3\ndeleted 0\nparse errors 0\n");
  }
}

// A damaged record of an old ChessBase database (its check byte does not
// hold) is passed over, counted and named; the other games go out.
TEST(DbTool, PassesOverADamagedRecord) {
  TempFolder dir;
  for (const char* name : {"damaged-record.cbf", "._damaged-record.cbf", "damaged-record.cbi"})
    WriteFileBytes(dir.Path(name), ReadFileBytes(FixturePath((std::string("cb/") + name).c_str())));
  const std::string db = dir.Path("damaged-record.cbf"), out = dir.Path("out.pgn"), log = dir.Path("dbtool.log");
  std::string output;
  // Run once with standard error to find the message that names the game, then again without it,
  // so that the summary can be compared whole.
  ASSERT_EQ(RunDbTool({"export", db, out}, log, &output, true), 0) << output;
  EXPECT_NE(output.find("Game 2: not exported\n"), std::string::npos) << output;
  ASSERT_EQ(RunDbTool({"export", db, out}, log, &output), 0);
  EXPECT_EQ(output, "games skipped 1\n");
  // The database holds five records, and one damaged record costs just that game, in the export
  // and in the conversion below.
  EXPECT_EQ(ParsedGames(out).size(), 4u);
  ASSERT_EQ(RunDbTool({"convert", db, dir.Path("own")}, log, &output), 0);
  EXPECT_EQ(output, "games written 4\ngames skipped 1\n");
}

TEST(DbTool, RefusesWhatItCannotRead) {
  TempFolder dir;
  const std::string log = dir.Path("dbtool.log");
  WriteFileBytes(dir.Path("notes.txt"), "no games\n");
  std::string output;
  EXPECT_EQ(RunDbTool({"info"}, log, &output), 2);
  // The file does not exist either, yet the status is 2 and not 1: an unknown command is refused
  // as such.
  EXPECT_EQ(RunDbTool({"count", dir.Path("games.pgn")}, log, &output), 2);
  EXPECT_EQ(RunDbTool({"info", dir.Path("missing.pgn")}, log, &output), 1);
  EXPECT_EQ(RunDbTool({"info", dir.Path("notes.txt")}, log, &output), 1);
  EXPECT_EQ(RunDbTool({"export", dir.Path("notes.txt"), dir.Path("out.pgn")}, log, &output), 1);
  // Opening a path that does not exist can create a database, as MakeDatabase relies on, so a mere
  // query must be seen not to leave a new file behind.
  EXPECT_FALSE(PathExists(dir.Path("missing.pgn")));
}

}  // namespace
