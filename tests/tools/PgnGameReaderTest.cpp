#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "FileTestSupport.h"
#include "TestSupport.h"
#include "chess/CChessObj.h"
#include "chess/OutFormat.h"
#include "FormatTestSupport.h"
#include "ParserTestSupport.h"
#include "tools/pgn/PgnExtract.h"
#include "tools/pgn/PgnGameReader.h"
#include "tools/pgn/PgnGames.h"

namespace {

// The games of a file read `chunkSize` bytes at a time.
std::vector<std::string> StreamedGames(const std::string& path, size_t chunkSize) {
  std::vector<std::string> games;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return games;
  PgnGameReader reader(file, chunkSize);
  for (std::string game; reader.Next(&game);) games.push_back(game);
  EXPECT_EQ(reader.Error(), "") << path;
  std::fclose(file);
  return games;
}

// The games of a file converted whole.
std::vector<std::string> WholeFileGames(const std::string& path) {
  const std::string text = PgnFileAsMacRoman(ReadFileBytes(path));
  std::vector<std::string> games;
  for (std::string_view game : SplitPgnGames(text)) games.emplace_back(game);
  return games;
}

// The game read from system text, as a fresh game.
void Read(CChessObj* game, const std::string& text) {
  game->Reset();
  game->letterSet = -1;
  ParseText(game, text);
}

// The same two games with names in Czech, Polish, Hungarian, Russian and
// Greek (and an emoji), in each encoding a file comes in.
const char* const kEncodings[] = {"text/names-utf8.pgn", "text/names-utf8-bom.pgn", "text/names-utf16le.pgn",
                                  "text/names-utf16be.pgn"};

// Chunk sizes that cut lines, UTF-16 units and the emoji's surrogate pair.
const size_t kChunkSizes[] = {4, 5, 7, 64, 1 << 20};

TEST(PgnGameReader, EveryEncodingGivesTheSameMacRomanGames) {
  const std::vector<std::string> expected = WholeFileGames(FixturePath(kEncodings[0]));
  ASSERT_EQ(expected.size(), 2u);
  for (const char* name : kEncodings) {
    EXPECT_EQ(WholeFileGames(FixturePath(name)), expected) << name;
    for (size_t chunk : kChunkSizes) EXPECT_EQ(StreamedGames(FixturePath(name), chunk), expected) << name << chunk;
  }
  EXPECT_NE(expected[0].find("[Event \"L\x97" "dz Open\"]\r"), std::string::npos) << expected[0];
  CChessObj* game = new CChessObj;
  Read(game, expected[0]);
  EXPECT_STREQ(game->info.white, "Dvor\x87k, Anton\x92n");
  EXPECT_STREQ(game->info.black, "Garri Kasparov");
  const std::string pgn = Formatted(game, kFmtPGN);
  EXPECT_NE(pgn.find("[Site \"\x85rs\"]"), std::string::npos) << pgn;
  EXPECT_NE(pgn.find("2. Nf3 {Al\x8Exandros ?} 2... Nc6 3. Bb5"), std::string::npos) << pgn;
  Read(game, expected[1]);
  EXPECT_STREQ(game->info.white, "Wozniak, Pawel");
  game->Dispose();
}

// NUL bytes become blanks: the games read as without them, and no comment
// fills up with NULs.
TEST(PgnGameReader, NulBytesAreBlanks) {
  const std::vector<std::string> clean = WholeFileGames(FixturePath(kEncodings[0]));
  const std::vector<std::string> games = WholeFileGames(FixturePath("text/nul-bytes.pgn"));
  ASSERT_EQ(games.size(), 2u);
  for (size_t chunk : kChunkSizes) EXPECT_EQ(StreamedGames(FixturePath("text/nul-bytes.pgn"), chunk), games) << chunk;
  CChessObj* game = new CChessObj;
  for (size_t i = 0; i < games.size(); ++i) {
    EXPECT_EQ(games[i].find('\0'), std::string::npos);
    Read(game, clean[i]);
    const std::string expected = Formatted(game, kFmtPGN);
    Read(game, games[i]);
    EXPECT_EQ(Formatted(game, kFmtPGN), expected);
  }
  game->Dispose();

  TempFolder dir;
  WriteFileBytes(dir.Path("zeros.pgn"), std::string(32768, '\0'));
  EXPECT_TRUE(WholeFileGames(dir.Path("zeros.pgn")).empty());
  EXPECT_TRUE(StreamedGames(dir.Path("zeros.pgn"), 1000).empty());
}

// Tags behind a game's result on its line begin the next game there, also
// when the file comes in pieces that cut the line.
TEST(PgnGameReader, TagsBehindAResultBeginTheNextGame) {
  TempFolder dir;
  const std::string path = dir.Path("glued.pgn");
  WriteFileBytes(path, "[Event \"A\"]\n\n1. e4 e5 1-0[Event \"B\"]\n[Site \"S\"]\n\n1. d4 d5 *\n");
  const std::vector<std::string> games = WholeFileGames(path);
  ASSERT_EQ(games.size(), 2u);
  EXPECT_EQ(games[0], "[Event \"A\"]\r\r1. e4 e5 1-0");
  EXPECT_TRUE(games[1].starts_with("[Event \"B\"]\r")) << games[1];
  for (size_t chunk : kChunkSizes) EXPECT_EQ(StreamedGames(path, chunk), games) << chunk;
}

TEST(PgnGameReader, ReadErrorsAreReported) {
  TempFolder dir;
  std::FILE* folder = std::fopen(dir.path.c_str(), "rb");  // opens, but cannot be read
  ASSERT_NE(folder, nullptr);
  PgnGameReader reader(folder);
  std::string game;
  EXPECT_FALSE(reader.Next(&game));
  EXPECT_NE(reader.Error(), "");
  std::fclose(folder);
}

TEST(PgnRoundTrip, WritesUTF8AndFailsLoudly) {
  TempFolder dir;
  const std::string log = dir.Path("log.txt"), out = dir.Path("out.pgn");
  const ChildIO toLog{.outputPath = log, .errorsToOutput = true};
  ASSERT_EQ(RunProgram(VYX_PGN_ROUNDTRIP, {FixturePath("text/names-utf16le.pgn"), out}, toLog), 0)
      << ReadFileBytes(log);
  EXPECT_NE(ReadFileBytes(log).find("games read 2, with a parse error 0"), std::string::npos) << ReadFileBytes(log);
  EXPECT_NE(ReadFileBytes(out).find("[White \"Dvor\xC3\xA1k, Anton\xC3\xADn\"]\n"), std::string::npos);
  EXPECT_EQ(StreamedGames(out, 64).size(), 2u);

  const struct {
    std::string in, out;
  } failing[] = {
      {dir.Path("missing.pgn"), out},                                // no such file
      {dir.path, out},                                               // a folder: the read fails
      {FixturePath("text/names-utf8.pgn"), dir.Path("none/out.pgn")},  // no folder to write in
  };
  for (const auto& f : failing) {
    EXPECT_EQ(RunProgram(VYX_PGN_ROUNDTRIP, {f.in, f.out}, toLog), 1) << f.in << " " << f.out;
    EXPECT_NE(ReadFileBytes(log), "") << f.in;
  }
  EXPECT_FALSE(PathExists(out + ".tmp"));

  // A link put where the temporary file goes is never written through.
  WriteFileBytes(dir.Path("victim"), "mine");
  ASSERT_EQ(symlink(dir.Path("victim").c_str(), (out + ".tmp").c_str()), 0);
  EXPECT_EQ(RunProgram(VYX_PGN_ROUNDTRIP, {FixturePath("text/names-utf16le.pgn"), out}, toLog), 0);
  EXPECT_EQ(ReadFileBytes(dir.Path("victim")), "mine");
  EXPECT_EQ(StreamedGames(out, 64).size(), 2u);
}

// Both tools read every game of a file with damaged games in it (an
// illegal move, a comment never closed, a last game cut in a move) and
// count the damaged ones as games with a parse error.
TEST(PgnRoundTrip, ReadsOnAfterDamagedGames) {
  TempFolder dir;
  const std::string in = dir.Path("damaged.pgn"), log = dir.Path("log.txt");
  WriteFileBytes(in, ReadFileBytes(FixturePath("textdb/damaged.pgn")));
  const ChildIO toLog{.outputPath = log, .errorsToOutput = true};
  ASSERT_EQ(RunProgram(VYX_PGN_ROUNDTRIP, {in, dir.Path("out.pgn")}, toLog), 0) << ReadFileBytes(log);
  EXPECT_EQ(ReadFileBytes(log),
            "game 2: no legal move 'Rc8' at move 10\n"
            "game 3: no legal move '0-1' at move 5...\n"
            "game 5: no legal move 'ex' at move 14\n"
            "games read 5, with a parse error 3\n");
  EXPECT_EQ(StreamedGames(dir.Path("out.pgn"), 64).size(), 5u);
  ASSERT_EQ(RunProgram(VYX_DBTOOL, {"info", in}, toLog), 0) << ReadFileBytes(log);
  EXPECT_EQ(ReadFileBytes(log), "games 5\ndeleted 0\nparse errors 3\n");
}

}  // namespace
