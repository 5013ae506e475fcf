// The game text parser on the cases its rules are written for.
#include <gtest/gtest.h>

#include <string>

#include "GameTestSupport.h"
#include "ParserTestSupport.h"
#include "chess/CChessObj.h"
#include "chess/GameDataReaders.h"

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

TEST_F(GameParser, CommentsAreCleaned) {
  // A set-up game with Black to move, numbered from move 12: the comment's
  // own move number names the ply it stands at and is dropped.
  game->Reset();
  Board board = BoardFromFen("4k3/8/8/8/8/8/8/4K3 b - - 0 12");
  game->SetBoard(&board);
  game->moveNumOffset = 22;
  const std::string note = "  12... good move;; ";
  game->ProcessNote(note.data(), int32_t(note.size()), nullptr);
  EXPECT_EQ(NoteText(game), " {good move}");
  const std::string more = "\tand\r\nmore ";
  game->ProcessNote(more.data(), int32_t(more.size()), nullptr);
  EXPECT_EQ(NoteText(game), " {good move and more}");  // a second comment joins the first
}

TEST_F(GameParser, ResultsAndMates) {
  // Scholar's mate: the final "1-0" is the last move's evaluation, a mark
  // written on it stays, and a mate found at the end sets the result.
  const char* mate = "1. e4 e5 2. Bc4 Nc6 3. Qh5 Nf6 4. Qxf7# ";
  EXPECT_EQ(Parsed(std::string(mate) + "1-0"), "e4 e5 Bc4 Nc6 Qh5 Nf6 Qxf7#/1");
  EXPECT_EQ(Parsed(std::string(mate) + "!! 1-0"), "e4 e5 Bc4 Nc6 Qh5 Nf6 Qxf7#/33");
  EXPECT_EQ(Parsed(mate), "e4 e5 Bc4 Nc6 Qh5 Nf6 Qxf7#/1");
  EXPECT_EQ(Parsed(std::string(mate) + "{mate} 1-0"), "e4 e5 Bc4 Nc6 Qh5 Nf6 Qxf7#/1 {mate}");
  EXPECT_EQ(Parsed("1. e4 e5 2. Nf3 $1 {good} 1-0"), "e4 e5 Nf3/64 {good 1-0}");
  EXPECT_EQ(Parsed("[Event \"x\"]\n[Result \"1-0\"]\n\n1. e4 e5 2. Nf3!! 1-0"), "e4 e5 Nf3/33");
  EXPECT_EQ(game->info.result, 1);
  EXPECT_EQ(Parsed("[Event \"x\"]\n[Result \"0-1\"]\n\n1. e4 e5 *"), "e4 e5/2");
  // 1. Qc7 stalemates the king on a8.
  EXPECT_EQ(Parsed("[Event \"x\"]\n[FEN \"k7/8/1K6/8/8/8/8/2Q5 w - - 0 1\"]\n\n1. Qc7"), "Qc7/3");
}

TEST_F(GameParser, RecordsTheFirstUnreadableMove) {
  EXPECT_EQ(Parsed("1. e4 e5 2. Nf3 Nc6 3. Bb6 a6 4. Bb5"), "e4 e5 Nf3 Nc6 {Bb6 a6 4. Bb5}");
  EXPECT_TRUE(game->info.flags & kInfoParseError);
  EXPECT_EQ(game->parseError.code, kNoLegalMove);
  EXPECT_EQ(game->parseError.ply, 4);
  EXPECT_EQ(game->parseError.offset, 23);
  EXPECT_STREQ(game->parseError.text, "Bb6");
  // Only the first error outside any variation is kept.
  Parsed("1. e4 (1. Qh5 Qh4) e5 2. Qh6 Qh3");
  EXPECT_STREQ(game->parseError.text, "Qh6");
  // Both rooks reach h3.
  EXPECT_EQ(Parsed("1. a4 a5 2. h4 h5 3. Ra3 Ra6 4. Rh3 Rh6"), "a4 a5 h4 h5 Ra3 Ra6 {Rh3 Rh6}");
  EXPECT_EQ(game->parseError.code, kAmbiguousMove);
  EXPECT_STREQ(game->parseError.text, "Rh3");
}

TEST_F(GameParser, SetUpGamesNumberTheirMovesFromTheirStart) {
  EXPECT_EQ(Parsed("[Event \"x\"]\n[FEN \"4k3/8/8/8/8/8/8/4K2R b K - 0 30\"]\n\n30... Kd7 31. O-O Kc6 32. Rc1+"),
            "Kd7 0-0 Kc6 Rc1+");
  EXPECT_EQ(game->moveNumOffset, 58);
  EXPECT_EQ(game->firstPly, 1);
  EXPECT_TRUE(game->info.flags & kInfoSetUp);
}

TEST_F(GameParser, NestingIsBoundedAndClosersSearchTheirGroup) {
  std::string deep = "1. e4 e5 ";
  for (int i = 0; i < 25; ++i) deep += "(";
  deep += "1... c5";
  for (int i = 0; i < 25; ++i) deep += ")";
  deep += " 2. Nf3";
  const std::string tree = Parsed(deep);
  EXPECT_EQ(tree.rfind("e4 e5", 0), 0u) << tree;
  EXPECT_NE(tree.find("Nf3"), std::string::npos) << tree;
  // '[' opens an alternative to 1...c5; ')' closes it and then its own group.
  EXPECT_EQ(Parsed("1. e4 e5 (1... c5 [1... e6 2. d4) 2. Nc3"), "e4 e5 (c5) (e6 d4) Nc3");
  EXPECT_EQ(Parsed("1. e4 e5 ) 2. Nf3"), "e4 e5 Nf3");  // a stray closer is text, and cleaned away
}

TEST_F(GameParser, LetterSetsAreDetected) {
  game->letterSet = -1;
  game->Reset();
  ParseText(game, "1. e4 e5 2. Sf3 Sc6 3. Lb5 a6");
  EXPECT_EQ(Dump(game), "e4 e5 Sf3 Sc6 Lb5 a6");
  EXPECT_EQ(game->letterSet, 2);
  EXPECT_EQ(game->lineEnd, 6);
  game->letterSet = -1;
  ParseText(game, "1. e4 e5 2. Nf3 Nc6");
  EXPECT_EQ(game->letterSet, 0);
  game->letterSet = -1;
  ParseText(game, "1. e4 e5 2. Nf3 {knight} Nc6");  // a comment: every set is tried, the first longest stays
  EXPECT_EQ(game->letterSet, 0);
  EXPECT_EQ(game->lineEnd, 4);
}

TEST_F(GameParser, HeaderOnlyModeKeepsTheTree) {
  Parsed("1. e4 e5");
  ParseText(game, "[Event \"Open\"]\n[White \"Amber\"]\n\n1. d4", 0);
  EXPECT_STREQ(game->info.white, "Amber");
  EXPECT_TRUE(game->changed);
  EXPECT_EQ(Dump(game), "e4 e5");
  ParseText(game, "[Event \"Open\"]\n[FEN \"4k3/8/8/8/8/8/8/4K3 w - - 0 1\"]\n", 0);
  EXPECT_EQ(Dump(game), "");
  EXPECT_FALSE(game->standardStart);
}

TEST_F(GameParser, EditedTextReturnsToTheCursor) {
  const std::string text = "1. e4 e5 2. Nf3 Nc6 3. Bb5";
  game->Reset();
  game->cursorTextPos = int32_t(text.find("Nf3"));
  ParseText(game, text, 3);
  EXPECT_EQ(game->curPly, 3);  // just after the move the cursor stood in
  EXPECT_EQ(game->cursorTextPos, -1);
  game->Reset();
  ParseText(game, text, 2);
  EXPECT_EQ(game->curPly, 0);
}

TEST_F(GameParser, WideTextIsNarrowed) {
  const std::string text = "1. e4 e5 2. Nf3";
  std::string le, be;
  for (char c : text) le += c, le += '\0', be += '\0', be += c;
  EXPECT_EQ(Parsed(le), "e4 e5 Nf3");
  EXPECT_EQ(Parsed(be), "e4 e5 Nf3");
  EXPECT_EQ(Parsed("\xFF\xFE" + le), "");  // a byte-order mark is not recognised: one long title
}

}  // namespace

namespace {

int16_t gReaderMode = -1;
int16_t RecordingReader(Handle, CChessObj*, int16_t mode) {
  gReaderMode = mode;
  return 7;
}

TEST(ParseGameData, DispatchesByGameDataType) {
  CChessObj* game = new CChessObj;
  const GameDataReaders saved = gGameDataReaders;
  gGameDataReaders.text = RecordingReader;
  EXPECT_EQ(game->ParseGameData(nullptr, 5, 2), 7);
  EXPECT_EQ(gReaderMode, 2);
  EXPECT_EQ(game->ParseGameData(nullptr, 4, 0), 7);
  EXPECT_EQ(gReaderMode, 0);
  EXPECT_EQ(game->ParseGameData(nullptr, 9, 1), 1);  // no format: the mode comes back
  EXPECT_EQ(game->ParseGameData(nullptr, 1, 3), 3);  // no reader installed
  gGameDataReaders = saved;
  game->Dispose();
}

}  // namespace
