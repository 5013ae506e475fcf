// Damaged records and games at the edges of the own format: the reader
// stops at the end of a record's bytes and reports the game damaged; deep
// variations, long comments and results at the ends of lines come back.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "FileTestSupport.h"
#include "GameTestSupport.h"
#include "ParserTestSupport.h"
#include "TestSupport.h"
#include "VyxTestSupport.h"
#include "tools/pgn/PgnGames.h"

namespace {

// "Tal" against nobody, 1990, 1.e4 1-0 (as in VyxRecordTest), with the
// bits of its move as given.
std::vector<uint8_t> TalRecord(const char* moveBits, const char* version = "00001") {
  return BitBytes(std::string("0000000000001110 011 ") + version +
                  "0000000000000000 11110 10011 00000 01011 11101 11101 11101 00001 110000110 00000000001 0000" +
                  moveBits + "000");
}

// Records of real games: the first games of each fixture file.
std::vector<std::vector<uint8_t>> FixtureRecords(int perFile) {
  std::vector<std::vector<uint8_t>> records;
  CChessObj* game = new CChessObj;
  for (const char* name : {"engine-games.pgn", "puzzles.pgn", "pgn/real-tags.pgn"}) {
    const std::string file = PgnFileAsMacRoman(ReadFileBytes(FixturePath(name)));
    const std::vector<std::string_view> texts = SplitPgnGames(file);
    for (int i = 0; i < perFile && i < int(texts.size()); ++i) {
      ParseText(game, std::string(texts[size_t(i)]));
      records.push_back(RecordOf(game));
    }
  }
  game->Dispose();
  return records;
}

class VyxDamage : public testing::Test {
 protected:
  CChessObj* game = new CChessObj;
  void SetUp() override { gBadGameNo = -1; }
  void TearDown() override { game->Dispose(); }

  // Parses into a fresh game.
  int16_t Parse(const std::vector<uint8_t>& bytes, int16_t mode = 2, int32_t gameNo = 0) {
    game->Dispose();
    game = new CChessObj;
    return ParseRecord(bytes, game, mode, gameNo);
  }
  bool Damaged() const { return (game->info.flags & kInfoParseError) != 0; }
};

TEST_F(VyxDamage, TruncatedRecordsAreDamaged) {
  ConsoleCapture console;
  int cuts = 0;
  for (const std::vector<uint8_t>& record : FixtureRecords(8)) {
    ASSERT_FALSE(record.empty());
    for (size_t size = 0; size < record.size(); ++size, ++cuts) {
      const std::vector<uint8_t> cut(record.begin(), record.begin() + std::ptrdiff_t(size));
      EXPECT_EQ(Parse(cut), 0) << size << " of " << record.size();
      EXPECT_TRUE(Damaged()) << size << " of " << record.size();
      Parse(cut, 0);
      EXPECT_TRUE(Damaged()) << "header only, " << size << " of " << record.size();
    }
  }
  EXPECT_GT(cuts, 2000);
  EXPECT_NE(console.Text().find("record too short"), std::string::npos);
}

TEST_F(VyxDamage, FlippedBitsNeverReadOutsideTheRecord) {
  ConsoleCapture console;
  int failed = 0, flips = 0;
  for (const std::vector<uint8_t>& record : FixtureRecords(3)) {
    for (size_t bit = 0; bit < record.size() * 8; ++bit, ++flips) {
      std::vector<uint8_t> flipped = record;
      flipped[bit / 8] = uint8_t(flipped[bit / 8] ^ (0x80 >> (bit % 8)));
      console.Text().clear();
      if (Parse(flipped, 2, int32_t(bit)) == 1) continue;
      ++failed;
      // Every refusal marks the game damaged, except a start position that
      // is no position, which is only logged.
      const bool logged = console.Text().find("illegal start position") != std::string::npos;
      EXPECT_TRUE(Damaged() || logged) << "bit " << bit << ": " << console.Text();
    }
  }
  EXPECT_GT(flips, 5000);
  EXPECT_GT(failed, flips / 4);
}

struct ErrorCase {
  const char* what;
  std::vector<uint8_t> record;
  int16_t result;
  bool damaged;
  const char* message;
};

TEST_F(VyxDamage, EachErrorIsReportedOnce) {
  const std::string noNames = "11101 11101 11101 00000 000000000 00000000000";
  const ErrorCase cases[] = {
      {"version", TalRecord("11001", "00010"), 0, true, "Game 7: version error 2\n"},
      // The king (man 0) has no move: the code reads 4 bits and names none.
      {"move", TalRecord("00000"), 0, true, "Game 7: move error a1a1 [bits 104-108 of 109] at 1.[-1]\n"},
      // e4, then a variation end with none open: reading goes on.
      {"variation end", Record("0000010000000000" + noNames, "0 11001 1 11"), 1, true,
       "Game 7: varstack end error\n"},
      // Piece code 13 on a1.
      {"start position", Record("0000001000000000" + noNames + "1 1101", ""), 0, true,
       "Game 7: starting position error\n"},
      // An empty board is no position: logged, not marked damaged.
      {"no kings", Record("0000001000000000" + noNames + std::string(64, '0') + "0 0000 0", ""), 0, false,
       "Game 7: illegal start position\n"},
  };
  for (const ErrorCase& c : cases) {
    ConsoleCapture console;
    gBadGameNo = -1;
    EXPECT_EQ(Parse(c.record, 2, 7), c.result) << c.what;
    EXPECT_EQ(Damaged(), c.damaged) << c.what;
    EXPECT_EQ(console.Text(), c.message) << c.what;
    console.Text().clear();
    Parse(c.record, 2, 7);  // the same game again: logged no more
    if (c.damaged && c.result == 0) {
      EXPECT_EQ(console.Text(), "") << c.what;
    }
  }
}

TEST_F(VyxDamage, LogsAgainAfterAnotherGameReads) {
  ConsoleCapture console;
  const std::vector<uint8_t> bad = TalRecord("00000"), good = TalRecord("11001");
  Parse(bad, 2, 3);
  Parse(bad, 2, 3);
  EXPECT_EQ(Parse(good, 2, 4), 1);
  Parse(bad, 2, 3);
  size_t lines = 0;
  for (size_t at = 0; (at = console.Text().find("Game 3: move error", at)) != std::string::npos; ++at) ++lines;
  EXPECT_EQ(lines, 2u) << console.Text();
}

// A game with variations nested `depth` deep: each level an alternative to
// the next move of the one around it.
void NestVariations(CChessObj* game, int depth) {
  PlayMoves(game, "e4 e5 Nf3 Nc6");
  game->GotoPly(2);
  for (int level = 0; level < depth; ++level) {
    const int16_t ply = game->curPly;
    PlayMoves(game, level % 2 ? "Nf3" : "Nc3");
    PlayMoves(game, level % 2 ? "Nf6" : "Nc6");
    game->GotoPly(ply);
    PlayMoves(game, level % 2 ? "Nc3" : "Nf3");  // the alternative, and within it the next level
    PlayMoves(game, level % 2 ? "Nc6" : "Nf6");
    PlayMoves(game, level % 2 ? "Nb1" : "Ng1");
    PlayMoves(game, level % 2 ? "Nb8" : "Ng8");
  }
}

// The deepest nesting of parentheses in a dumped game.
int NestingDepth(const std::string& dump) {
  int depth = 0, deepest = 0;
  for (char c : dump) {
    depth += (c == '(') - (c == ')');
    deepest = std::max(deepest, depth);
  }
  return deepest;
}

TEST_F(VyxDamage, DeepVariationsLongCommentsComeBack) {
  struct Case {
    const char* what;
    int depth;  // of nested variations
    void (*make)(CChessObj*);
  } const cases[] = {
      {"21 levels", 21, [](CChessObj* g) { NestVariations(g, 21); }},
      {"40 levels", 40, [](CChessObj* g) { NestVariations(g, 40); }},
      {"comment of 1023", 0, [](CChessObj* g) {
         PlayMoves(g, "e4");
         const std::string note = std::string(1022, 'a') + "Z";
         g->SetNote(nullptr, note.data(), int32_t(note.size()));
       }},
      {"comment of 5000", 0, [](CChessObj* g) {
         PlayMoves(g, "e4");
         const std::string note = "Start " + std::string(4990, 'x') + " endZ";
         g->SetNote(nullptr, note.data(), int32_t(note.size()));
       }},
      {"results in variations", 1, [](CChessObj* g) {
         PlayMoves(g, "f3 e5 g4 Qh4");
         g->SetEval(kEvalBlackWins);
         g->GotoPly(2);
         PlayMoves(g, "e4 Qh4 g3 Qxg3 hxg3");
         g->SetEval(kEvalDraw | 2 << kEvalMarkShift);
         g->GotoPly(0);
         PlayMoves(g, "f3 e5 g4");
       }},
  };
  for (const Case& c : cases) {
    CChessObj* made = new CChessObj;
    c.make(made);
    made->SetGameState(nullptr);
    const std::vector<uint8_t> record = RecordOf(made);
    ASSERT_FALSE(record.empty()) << c.what;
    EXPECT_EQ(NestingDepth(Dump(made)), c.depth) << c.what;
    EXPECT_EQ(Parse(record), 1) << c.what;
    EXPECT_EQ(Dump(game), Dump(made)) << c.what;
    EXPECT_FALSE(Damaged()) << c.what;
    made->Dispose();
  }
}

TEST_F(VyxDamage, GamesItCannotHoldAreRefused) {
  ConsoleCapture console;
  gCurGameNo = 5;
  CChessObj* made = new CChessObj;
  PlayMoves(made, "e4");
  made->MakeMove(MakeMove(Square(4, 6), Square(4, 3)));  // e7-e4: no move of that pawn
  EXPECT_TRUE(RecordOf(made).empty());
  EXPECT_EQ(console.Text(), "Game 5: move error on output\n");
  made->Dispose();

  console.Text().clear();
  made = new CChessObj;
  const std::string digits(0x7FFF, '7');  // 13 bits each
  PlayMoves(made, "e4");
  made->SetNote(nullptr, digits.data(), int32_t(digits.size()));
  PlayMoves(made, "e5");
  made->SetNote(nullptr, digits.data(), int32_t(digits.size()));
  EXPECT_TRUE(RecordOf(made).empty());
  EXPECT_NE(console.Text().find("Game 5: record too long"), std::string::npos) << console.Text();
  made->Dispose();
}

}  // namespace
