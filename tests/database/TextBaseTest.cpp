/*
 * Checks text and PGN databases end to end: fixture files or built texts go into a scratch folder,
 * a database opens over them and splits them into games, and the index and the parsed games are
 * compared with expected names, ply counts and moves. Index entries are read through gameIndex,
 * whole games through ReadGameObj, so the two readings can be checked apart. File names are
 * reused, so a database is closed before its file is written again. The index file outlives a
 * close, which the reopening test depends on.
 */
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <sstream>

#include "TextDatabaseSupport.h"
#include "chess/CChessObj.h"
#include "chess/GameDataReaders.h"
#include "chess/LineEndings.h"
#include "database/formats/CTextBase.h"
#include "foundation/MemoryUtils.h"
#include "tools/pgn/PgnExtract.h"

namespace {

using PGNBase = TextDatabaseTest;

struct GameExpectation {
  const char* white;  // Mac Roman, as parsed from the game's text
  int16_t plies;      // main line read without a parse error; -1: a parse error
};

struct FileCase {
  const char* fixture;
  int16_t lineEnding;
  std::vector<GameExpectation> games;
};

const GameExpectation kRevenge{"Revenge 20220508", 157};
const GameExpectation kStockfish{"Stockfish dev16_2022051413", 125};
const GameExpectation kKoivisto{"Koivisto 8.8", 68};

// The game's text parsed into a game object, as opening it does.
CChessObj* ReadGameObj(CDatabase* db, int32_t n) {
  // The object belongs to the caller, which has to Dispose it.
  auto* game = new CChessObj;
  db->GetGameObj(n, game);
  return game;
}

TEST_F(PGNBase, EveryGoodGameOfAFileIsListedAndRead) {
  // Names are expected in Mac Roman whatever the file's encoding: \x87 is á, \x8e é, \x91 ë and
  // \x92 í. The literal C\x8e is closed before cile because the c would otherwise be taken as one
  // more hex digit of the escape.
  const FileCase cases[] = {
      {"no-final-line-end.pgn", kLineEndsLF, {kRevenge, kStockfish, kKoivisto}},
      {"crlf.pgn", kLineEndsCRLF, {kRevenge, kStockfish, kKoivisto}},
      {"cr.pgn", kLineEndsCR, {kRevenge, kStockfish, kKoivisto}},
      {"utf8.pgn", kLineEndsLF, {{"Dvor\x87k, Anton\x92n", 157}, {"Garri Kasparov", 125}, kKoivisto}},
      {"cp1252.pgn", kLineEndsLF, {{"Simon, Zo\x91", 157}, {"Forn\x8e, C\x8e" "cile", 125}, kKoivisto}},
      {"broken-middle.pgn", kLineEndsLF, {kRevenge, {kStockfish.white, -1}, kKoivisto}},
      {"long-engine-comments.pgn", kLineEndsLF, {kStockfish, kRevenge, kKoivisto}},
      {"chess960.pgn", kLineEndsLF, {{"Ethereal 11.71", 84}, {"Houdini 6.03", 171}}},
      {"elo-above-4000.pgn", kLineEndsLF, {kRevenge, kStockfish}},
  };
  for (const FileCase& c : cases) {
    SCOPED_TRACE(c.fixture);
    CopyFixture(c.fixture, "games.pgn");
    CDatabase* db = Open('.PGN', "games.pgn");
    ASSERT_EQ(db->gameIndex->indexState, kIndexReady);
    EXPECT_EQ(db->gameIndex->lineEnding, c.lineEnding);
    ASSERT_EQ(db->gameIndex->nGames, int32_t(c.games.size()));
    for (int32_t n = 0; n < db->gameIndex->nGames; ++n) {
      const GameExpectation& want = c.games[size_t(n)];
      CChessObj* game = ReadGameObj(db, n);
      EXPECT_STREQ(game->info.white, want.white) << n;
      const bool broken = (game->info.flags & kInfoParseError) != 0;
      EXPECT_EQ(broken, want.plies < 0) << n;
      // Plies are counted from firstPly, so a game that starts at a later ply still compares by
      // its length. For a broken game the length is not compared.
      if (want.plies >= 0) {
        EXPECT_EQ(game->lineEnd - game->firstPly, want.plies) << n;
      }
      game->Dispose();
    }
    EXPECT_TRUE(db->Close(false));
  }
}

// The main line as coordinate moves ("e2e4 e7e5"), from the game's start.
std::string MainLine(CChessObj* game) {
  game->SetGameState(nullptr);
  std::string line;
  // GetVar(0) gives the main line's next move from the current position and 0 at its end, so
  // MakeMove has to advance the game each round or the first move would come back forever.
  for (Move m; (m = game->GetVar(0)) != 0; game->MakeMove(m)) {
    if (!line.empty()) line += ' ';
    line += MoveCoordinates(m);
  }
  return line;
}

// pgn-extract's main lines of the games of a file, games with errors kept
// ("" for a game without moves).
std::vector<std::string> PgnExtractMainLines(const std::string& path, const std::string& folder) {
  const std::string out = folder + "/lines.txt";
  // The width of 100000 keeps a game's moves on one output line, since the loop below takes a line
  // for a game. Comments, variations, NAGs, move numbers and results are left out so that only
  // coordinates remain. EXPECT is used because ASSERT needs a function returning void.
  EXPECT_EQ(RunPgnExtract({"-s", "--keepbroken", "-C", "-V", "-N", "--notags", "-Wuci", "-w", "100000",
                           "--nomovenumbers", "--noresults", "-o", out, path},
                          folder + "/extract.log"),
            0);
  std::vector<std::string> lines;
  std::istringstream in(ReadFileBytes(out));
  for (std::string line; std::getline(in, line);) {
    if (line.empty()) continue;
    std::transform(line.begin(), line.end(), line.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    while (!line.empty() && line.back() == ' ') line.pop_back();
    lines.push_back(line == "*" ? "" : line);
  }
  return lines;
}

// Studies whose tag sections begin with other tags than Event, and whose
// comments hold blank lines, players and years: every game with its moves,
// as an outside reader finds them.
TEST_F(PGNBase, SplitsStudiesAsAnOutsideReaderDoes) {
  if (PgnExtractPath().empty()) GTEST_SKIP() << "pgn-extract is not installed";
  CopyFixture("study-comments.pgn", "games.pgn");
  const std::vector<std::string> expected = PgnExtractMainLines(dir.Path("games.pgn"), dir.path);
  // The fixed 11 keeps the test from passing when both readers find nothing or agree on a wrong
  // split.
  ASSERT_EQ(expected.size(), 11u);
  CDatabase* db = Open('.PGN', "games.pgn");
  ASSERT_EQ(db->gameIndex->nGames, int32_t(expected.size()));
  for (int32_t n = 0; n < db->gameIndex->nGames; ++n) {
    CChessObj* game = ReadGameObj(db, n);
    EXPECT_EQ(MainLine(game), expected[size_t(n)]) << n;
    EXPECT_FALSE(game->info.flags & kInfoParseError) << n;
    game->Dispose();
  }
  EXPECT_TRUE(db->Close(false));
}

// A damaged game is listed, marked damaged and read up to its fault, and
// the games after it read as if it were not there: an illegal move (game
// 2), a comment never closed (game 3), and a last game cut short.
TEST_F(PGNBase, DamagedGamesAreReadUpToTheirFault) {
  const std::string file = ReadFileBytes(FixturePath("textdb/damaged.pgn"));
  // Both searches run from the end, so they find the last game's tags and its fourteenth move; the
  // cuts below are offsets from there.
  const size_t lastTags = file.rfind("[Event "), lastMove = file.rfind("14. ex");
  // The cuts leave the last game ending in "14", in "[Ev" (offset 3) or four characters into the
  // Event value (offset 12, past the eight of [Event and its quote). Thirteen full moves make 26
  // plies; where exf6 is whole, before the open comment, it is the 27th.
  const struct {
    const char* cut;
    std::string text;
    int16_t lastPlies;
  } cases[] = {
      {"in a move", file, 26},
      {"in a move number", file.substr(0, lastMove + 2), 26},
      {"in a comment", file.substr(0, lastMove) + "14. exf6 {Black resigns", 27},
      {"in its first tag", file.substr(0, lastTags + 3), 0},
      {"in a tag value", file.substr(0, lastTags + 12), 0},
  };
  // One flag for each of the five games. plies stops at four because the fifth game's length
  // depends on the cut and comes from lastPlies.
  const bool damaged[] = {false, true, true, false, true};
  const int16_t plies[] = {25, 18, 9, 27};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cut);
    std::remove(dir.Path("games.pgn").c_str());
    std::remove(dir.Path("._games.pgn").c_str());
    WriteFileBytes(dir.Path("games.pgn"), c.text);
    CDatabase* db = Open('.PGN', "games.pgn");
    ASSERT_EQ(db->gameIndex->nGames, 5);
    for (int32_t n = 0; n < 5; ++n) {
      GameInfo header;
      db->gameIndex->GetIndexInfo(n, header, false);
      // This flag comes from the index entry, not from the game parsed below, so damage has to be
      // recorded when the index is built.
      EXPECT_EQ((header.flags & kInfoParseError) != 0, damaged[n]) << n;
      CChessObj* game = ReadGameObj(db, n);
      EXPECT_EQ(game->lineEnd - game->firstPly, n < 4 ? plies[n] : c.lastPlies) << n;
      game->Dispose();
    }
    // Game 3 follows the comment never closed, so its White shows that the open brace did not
    // swallow its tags.
    CChessObj* after = ReadGameObj(db, 3);
    EXPECT_STREQ(after->info.white, "Stockfish1pct 20200112");
    after->Dispose();
    EXPECT_TRUE(db->Close(false));
  }
}

TEST_F(PGNBase, KeepsChess960AndHighRatings) {
  CopyFixture("chess960.pgn", "frc.pgn");
  CDatabase* db = Open('.PGN', "frc.pgn");
  GameInfo header;
  db->gameIndex->GetIndexInfo(1, header, false);
  EXPECT_TRUE(header.flags & kInfoChess960);
  EXPECT_EQ(header.resultPly, 171);
  EXPECT_TRUE(db->Close(false));

  CopyFixture("elo-above-4000.pgn", "elo.pgn");
  db = Open('.PGN', "elo.pgn");
  db->gameIndex->GetIndexInfo(0, header, false);
  EXPECT_EQ(header.whiteElo, 4120);
  EXPECT_EQ(header.blackElo, 4095);
  EXPECT_TRUE(db->Close(false));
}

TEST_F(PGNBase, ReopeningAnUnchangedFileDoesNotRebuild) {
  CopyFixture("crlf.pgn", "games.pgn");
  CDatabase* db = Open('.PGN', "games.pgn");
  EXPECT_EQ(Rebuilds(), 1);
  EXPECT_TRUE(db->Close(false));
  db = Open('.PGN', "games.pgn");
  // The count is cumulative, so staying at 1 means the second Open took the saved index; the game
  // count and line ends checked next then come from it.
  EXPECT_EQ(Rebuilds(), 1);
  EXPECT_EQ(db->gameIndex->nGames, 3);
  EXPECT_EQ(db->gameIndex->lineEnding, kLineEndsCRLF);
  CChessObj* game = ReadGameObj(db, 2);
  EXPECT_STREQ(game->info.white, kKoivisto.white);
  game->Dispose();
  EXPECT_TRUE(db->Close(false));
}

// Appending a game read from the file itself, with its White renamed.
int32_t AppendRenamed(CDatabase* db, int32_t from, const char* white) {
  CChessObj* game = ReadGameObj(db, from);
  // The name is copied without a length check, so white and its terminator must fit info.white.
  std::strcpy(game->info.white, white);
  // The kept tags are let go before the put, leaving info as the place the White tag comes from.
  __ForgetHandle(&game->keptTags);
  int32_t n = db->PutGameObj(game, true);
  game->Dispose();
  return n;
}

TEST_F(PGNBase, AppendsInTheFilesEncodingAndLineEnds) {
  struct Case {
    const char* fixture;
    const char* lineEnd;
    std::string uUmlaut;  // how the file spells ü
  };
  const Case cases[] = {{"crlf.pgn", "\r\n", "\xC3\xBC"},
                        {"cr.pgn", "\r", "\xC3\xBC"},
                        {"cp1252.pgn", "\n", "\xFC"},
                        {"utf8.pgn", "\n", "\xC3\xBC"},
                        {"no-final-line-end.pgn", "\n", "\xC3\xBC"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fixture);
    CopyFixture(c.fixture, "games.pgn");
    const std::string before = ReadFileBytes(dir.Path("games.pgn"));
    CDatabase* db = Open('.PGN', "games.pgn");
    // Game 2 is the Koivisto game of 68 plies, the last of three, so the appended copy gets number
    // 3. \x9f is ü in Mac Roman.
    EXPECT_EQ(AppendRenamed(db, 2, "M\x9f" "ller"), 3);
    EXPECT_EQ(db->gameIndex->nGames, 4);
    CChessObj* game = ReadGameObj(db, 3);
    EXPECT_STREQ(game->info.white, "M\x9f" "ller");
    EXPECT_EQ(game->lineEnd, 68);
    game->Dispose();
    EXPECT_TRUE(db->Close(false));

    const std::string after = ReadFileBytes(dir.Path("games.pgn"));
    // An append may not touch earlier bytes: the old file has to be a prefix of the new one, and
    // the remainder is what was added.
    ASSERT_TRUE(after.starts_with(before));
    const std::string added = after.substr(before.size());
    EXPECT_NE(added.find("[White \"M" + c.uUmlaut + "ller\"]" + c.lineEnd), std::string::npos);
    // An LF file must gain no CR. In a CRLF file an empty line reads \r\n\r\n, so two LFs in a row
    // would betray a bare one. The std::string makes this a comparison of text, not of pointers.
    EXPECT_EQ(added.find(c.lineEnd == std::string("\n") ? "\r" : "\n\n"), std::string::npos);

    // A rebuild finds the same four games.
    std::remove(dir.Path("games.pgn").c_str());
    WriteFileBytes(dir.Path("games.pgn"), after);
    db = Open('.PGN', "games.pgn");
    ASSERT_EQ(db->gameIndex->nGames, 4);
    for (int32_t n : {2, 3}) {
      game = ReadGameObj(db, n);
      EXPECT_EQ(game->lineEnd, 68) << n;
      EXPECT_FALSE(game->info.flags & kInfoParseError) << n;
      game->Dispose();
    }
    EXPECT_TRUE(db->Close(false));
  }
}

TEST_F(PGNBase, FailedAppendFailsAndCountsNothing) {
  CopyFixture("crlf.pgn", "games.pgn");
  const std::string before = ReadFileBytes(dir.Path("games.pgn"));
  CDatabase* db = Open('.PGN', "games.pgn");
  const int32_t dataSize = db->gameIndex->dataSize;
  CChessObj* game = ReadGameObj(db, 0);
  // Writes through a stream opened for reading fail.
  FILE* writable = db->dataStream;
  // The stream is swapped under the open database so that reading still works and writing fails.
  // The writable one is put back before Close, which then meets the stream the database opened.
  db->dataStream = std::fopen(dir.Path("games.pgn").c_str(), "rb");
  EXPECT_NE(CaughtCode([&] { db->PutGameObj(game, true); }), 0);
  std::fclose(db->dataStream);
  db->dataStream = writable;
  game->Dispose();
  // The failure must leave no trace: neither game count nor data size moves, and after Close the
  // file has its former bytes.
  EXPECT_EQ(db->gameIndex->nGames, 3);
  EXPECT_EQ(db->gameIndex->dataSize, dataSize);
  EXPECT_TRUE(db->Close(false));
  EXPECT_EQ(ReadFileBytes(dir.Path("games.pgn")), before);
}

int gTextParses = 0;

int16_t CountedParse(Handle text, CChessObj* game, int16_t mode) {
  ++gTextParses;
  return ParseTextGame(text, game, mode);
}

TEST_F(PGNBase, RebuildParsesEachGameOnce) {
  // The counter is installed and cleared before Open, because it is Open's index rebuild that
  // parses.
  gGameDataReaders.text = CountedParse;
  gTextParses = 0;
  CopyFixture("chess960.pgn", "games.pgn");  // no ECO tags
  WriteFileBytes(dir.Path("games.pgn"), ReadFileBytes(dir.Path("games.pgn")) + "\n[Event \"E\"]\n\n1. e4 *\n");
  CDatabase* db = Open('.PGN', "games.pgn");
  EXPECT_EQ(db->gameIndex->nGames, 3);
  // Three games, three parses: the ply counts and whatever else the index takes from the moves
  // come out of one pass.
  EXPECT_EQ(gTextParses, 3);
  GameInfo header;
  db->gameIndex->GetIndexInfo(2, header, false);
  EXPECT_EQ(header.resultPly, 1);  // read from the moves, without a PlyCount tag
  EXPECT_TRUE(db->Close(false));
}

TEST_F(PGNBase, ParallelRebuildGivesTheSameIndexBytes) {
  // Real games, broken and Chess960 ones among them, with and without the
  // position index that parsing collects.
  const std::string games = ReadFileBytes(FixturePath("engine-games.pgn")) +
                            ReadFileBytes(FixturePath("textdb/long-engine-comments.pgn"));
  for (bool posIndex : {false, true}) {
    SCOPED_TRACE(posIndex);
    gDatabasePrefs.buildPosIndex = posIndex;
    for (const char* name : {"one.pgn", "many.pgn", "._one.pgn", "._many.pgn"}) std::remove(dir.Path(name).c_str());
    WriteFileBytes(dir.Path("one.pgn"), games);
    WriteFileBytes(dir.Path("many.pgn"), games);
    CDatabase* one = Open('.PGN', "one.pgn", 1);
    CDatabase* many = Open('.PGN', "many.pgn", 4);
    ASSERT_EQ(one->gameIndex->nGames, 1026);
    ASSERT_EQ(many->gameIndex->nGames, 1026);
    EXPECT_EQ(many->gameIndex->hasPosIndex, posIndex);
    EXPECT_TRUE(one->Close(false));
    EXPECT_TRUE(many->Close(false));
    const std::string oneIndex = ReadFileBytes(dir.Path("._one.pgn"));
    // A floor on the size, 1026 × 40 = 41040 bytes, or 1026 × 104 = 106704 with positions, so that
    // two empty or cut indexes cannot pass as equal.
    EXPECT_GT(oneIndex.size(), 1026u * (posIndex ? 104 : 40));
    // Compared with == inside EXPECT_TRUE so that a failure does not print two whole binary files.
    EXPECT_TRUE(oneIndex == ReadFileBytes(dir.Path("._many.pgn")));
  }
}

using TextBase = TextDatabaseTest;

TEST_F(TextBase, SplitsWhereTheNextGameBegins) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::string> firstLines;  // of each game, up to its line end
  };
  const std::string moves = "1. e4 e5 2. Nf3 Nc6 *\n";
  // After "1. e4 ", the brace and the blanks, the tag begins at offset 6 + 1 + 1022 = 1029 of a
  // line of 1342 characters. It is still inside the comment and begins no game.
  const std::string longLine = "{" + std::string(1022, ' ') + "[Event \"x\"] " + std::string(300, 'c') + "}\n";
  // Under titles, the second run of moves has neither title nor tags and stays with the first
  // game, so three runs make two games.
  const Case cases[] = {
      {"site-first", "[Site \"A\"]\n[Event \"E\"]\n\n" + moves + "\n[Site \"B\"]\n[Event \"E\"]\n\n" + moves,
       {"[Site \"A\"]", "[Site \"B\"]"}},
      // A game's tags are one tag section, whichever comes first.
      {"two-events-at-start", "[Event \"A\"]\n[Event \"B\"]\n[Site \"S\"]\n\n" + moves, {"[Event \"A\"]"}},
      {"tags-before-event",
       "[Termination \"x\"]\n[Event \"A\"]\n\n" + moves + "\n[Termination \"y\"]\n[Event \"B\"]\n\n" + moves,
       {"[Termination \"x\"]", "[Termination \"y\"]"}},
      // Nothing inside a comment begins a game.
      {"title-in-comment",
       "[Event \"A\"]\n\n1. e4 { a study\n\nAmber - Birch, Springfield 1993 }\ne5 *\n\n[Event \"B\"]\n\n" + moves,
       {"[Event \"A\"]", "[Event \"B\"]"}},
      {"tag-in-comment", "[Event \"A\"]\n\n1. e4 { see\n[Event \"x\"]\n} e5 *\n[Event \"B\"]\n\n" + moves,
       {"[Event \"A\"]", "[Event \"B\"]"}},
      {"line-comment", "[Event \"A\"]\n\n1. e4 ; a brace { here\ne5 *\n[Event \"B\"]\n\n" + moves,
       {"[Event \"A\"]", "[Event \"B\"]"}},
      {"escaped-line", "[Event \"A\"]\n\n1. e4\n% a brace { here\ne5 *\n[Event \"B\"]\n\n" + moves,
       {"[Event \"A\"]", "[Event \"B\"]"}},
      // A comment that a damaged game leaves open ends at the next tags.
      {"comment-left-open", "[Event \"A\"]\n\n1. e4 { never closed e5\n\n[Event \"B\"]\n\n" + moves,
       {"[Event \"A\"]", "[Event \"B\"]"}},
      // Tags behind a game's result on its line begin the next game there.
      {"tags-behind-a-result", "[Event \"A\"]\n\n1. e4 e5 1-0[Event \"B\"]\n[Site \"S\"]\n\n" + moves,
       {"[Event \"A\"]", "[Event \"B\"]"}},
      {"cut-in-a-tag", "[Event \"A\"]\n\n" + moves + "\n[Ev", {"[Event \"A\"]", "[Ev"}},
      {"titles", "Amber - Birch, Springfield 1993\n" + moves + "\n" + moves + "\nCole - Dunn, Shelbyville 1994\n" + moves,
       {"Amber - Birch, Springfield 1993", "Cole - Dunn, Shelbyville 1994"}},
      {"game-labels", "Game: 1\n" + moves + "Game: 2\n" + moves, {"Game: 1", "Game: 2"}},
      {"leading-blanks", "\n\n[Event \"A\"]\n\n" + moves + "\n[Event \"B\"]\n\n" + moves, {"", "[Event \"B\"]"}},
      {"long-line", "[Event \"A\"]\n\n1. e4 " + longLine + "e5 *\n\n[Event \"B\"]\n\n" + moves,
       {"[Event \"A\"]", "[Event \"B\"]"}},
      {"no-final-line-end", "[Event \"A\"]\n\n" + moves + "\n[Event \"B\"]\n\n1. d4 d5 *", {"[Event \"A\"]", "[Event \"B\"]"}},
      // Games without Event and Site tags: a tag pair after a game's moves.
      {"no-event-tags", "[White \"A\"]\n[Result \"*\"]\n\n" + moves + "\n[White \"B\"]\n\n" + moves + "\n[Black \"C\"]\n\n" + moves,
       {"[White \"A\"]", "[White \"B\"]", "[Black \"C\"]"}},
      {"comment-line-is-no-tag", "[White \"A\"]\n\n1. e4 {\n\n[%clk 0:01:00] x} e5 *\n\n[White \"B\"]\n\n" + moves,
       {"[White \"A\"]", "[White \"B\"]"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFileBytes(dir.Path("games.db"), c.text);
    CDatabase* db = Open(' .DB', "games.db");
    ASSERT_EQ(db->gameIndex->nGames, int32_t(c.firstLines.size()));
    int32_t total = 0;
    for (int32_t n = 0; n < db->gameIndex->nGames; ++n) {
      Handle text = db->ReadGame(n);
      ASSERT_NE(text, nullptr);
      std::string game(*text, size_t(GetHandleSize(text)));
      // lastLength belongs to the ReadGame just made, so it is added before another read. The sum
      // is checked against the file size: games must cover the file without gap or overlap,
      // leading blank lines included.
      total += db->gameIndex->lastLength;
      DisposeHandle(text);
      if (!c.firstLines[size_t(n)].empty()) {
        const std::string& first = c.firstLines[size_t(n)];
        // The first line must end there, by the end of the game or by a CR: games are handed out
        // with CR line ends although the files have LF.
        EXPECT_TRUE(game.starts_with(first) && (game.size() == first.size() || game[first.size()] == '\r')) << game;
      }
      EXPECT_EQ(game.find('\n'), std::string::npos);
      CChessObj* parsed = ReadGameObj(db, n);
      // Moves must be found exactly where the text has "1. ". The piece "[Ev" is listed as a game,
      // but without moves.
      EXPECT_EQ(parsed->lineEnd > 0, game.find("1. ") != std::string::npos) << n;
      parsed->Dispose();
    }
    EXPECT_EQ(total, int32_t(c.text.size()));
    EXPECT_TRUE(db->Close(false));
    std::remove(dir.Path("games.db").c_str());
    std::remove(dir.Path("games.db.idd").c_str());
  }
}

// The moves of a game and its variations, as coordinates.
std::string Moves(CChessObj* game) {
  return Dump(game, [](CChessObj*, Move m) { return MoveCoordinates(m); }, false);
}

// Every game of the PGN fixtures written by our own writers into a text
// and a PGN database, whose file is then split afresh: the same games with
// the same moves.
TEST_F(TextBase, EveryWrittenGameReadsBackAfterARebuild) {
  std::vector<std::string> files = {"engine-games.pgn", "engine-games-commented.pgn", "puzzles.pgn"};
  for (const char* folder : {"pgn", "textdb"})
    for (const auto& entry : std::filesystem::directory_iterator(FixturePath(folder)))
      files.push_back(std::string(folder) + "/" + entry.path().filename().string());
  const struct {
    OSType type;
    const char* written;
    const char* again;
  } formats[] = {{' .DB', "games.db", "again.db"}, {'.PGN', "games.pgn", "again.pgn"}};
  CChessObj* game = new CChessObj;
  for (const auto& f : formats) {
    SCOPED_TRACE(f.written);
    CDatabase* db = Open(f.type, f.written);
    std::vector<std::string> moves;
    for (const std::string& file : files) {
      const std::string text = PgnFileAsMacRoman(ReadFileBytes(FixturePath(file.c_str())));
      for (std::string_view one : SplitPgnGames(text)) {
        game->Reset();
        game->letterSet = -1;
        ParseText(game, std::string(one));
        // The moves are taken before writing, and game n of the database has to match entry n, so
        // a refused game stops the test.
        moves.push_back(Moves(game));
        ASSERT_GE(db->PutGameObj(game, true), 0) << file;
      }
    }
    EXPECT_TRUE(db->Close(false));
    // The bytes go under a new name that has no index, so opening has to split the file again.
    WriteFileBytes(dir.Path(f.again), ReadFileBytes(dir.Path(f.written)));
    db = Open(f.type, f.again);
    ASSERT_EQ(db->gameIndex->nGames, int32_t(moves.size()));
    int differing = 0;
    for (int32_t n = 0; n < db->gameIndex->nGames; ++n) {
      CChessObj* read = ReadGameObj(db, n);
      // The count goes up for each differing game, but only the first five are printed.
      if (Moves(read) != moves[size_t(n)] && ++differing <= 5) ADD_FAILURE() << "game " << n + 1 << ": " << Moves(read);
      read->Dispose();
    }
    EXPECT_EQ(differing, 0);
    EXPECT_TRUE(db->Close(false));
  }
  game->Dispose();
}

}  // namespace
