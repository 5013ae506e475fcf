// The game text parser on the cases its rules are written for.
#include <gtest/gtest.h>

#include <string>

#include "ParserTestSupport.h"
#include "chess/CChessObj.h"

namespace {

struct ParseCase {
  const char* text;
  const char* tree;
};

class GameParser : public ::testing::Test {
 protected:
  void SetUp() override {
    game = new CChessObj;
    game->letterSet = 0;
  }
  void TearDown() override { game->Dispose(); }
  std::string Parsed(const std::string& text, int16_t mode = 2) {
    game->Reset();
    ParseText(game, text, mode);
    return Dump(game);
  }
  CChessObj* game = nullptr;
};

TEST_F(GameParser, MovesVariationsAndComments) {
  const ParseCase cases[] = {
      {"1. e4 e5 2. Nf3 Nc6", "e4 e5 Nf3 Nc6"},
      {"e4 e5 Nf3", "e4 e5 Nf3"},
      {"1. e4 good e5", "e4 {good e5}"},
      {"1. e4 {good} e5", "e4 {good} e5"},
      {"1. e4 e5 (1... c5 2. Nf3) 2. Nf3", "e4 e5 (c5 Nf3) Nf3"},
      {"1. e4 e5 (c5) 2. Nf3", "e4 e5 {c5} Nf3"},
      {"1. e4 e5 2. Nf3 Nc6 2... d6 3. Bb5", "e4 e5 Nf3 Nc6 (d6) Bb5"},
      {"1. e4 e5 (1... e5)", "e4 e5 {1... e5}"},
      {"1. e4 e5 2. Nf3 Nc6 3. Bb5 a6 4. Ba4 Nf6 5. O-O", "e4 e5 Nf3 Nc6 Bb5 a6 Ba4 Nf6 0-0"},
      {"1.e4 e5 2.Nf3 (2.f4 exf4; 2.Nc3) 2...Nc6", "e4 e5 Nf3 (f4 exf4) (Nc3) Nc6"},
      {"1. e4! e5?! 2. Nf3!! $14", "e4/64 e5/128 Nf3/39"},
      {"1. e4 e5 2. Nf3 +- 1-0", "e4 e5 Nf3/1"},
      {"Amber - Birch\n{Intro} 1. e4", "{Intro} e4"},
      {"1. e4 {a (b] c} e5", "e4 {a (b c)} e5"},
      {"1. e4 {<N> is a knight} e5", "e4 {\xFA is a knight} e5"},
      {"1. e4 {+-} e5", "e4/5 e5"},
      {"1. e4 {0:05 good} e5", "e4 {good} e5"},
  };
  for (const ParseCase& c : cases) EXPECT_EQ(Parsed(c.text), c.tree) << c.text;
}

}  // namespace
