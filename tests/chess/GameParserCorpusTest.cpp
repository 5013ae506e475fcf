// The game text parser on the real games of the shared corpus, checked
// against Debian's pgn-extract as an independent PGN reader.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <fcntl.h>

#include <algorithm>
#include <cstring>
#include <cctype>
#include <string>
#include <vector>

#include "ParserTestSupport.h"
#include "TestSupport.h"
#include "chess/CChessObj.h"
#include "tools/pgn/PgnGames.h"

extern char** environ;

namespace {

constexpr const char* kPgnExtract = "/usr/games/pgn-extract";
constexpr const char* kSkipped = "(skipped)";
constexpr const char* kCorpusFiles[] = {"engine-games.pgn", "engine-games-commented.pgn", "puzzles.pgn"};

struct FileResult {
  std::vector<std::string> mainLines;
  int games = 0;
  std::vector<ParseError> errors;  // of the games that have one
  std::vector<int> errorGames;     // their numbers, from 1
  std::vector<std::string> errorTexts;  // the game text from the error's offset on
};

// Castling in the rules core follows Chess960, whose back ranks are
// mirror images; games from other arrays (another variant) are left out.
bool AsymmetricArray(std::string_view text) {
  size_t tag = text.find("[FEN \"");
  if (tag == std::string_view::npos) return false;
  std::string_view fen = text.substr(tag + 6);
  fen = fen.substr(0, fen.find(' '));
  std::string first(fen.substr(0, fen.find('/'))), last(fen.substr(fen.rfind('/') + 1));
  for (char& c : last) c = char(std::tolower(uint8_t(c)));
  bool full = first.size() == 8 && last.size() == 8 && first.find_first_of("12345678") == std::string::npos;
  return full && first != last;
}

FileResult ParseCorpusFile(const char* name) {
  FileResult result;
  const std::string file = ReadWholeFile(CorpusPath(name));
  EXPECT_FALSE(file.empty()) << name;
  CChessObj* game = new CChessObj;
  for (std::string_view text : SplitPgnGames(file)) {
    if (AsymmetricArray(text)) {
      result.mainLines.push_back(kSkipped);
      continue;
    }
    game->Reset();
    game->letterSet = -1;
    const std::string macText = ToMacRoman(text);
    ParseText(game, macText, 2);
    ++result.games;
    if (game->info.flags & kInfoParseError) {
      result.errors.push_back(game->parseError);
      result.errorGames.push_back(result.games);
      result.errorTexts.push_back(macText.substr(size_t(game->parseError.offset)));
    }
    result.mainLines.push_back(MainLineCoordinates(game, MoveCoordinates));
  }
  game->Dispose();
  return result;
}

// pgn-extract's reading of a file: one line of coordinate moves per game.
std::vector<std::string> PgnExtractMainLines(const std::string& path) {
  const std::string out = TestTempDir() + "/moves.txt";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::vector<std::string> args = {kPgnExtract, "-Wuci", "-C", "-N", "-V", "--notags", "-w100000", "-s", path};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid;
  int status = -1;
  if (posix_spawn(&pid, kPgnExtract, &actions, nullptr, argv.data(), environ) == 0) waitpid(pid, &status, 0);
  posix_spawn_file_actions_destroy(&actions);
  // One block of lines per game, blocks separated by an empty line; the
  // result token closes each block.
  std::vector<std::string> games;
  std::istringstream in(ReadWholeFile(out));
  std::string moves;
  bool open = false;
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    bool any = false;
    for (std::string w; words >> w;) {
      any = true;
      if (w == "*" || w == "1-0" || w == "0-1" || w == "1/2-1/2") continue;
      std::transform(w.begin(), w.end(), w.begin(), [](unsigned char c) { return char(std::tolower(c)); });
      if (!moves.empty()) moves += ' ';
      moves += w;
    }
    if (any) open = true;
    if (!any && open) {
      games.push_back(moves);
      moves.clear();
      open = false;
    }
  }
  if (open) games.push_back(moves);
  return games;
}

// The real files are clean but for one puzzle whose solution starts with a
// knight capture that no knight can make: that game reports its first
// parse error, and every other game still reads.
TEST(GameParserCorpus, EveryGameReadsAndTheOneDamagedGameReportsItsError) {
  for (const char* name : kCorpusFiles) {
    FileResult r = ParseCorpusFile(name);
    EXPECT_GE(r.mainLines.size(), std::strcmp(name, "engine-games-commented.pgn") ? 1000u : 40u) << name;
    if (std::strcmp(name, "puzzles.pgn") != 0) {
      EXPECT_TRUE(r.errors.empty()) << name << ": " << r.errors.size() << " games with a parse error, the first "
                                    << (r.errors.empty() ? "" : r.errors[0].text);
      continue;
    }
    ASSERT_EQ(r.errors.size(), 1u) << name;
    EXPECT_EQ(r.errorGames[0], 153);
    EXPECT_EQ(r.errors[0].code, kNoLegalMove);
    EXPECT_STREQ(r.errors[0].text, "Nxg5");
    EXPECT_EQ(r.errors[0].ply, 0);
    EXPECT_EQ(r.errorTexts[0].substr(0, 4), "Nxg5");
  }
}

TEST(GameParserCorpus, MainLinesEqualWhatPgnExtractReads) {
  if (access(kPgnExtract, X_OK) != 0) GTEST_SKIP() << "pgn-extract is not installed";
  for (const char* name : kCorpusFiles) {
    FileResult ours = ParseCorpusFile(name);
    std::vector<std::string> theirs = PgnExtractMainLines(CorpusPath(name));
    // pgn-extract leaves out a game it cannot read.
    for (size_t k = ours.errorGames.size(); k-- > 0;)
      ours.mainLines.erase(ours.mainLines.begin() + ours.errorGames[k] - 1);
    ASSERT_EQ(ours.mainLines.size(), theirs.size()) << name;
    int differing = 0, compared = 0;
    for (size_t i = 0; i < theirs.size(); ++i) {
      if (ours.mainLines[i] == kSkipped) continue;
      ++compared;
      if (ours.mainLines[i] != theirs[i] && ++differing <= 3)
        ADD_FAILURE() << name << " game " << i + 1 << "\n ours:   " << ours.mainLines[i] << "\n theirs: " << theirs[i];
    }
    EXPECT_GT(compared, 0) << name;
    EXPECT_EQ(differing, 0) << name;
  }
}

}  // namespace
