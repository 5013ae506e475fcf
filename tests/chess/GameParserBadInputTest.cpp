// Bad game text never harms: nothing is read or written out of bounds (the
// sanitizer build runs these too), and each hand-written case reads to the
// parse error and main line worked out for it.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

#include "FileTestSupport.h"
#include "ParserTestSupport.h"
#include "TestSupport.h"
#include "chess/CChessObj.h"
#include "chess/MoveInput.h"
#include "tools/pgn/PgnGames.h"

namespace {

class BadInput : public ::testing::Test {
 protected:
  void SetUp() override { game = new CChessObj; }
  void TearDown() override { game->Dispose(); }
  // Parses with letter-set detection; the text is copied into a handle of
  // exactly its size, so a read past the end is caught.
  void Parse(const std::string& text, int16_t mode) {
    game->Reset();
    game->letterSet = -1;
    ParseText(game, text, mode);
    EXPECT_EQ(game->cursorTextPos, -1);
    EXPECT_GE(game->lineEnd, game->firstPly);
    Dump(game);
  }
  void ParseAllModes(const std::string& text) {
    for (int16_t mode = 0; mode <= 3; ++mode) Parse(text, mode);
  }
  CChessObj* game = nullptr;
};

std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// A hand-written bad text and what every parse mode but the header-only
// one must make of it: the parse error recorded (kMoveOK for none) and the
// length of the main line.
struct BadText {
  std::string text;
  int16_t code;
  int16_t ply;  // of the parse error
  int16_t mainLine;
};

TEST_F(BadInput, NestingCommentsAndLongTokens) {
  const std::string fen = "[Event \"x\"]\n[FEN \"";
  const BadText cases[] = {
      // Groups nest 20 deep; the text beyond becomes comment.
      {"1. e4 " + Repeat("(", 200) + "1. d4" + Repeat(")", 200) + " e5", kMoveOK, 0, 1},
      // The same alternative again is refused and becomes comment.
      {"1. e4 " + Repeat("(1. d4 ", 30) + Repeat("{c} ", 30) + "e5", kMoveOK, 0, 1},
      // Inside the open groups e5 is no move at ply 0: comment, and no
      // error, as it is not on the main line.
      {"1. e4 " + Repeat("(", 20) + "{full stack} e5", kMoveOK, 0, 1},
      {"1. e4 " + Repeat("(", 20) + "{unterminated", kMoveOK, 0, 1},
      {"1. e4 {unterminated comment ( [ e5", kMoveOK, 0, 1},
      {"1. e4 " + Repeat("{", 50) + Repeat("}", 50), kMoveOK, 0, 1},
      // Free text requires a move number next; e5 has none.
      {"1. e4 " + Repeat("x", 100000) + " e5", kMoveOK, 0, 1},
      {"1. e4 e5 " + Repeat("Nf3 Nf6 Ng1 Ng8 ", 300), kMoveOK, 0, 1202},
      {Repeat("1. ", 1000), kMoveOK, 0, 0},
      {Repeat("1... ", 1000), kMoveOK, 0, 0},
      // 2... d6 is an alternative to 2... Nc6 and 3. Bb5 goes on with the
      // main line; the next 2... d6 repeats the alternative and is refused.
      {"1. e4 e5 2. Nf3 Nc6 " + Repeat("2... d6 3. Bb5 ", 200), kMoveOK, 0, 5},
      {"1. e4 {" + Repeat("(", 40) + "} e5", kMoveOK, 0, 2},
      {"1. e4 {" + Repeat("<N><", 1000) + "} e5", kMoveOK, 0, 2},
      {Repeat("$", 500) + Repeat("!", 500) + Repeat("1-0 ", 100), kMoveOK, 0, 0},
      // One glued token, no move text.
      {"1. e4 e5 2. " + Repeat("Qxf7+", 50), kMoveOK, 0, 2},
      {"1. e4 e5 2. Qxf7+", kNoLegalMove, 2, 2},
      // Only the first error of the main line is recorded (2. Qh6 is the
      // second); free text after it needs the move number.
      {"1. e4 Ke3 1... e5 2. Qh6 2. Nf3", kNoLegalMove, 1, 3},
      {"1. e4 e5 (1... Ke3) 2. Nf3", kMoveOK, 0, 3},  // not on the main line
      {fen + "4k3/8/8/8/8/8/8/1N1K1N2 w - - 0 1\"]\n\n1. Nd2", kAmbiguousMove, 0, 0},
      // PGN text that stops in its tags was cut: a damaged game.
      {"[Event \"" + Repeat("e", 10000) + "\"]\n[White \"" + Repeat("w", 300), kNoLegalMove, 0, 0},
      {"[Event \"x\"]\n[Site", kNoLegalMove, 0, 0},
      {"[Event \"x\"]\n[Date \"1", kNoLegalMove, 0, 0},
      {"[Event \"x\"]\n[Date \"12-J", kNoLegalMove, 0, 0},
      {"[Event \"x\"]\n[Date \"Sun Jan 12 10:11:12 GMT", kNoLegalMove, 0, 0},
      // The en-passant square e3 does not allow the capture on e6.
      {fen + "4k3/8/8/3Pp3/8/8/8/4K3 w - e3 0 1\"]\n\n1. dxe6", kNoLegalMove, 0, 0},
      {fen + "qqqqkqqq/qqqqqqqq/qqqqqqqq/8/8/QQQQQQQQ/QQQQQQQQ/QQQQKQQQ w - - 0 1\"]\n\n1. Qxa8", kNoLegalMove, 0, 0},
      {fen + "pppppppp/pppppppp/8/8/8/8/PPPPPPPP/PPPPPPPP w - - 0 1\"]\n\n1. e4", kNoLegalMove, 0, 0},
      // Castling rights and an en-passant square that cannot be are dropped.
      {fen + "4k3/8/8/8/8/8/8/4K3 b KQkq h1 0 1\"]\n\n1... Kd7", kMoveOK, 0, 1},
      {fen + Repeat("8/", 300) + "\"]", kNoLegalMove, 0, 0},
      {fen, kNoLegalMove, 0, 0},
      {"/rnbqkbnr,pppppppp,8,8,8,8,PPPPPPPP,RNBQKBNR,", kMoveOK, 0, 0},
      {"Amber - Birch (" + Repeat("9", 500) + ")\nEvent: " + Repeat("Year: ", 100), kMoveOK, 0, 0},
      {"Game: (" + Repeat("1", 300), kMoveOK, 0, 0},
      {"Amber -- Birch --- " + Repeat("Sun ", 30), kMoveOK, 0, 0},
      {std::string("\0\0\0\0\0\0", 6), kMoveOK, 0, 0},
      {std::string("1. e4\0 e5\0", 10), kMoveOK, 0, 1},
      // Unconverted UTF-8: the byte-order mark glued to "1." makes the line
      // a free-text title.
      {"\xEF\xBB\xBF" "1. e4 e5 {caf\xC3\xA9} 2. Nf3", kMoveOK, 0, 0},
      {"1. e4 \xC2\xBD-\xC2\xBD", kMoveOK, 0, 1},
      {"1. e4 1\xE2\x81\x84", kMoveOK, 0, 1},
      {"\r\n\r\n\t ", kMoveOK, 0, 0},
      {"", kMoveOK, 0, 0},
      {"(", kMoveOK, 0, 0},
      {"{", kMoveOK, 0, 0},
      {"}", kMoveOK, 0, 0},
      {";", kMoveOK, 0, 0},
      {"1", kMoveOK, 0, 0},
  };
  for (const BadText& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 80));
    for (int16_t mode = 0; mode <= 3; ++mode) {
      SCOPED_TRACE(mode);
      Parse(c.text, mode);
      const bool recorded = game->info.flags & kInfoParseError;
      const int16_t code = recorded ? game->parseError.code : int16_t(kMoveOK);
      EXPECT_EQ(code, mode == 0 ? int16_t(kMoveOK) : c.code);
      if (recorded) {
        EXPECT_EQ(game->parseError.ply, c.ply);
      }
      EXPECT_EQ(game->lineEnd - game->firstPly, mode == 0 ? 0 : c.mainLine);
    }
  }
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
