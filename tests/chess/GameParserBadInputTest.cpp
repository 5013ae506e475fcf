// Bad game text never harms: each case parses to the parser's own result
// or a recorded parse error, with nothing read or written out of bounds
// (the sanitizer build runs these too).
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

#include "FileTestSupport.h"
#include "ParserTestSupport.h"
#include "TestSupport.h"
#include "chess/CChessObj.h"
#include "tools/pgn/PgnGames.h"

namespace {

class BadInput : public ::testing::Test {
 protected:
  void SetUp() override { game = new CChessObj; }
  void TearDown() override { game->Dispose(); }
  // Parses with letter-set detection in every mode; the text is copied into
  // a handle of exactly its size, so a read past the end is caught.
  void ParseAllModes(const std::string& text) {
    for (int16_t mode = 0; mode <= 3; ++mode) {
      game->Reset();
      game->letterSet = -1;
      ParseText(game, text, mode);
      EXPECT_EQ(game->cursorTextPos, -1);
      EXPECT_GE(game->lineEnd, game->firstPly);
      Dump(game);
    }
  }
  CChessObj* game = nullptr;
};

std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

TEST_F(BadInput, NestingCommentsAndLongTokens) {
  const std::string cases[] = {
      "1. e4 " + Repeat("(", 200) + "1. d4" + Repeat(")", 200) + " e5",
      "1. e4 " + Repeat("(1. d4 ", 30) + Repeat("{c} ", 30) + "e5",
      "1. e4 " + Repeat("(", 20) + "{full stack} e5",
      "1. e4 " + Repeat("(", 20) + "{unterminated",
      "1. e4 {unterminated comment ( [ e5",
      "1. e4 " + Repeat("{", 50) + Repeat("}", 50),
      "1. e4 " + Repeat("x", 100000) + " e5",
      "1. e4 e5 " + Repeat("Nf3 Nf6 Ng1 Ng8 ", 300),
      Repeat("1. ", 1000),
      Repeat("1... ", 1000),
      "1. e4 e5 2. Nf3 Nc6 " + Repeat("2... d6 3. Bb5 ", 200),
      "1. e4 {" + Repeat("(", 40) + "} e5",
      "1. e4 {" + Repeat("<N><", 1000) + "} e5",
      Repeat("$", 500) + Repeat("!", 500) + Repeat("1-0 ", 100),
      "1. e4 e5 2. " + Repeat("Qxf7+", 50),
      "[Event \"" + Repeat("e", 10000) + "\"]\n[White \"" + Repeat("w", 300),
      "[Event \"x\"]\n[Site",
      "[Event \"x\"]\n[Date \"1",
      "[Event \"x\"]\n[Date \"12-J",
      "[Event \"x\"]\n[Date \"Sun Jan 12 10:11:12 GMT",
      "[Event \"x\"]\n[FEN \"4k3/8/8/3Pp3/8/8/8/4K3 w - e3 0 1\"]\n\n1. dxe6",
      "[Event \"x\"]\n[FEN \"qqqqkqqq/qqqqqqqq/qqqqqqqq/8/8/QQQQQQQQ/QQQQQQQQ/QQQQKQQQ w - - 0 1\"]\n\n1. Qxa8",
      "[Event \"x\"]\n[FEN \"pppppppp/pppppppp/8/8/8/8/PPPPPPPP/PPPPPPPP w - - 0 1\"]\n\n1. e4",
      "[Event \"x\"]\n[FEN \"4k3/8/8/8/8/8/8/4K3 b KQkq h1 0 1\"]\n\n1... Kd7",
      "[Event \"x\"]\n[FEN \"" + Repeat("8/", 300) + "\"]",
      "[Event \"x\"]\n[FEN \"",
      "/rnbqkbnr,pppppppp,8,8,8,8,PPPPPPPP,RNBQKBNR,",
      "Amber - Birch (" + Repeat("9", 500) + ")\nEvent: " + Repeat("Year: ", 100),
      "Game: (" + Repeat("1", 300),
      "Amber -- Birch --- " + Repeat("Sun ", 30),
      std::string("\0\0\0\0\0\0", 6),
      std::string("1. e4\0 e5\0", 10),
      "\xEF\xBB\xBF" "1. e4 e5 {caf\xC3\xA9} 2. Nf3",
      "1. e4 \xC2\xBD-\xC2\xBD",
      "1. e4 1\xE2\x81\x84",
      "\r\n\r\n\t ",
      "",
      "(",
      "{",
      "}",
      ";",
      "1",
  };
  for (const std::string& text : cases) ParseAllModes(text);
}

TEST_F(BadInput, Utf16AndGarbage) {
  std::string wide;
  for (char c : std::string("[Event \"x\"]\n\n1. e4 e5 2. Nf3 {good} Nc6")) wide += c, wide += '\0';
  ParseAllModes(wide);
  ParseAllModes(wide.substr(0, wide.size() - 1));  // odd length
  std::mt19937 random(12345);
  for (int n = 0; n < 300; ++n) {
    std::string garbage(size_t(random() % 400), '\0');
    for (char& c : garbage) c = char(random());
    ParseAllModes(garbage);
  }
}

TEST_F(BadInput, GameLongerThanThePlyLimitEndsWithAParseError) {
  static const char* const kCycle[4] = {"Nf3", "Nf6", "Ng1", "Ng8"};
  std::string text = "[Event \"x\"]\n[Result \"1-0\"]\n\n";
  for (int ply = 0; ply < CChessObj::cMaxPly + 8; ++ply)
    text += (ply % 2 ? "" : std::to_string(ply / 2 + 1) + ". ") + kCycle[ply % 4] + " ";
  text += "1-0";
  game->letterSet = 0;
  EXPECT_EQ(CaughtCode([&] { ParseText(game, text); }), 0);
  EXPECT_EQ(game->lineEnd, CChessObj::cMaxPly);
  ASSERT_TRUE(game->info.flags & kInfoParseError);
  EXPECT_EQ(game->parseError.ply, CChessObj::cMaxPly);
  EXPECT_STREQ(game->parseError.text, kCycle[CChessObj::cMaxPly % 4]);
}

// Real games with bytes changed, cut and repeated at random.
TEST_F(BadInput, MutatedRealGames) {
  const std::string file = PgnFileAsMacRoman(ReadFileBytes(CorpusPath("puzzles.pgn")));
  std::vector<std::string_view> games = SplitPgnGames(file);
  ASSERT_FALSE(games.empty());
  std::mt19937 random(4711);
  static const char kBytes[] = "()[]{};$!?.- \n0123456789NBRQKOabcdefgh=+#*\"/\\<>";
  for (int n = 0; n < 400; ++n) {
    std::string text(games[random() % games.size()]);
    const int edits = 1 + int(random() % 8);
    for (int e = 0; e < edits && !text.empty(); ++e) {
      size_t at = random() % text.size();
      switch (random() % 3) {
        case 0: text[at] = kBytes[random() % (sizeof kBytes - 1)]; break;
        case 1: text.erase(at, random() % 20); break;
        default: text.insert(at, text.substr(random() % text.size(), random() % 40)); break;
      }
    }
    if (random() % 4 == 0) text.resize(random() % (text.size() + 1));
    ParseAllModes(text);
  }
}

}  // namespace
