// Real games written by another program's SAN writer: every move must read,
// and the PGN preset must write it back character for character (the same
// disambiguation, check and mate signs, castling and promotion forms).
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "GameTestSupport.h"
#include "TestSupport.h"
#include "chess/MoveInput.h"
#include "chess/MoveOutput.h"

namespace {

bool IsMoveNumberOrResult(const std::string& token) {
  if (token == "1-0" || token == "0-1" || token == "1/2-1/2" || token == "*") return true;
  size_t digits = token.find_first_not_of("0123456789");
  return digits > 0 && digits != std::string::npos && token[digits] == '.';
}

// Castling in the rules core follows Chess960, whose arrays are symmetric;
// games from asymmetric arrays (another variant) are left out.
bool SymmetricArray(const std::string& fen) {
  std::string first = fen.substr(0, fen.find('/'));
  std::string last = fen.substr(fen.rfind('/') + 1);
  last = last.substr(0, last.find(' '));
  for (char& c : last) c = char(std::tolower(c));
  return first == last;
}

TEST(MoveTextCorpus, EngineGamesReadAndWriteBackExactly) {
  std::ifstream in(CorpusPath("engine-games.pgn"));
  ASSERT_TRUE(in) << CorpusPath("engine-games.pgn");
  PieceNames = gPieceNames[0];
  moveStyle = gMoveStyle[7];
  int games = 0, moves = 0, failures = 0;
  bool skip = false;
  std::string line, fen;
  bool inMoves = false;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.rfind("[", 0) == 0) {
      if (inMoves) fen.clear(), inMoves = false;
      if (line.rfind("[FEN \"", 0) == 0) fen = line.substr(6, line.rfind('"') - 6);
      continue;
    }
    std::istringstream words(line);
    std::string token;
    while (words >> token) {
      if (!inMoves) {
        skip = !fen.empty() && !SymmetricArray(fen);
        if (fen.empty()) {
          setposition(nullptr);
        } else {
          Board b = BoardFromFen(fen.c_str());
          setposition(&b);
        }
        inMoves = true;
        ++games;
      }
      if (skip || IsMoveNumberOrResult(token)) continue;
      MoveErr err{};
      Move m = getmove(token.c_str(), &err);
      ++moves;
      std::string written = m ? putmove(m) : "";
      if ((!m || written != token) && ++failures <= 10)
        ADD_FAILURE() << "game " << games << ": \"" << token << "\" read as " << UciText(m) << " (code "
                      << err.code << "), written \"" << written << "\"";
      if (m) mkmove(m);
    }
  }
  moveStyle = gMoveStyle[0];
  EXPECT_EQ(failures, 0) << "of " << moves << " moves";
  EXPECT_GT(games, 1000);
  EXPECT_GT(moves, 100000);
}

}  // namespace
