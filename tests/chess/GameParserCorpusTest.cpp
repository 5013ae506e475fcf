// The game text parser on the real games of the shared corpus, checked
// against Debian's pgn-extract as an independent PGN reader.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <cctype>
#include <sstream>
#include <string>
#include <vector>

#include "FileTestSupport.h"
#include "ParserTestSupport.h"
#include "TestSupport.h"
#include "chess/CChessObj.h"
#include "tools/pgn/PgnExtract.h"
#include "tools/pgn/PgnGames.h"

namespace {

constexpr const char* kSkipped = "(skipped)";
constexpr const char* kCorpusFiles[] = {"engine-games.pgn", "engine-games-commented.pgn", "puzzles.pgn"};

struct FileResult {
  std::vector<std::string> mainLines;  // coordinate moves
  std::vector<std::string> trees;      // the same with the variations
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

// A tree text without its parenthesised variations.
std::string WithoutVariations(const std::string& tree) {
  std::string out;
  int depth = 0;
  for (char c : tree) {
    if (c == '(') ++depth;
    if (depth == 0 && c != ')' && !(c == ' ' && (out.empty() || out.back() == ' '))) out += c;
    if (c == ')') --depth;
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

FileResult ParseCorpusFile(const char* name) {
  FileResult result;
  const std::string file = PgnFileAsMacRoman(ReadFileBytes(CorpusPath(name)));
  EXPECT_FALSE(file.empty()) << name;
  CChessObj* game = new CChessObj;
  for (std::string_view text : SplitPgnGames(file)) {
    if (AsymmetricArray(text)) {
      result.mainLines.push_back(kSkipped);
      result.trees.push_back(kSkipped);
      continue;
    }
    game->Reset();
    game->letterSet = -1;
    const std::string macText(text);
    ParseText(game, macText, 2);
    ++result.games;
    if (game->info.flags & kInfoParseError) {
      result.errors.push_back(game->parseError);
      result.errorGames.push_back(result.games);
      result.errorTexts.push_back(macText.substr(size_t(game->parseError.offset)));
    }
    result.trees.push_back(Dump(game, [](CChessObj*, Move m) { return MoveCoordinates(m); }, false));
    result.mainLines.push_back(WithoutVariations(result.trees.back()));
  }
  game->Dispose();
  return result;
}

// pgn-extract's reading of a file in long algebraic notation, one text per
// game in the form of ours: coordinate moves, with `variations` in
// parentheses, without move numbers, check signs and results.
std::vector<std::string> PgnExtractTrees(const std::string& path, bool variations) {
  const std::string dir = TestTempDir(), out = dir + "/moves.txt";
  std::vector<std::string> args = {"-Wlalg", "-C", "-N", "--notags", "-w100000", "-s", "-l", dir + "/log.txt", "-o", out, path};
  if (!variations) args.insert(args.begin(), "-V");
  RunPgnExtract(args, dir + "/stdout.txt");
  std::vector<std::string> games;
  std::istringstream in(ReadFileBytes(out));
  std::string tree;
  bool open = false;
  for (std::string line; std::getline(in, line);) {
    std::string spaced;
    for (char c : line) {
      if (c == '(' || c == ')') spaced += ' ';
      spaced += c;
      if (c == '(' || c == ')') spaced += ' ';
    }
    std::istringstream words(spaced);
    bool any = false;
    for (std::string w; words >> w;) {
      any = true;
      if (w == "*" || w == "1-0" || w == "0-1" || w == "1/2-1/2" || std::isdigit(uint8_t(w[0]))) continue;
      std::string move;
      for (char c : w)
        if (c != '+' && c != '#' && c != '=') move += char(std::tolower(uint8_t(c)));
      if (!tree.empty() && move != ")" && tree.back() != '(') tree += ' ';
      tree += move;
    }
    if (any) open = true;
    if (!any && open) {
      games.push_back(tree);
      tree.clear();
      open = false;
    }
  }
  if (open) games.push_back(tree);
  return games;
}

// The real files are clean but for one puzzle whose solution starts with a
// knight capture that no knight can make: that game reports its first
// parse error, and every other game still reads.
TEST(GameParserCorpus, EveryGameReadsAndTheOneDamagedGameReportsItsError) {
  for (const char* name : kCorpusFiles) {
    FileResult r = ParseCorpusFile(name);
    EXPECT_GE(r.trees.size(), std::strcmp(name, "engine-games-commented.pgn") ? 1000u : 40u) << name;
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
  if (PgnExtractPath().empty()) GTEST_SKIP() << "pgn-extract is not installed";
  for (const char* name : kCorpusFiles) {
    FileResult ours = ParseCorpusFile(name);
    std::vector<std::string> theirs = PgnExtractTrees(CorpusPath(name), false);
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

// With variations pgn-extract leaves out the games whose variations hold a
// move it cannot play (we keep such text as a comment); each game it does
// write is matched to ours by its main line.
TEST(GameParserCorpus, VariationsEqualWhatPgnExtractReads) {
  if (PgnExtractPath().empty()) GTEST_SKIP() << "pgn-extract is not installed";
  int withVariations = 0;
  for (const char* name : kCorpusFiles) {
    FileResult ours = ParseCorpusFile(name);
    const size_t skipped = size_t(std::count(ours.trees.begin(), ours.trees.end(), kSkipped));
    size_t k = 0, unmatched = 0;
    for (const std::string& tree : PgnExtractTrees(CorpusPath(name), true)) {
      const std::string main = WithoutVariations(tree);
      size_t at = k;
      while (at < ours.mainLines.size() && ours.mainLines[at] != main) ++at;
      if (at == ours.mainLines.size()) {  // one of the games we leave out
        ++unmatched;
        continue;
      }
      EXPECT_EQ(ours.trees[at], tree) << name << " game " << at + 1;
      withVariations += tree.find('(') != std::string::npos;
      k = at + 1;
    }
    EXPECT_LE(unmatched, skipped) << name;
  }
  EXPECT_GT(withVariations, 5);
}

}  // namespace
