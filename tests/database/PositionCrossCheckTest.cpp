// The exact position search against an independent program: Debian's
// pgn-extract, whose -x option finds the games that reach the position at
// the end of a line of moves.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "PositionSearchSupport.h"
#include "chess/CChessObj.h"

namespace {
constexpr const char* kPgnExtract = "/usr/games/pgn-extract";

// The games of a PGN text with Round tags numbering them from 1, each as
// its header's last tag.
std::string Numbered(const std::string& pgn) {
  std::istringstream in(pgn);
  std::string out, line;
  int games = 0;
  bool inHeader = false;
  while (std::getline(in, line)) {
    if (line.rfind("[Round ", 0) == 0) continue;
    if (inHeader && line.rfind("[", 0) != 0) {
      out.append("[Round \"").append(std::to_string(games)).append("\"]\n");
      inHeader = false;
    }
    if (line.rfind("[Event ", 0) == 0) {
      ++games;
      inHeader = true;
    }
    out.append(line).append("\n");
  }
  return out;
}

// The position at the end of a line of moves ("1. e4 c5").
PosFilter ExactAfter(const std::string& line) {
  auto* game = new CChessObj;
  game->SetBoard(nullptr);
  std::istringstream words(line);
  std::string word;
  while (words >> word) {
    if (word.back() == '.') continue;
    MoveErr err{};
    const Move move = game->GetChMove(word.c_str(), &err);
    EXPECT_NE(move, 0) << word;
    if (move) game->MakeMove(move);
  }
  PosFilter f{};
  f.valid = f.exact = 1;
  f.whiteMode = f.blackMode = 4;
  game->GetBoard(&f.board);
  game->Dispose();
  return f;
}
}  // namespace

class PositionCrossCheck : public PositionSearchTest {
 protected:
  // Game numbers (from 0) of the games pgn-extract finds reaching the end
  // of the line.
  std::set<int32_t> PgnExtractMatches(const std::string& line) {
    WriteFileBytes(dir.Path("line.pgn"), line + " *\n");
    const std::string command = std::string(kPgnExtract) + " -s -x " + dir.Path("line.pgn") + " -o " +
                                dir.Path("found.pgn") + " " + dir.Path("games.pgn") + " 2>/dev/null";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    std::istringstream found(ReadFileBytes(dir.Path("found.pgn")));
    std::set<int32_t> games;
    std::string tag;
    while (std::getline(found, tag))
      if (tag.rfind("[Round \"", 0) == 0) games.insert(std::atoi(tag.c_str() + 8) - 1);
    return games;
  }
};

TEST_F(PositionCrossCheck, ExactSearchFindsWhatPgnExtractFinds) {
  if (std::system((std::string("test -x ") + kPgnExtract).c_str()) != 0) GTEST_SKIP() << "no pgn-extract";
  std::string games;
  for (const char* fixture : {"engine-games.pgn", "engine-games-commented.pgn"}) games += ReadFileBytes(FixturePath(fixture));
  OpenGames(Numbered(games));
  ASSERT_EQ(db->gameIndex->nGames, 1023 + 40);
  const char* const lines[] = {
      "1. e4 c5",
      "1. d4 Nf6 2. c4 e6",
      // Also reached from 1. d4 d5.
      "1. d4 Nf6 2. c4 e6 3. Nf3 d5",
      // The middlegame of the first game.
      "1. e4 b6 2. Nc3 Bb7 3. d4 e6 4. Bd3 Nc6 5. Nf3 Nb4 6. Bf1 d5 7. e5 c5 8. Ne2 Ba6 9. h4 h5 10. g3 Rc8 "
      "11. a3 Nc6 12. c3 Qd7 13. Bg5 g6 14. Rc1 Nce7 15. Nf4 Bxf1 16. Kxf1 cxd4",
  };
  for (const char* line : lines) {
    SCOPED_TRACE(line);
    const std::set<int32_t> want = PgnExtractMatches(line);
    EXPECT_FALSE(want.empty());
    std::set<int32_t> found;
    for (int32_t n : Matches(ExactAfter(line))) {
      GameInfo header;
      db->gameIndex->GetIndexInfo(n, header, false);
      found.insert(header.round - 1);
    }
    EXPECT_EQ(found, want);
  }
}
