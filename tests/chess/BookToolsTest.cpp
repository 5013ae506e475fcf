/*
 * Checks the opening book's extension lines from end to end: formatting one from a game, saving
 * it, entering it at a rebuild, and sorting the extension file. It also checks lengthening a named
 * line by a game's moves and listing the book moves of a position. Tests build a book from the key
 * text, then compare lookups, file bytes and console text. Several also check that the game passed
 * in keeps its ply and variations.
 */
#include <unistd.h>

#include "foundation/CHashFile.h"
#include "BookTestSupport.h"

namespace {

// The sorted extension file is written into the working folder.
class BookTools : public BookTest {
 protected:
  void SetUp() override {
    BookTest::SetUp();
    // The old folder is saved before the change, because the working folder belongs to the whole
    // process and TearDown must put it back for later tests.
    ASSERT_TRUE(getcwd(savedDir_, sizeof savedDir_));
    ASSERT_EQ(chdir(tools_.path.c_str()), 0);
  }
  void TearDown() override {
    EXPECT_EQ(chdir(savedDir_), 0);
    BookTest::TearDown();
  }
  char savedDir_[4096] = {};
};

TEST_F(BookTools, ExtensionLineMarksWhereTheBookHasTheCode) {
  BuildBook(kKeyText);
  CChessObj* game = new CChessObj;
  PlayMoves(game, "e4 e5 Nf3 Nc6 Bb5 a6 Ba4");
  game->statsValid = 0;
  game->UpdateStats(1);
  // The number is 100 for each letter after A, plus the two digits, plus 1: C60 gives 200 + 60 + 1
  // = 261, and B22 gives 123.
  EXPECT_EQ(game->info.eco, 261);  // C60
  // Ply 6 is 3... a6, so the line must end there and leave out Ba4. The code stands after ply 5,
  // where the book has the position.
  game->GotoPly(6);
  char line[COpeningBook::cMaxExtension + 1];
  gOpeningBook->FormatExtension(game, line);
  EXPECT_STREQ(line, "1 e4 e5 2 Nf3 Nc6 3 Bb5 \t(C60)\t3... a6 \r");
  EXPECT_EQ(game->curPly, 6);
  game->Dispose();
}

TEST_F(BookTools, RebuildEntersExtensionLines) {
  // Written before the build, which reads it. The move after the code, 2... d5, must get the same
  // code as the position before it.
  WriteFileBytes(tools_.Path("Opening Extn"), "1 e4 c5 2 c3 \t(B22)\t2... d5 \r\n");
  BuildBook(kKeyText);
  EXPECT_EQ(LookupAfter("e4 c5 c3").eco, 123);
  EXPECT_EQ(LookupAfter("e4 c5 c3 d5").eco, 123);
  EXPECT_EQ(LookupAfter("e4 c5 Nf3").eco, 121);  // from the key text
  EXPECT_NE(ConsoleText::text.find("Extn: 10/"), std::string::npos) << ConsoleText::text;
  EXPECT_EQ(ReadFileBytes(tools_.Path("Opening Extn.sorted")), "1 e4 c5 2 c3 \t(B22)\t2... d5 \n");
}

// A loaded book takes an extension line and saves it back into its file.
TEST_F(BookTools, SavedExtensionReachesTheFileAndTheSavedBook) {
  BuildBook(kKeyText);
  NewBook();
  gOpeningBook->SaveExtension("1 e4 c5 2 c3 \t(B22)\t\r");
  EXPECT_EQ(ReadFileBytes(tools_.Path("Opening Extn")), "1 e4 c5 2 c3 \t(B22)\t\n");
  EXPECT_EQ(LookupAfter("e4 c5 c3").eco, 123);
  gOpeningBook->Save();
  // A new book object, so the lookups below no longer use the one that was handed the line.
  NewBook();
  EXPECT_EQ(LookupAfter("e4 c5 c3").eco, 123);
  EXPECT_EQ(LookupAfter("e4 e5 Nf3 Nc6 Bb5").eco, 261);
  EXPECT_EQ(gOpeningBook->keyTable->numEntries, 9);
}

// A named line is extended by the game's own moves until it reaches the
// game's position, a transposition here.
TEST_F(BookTools, SynthesizedLineReachesTheGamesPosition) {
  BuildBook(kKeyText);
  CChessObj* candidate = new CChessObj;
  CChessObj* game = new CChessObj;
  PlayMoves(candidate, "e4 c5");
  PlayMoves(game, "Nf3 c5 e4 Nc6 d4");
  // The game stands at ply 2, but the match is its position after ply 3: e4 c5 Nf3 and Nf3 c5 e4
  // lead to the same board.
  game->GotoPly(2);
  EXPECT_TRUE(gOpeningBook->SynthesizeGame(candidate, game, 12));
  EXPECT_EQ(LineText(candidate), "e4 c5 Nf3");
  EXPECT_EQ(game->curPly, 2);

  struct Case {
    const char* candidate;
    const char* game;
    int16_t extra;
  } failing[] = {
      {"d4 d5", "Nf3 c5 e4 Nc6 d4 Nf6", 12},  // 1...d5 is not in the game
      {"g3", "Nc3 e5 g3 d5", 1},               // one ply added is not enough
      {"e4 c5 Nf3", "e4 c5 Nf3", 12},          // not shorter than the game
  };
  for (const Case& c : failing) {
    CChessObj* cand = new CChessObj;
    CChessObj* other = new CChessObj;
    PlayMoves(cand, c.candidate);
    PlayMoves(other, c.game);
    EXPECT_FALSE(gOpeningBook->SynthesizeGame(cand, other, c.extra)) << c.candidate;
    EXPECT_EQ(LineText(cand), c.candidate);
    EXPECT_EQ(cand->GetVar(0), 0) << c.candidate;  // the moves added were deleted again
    cand->Dispose();
    other->Dispose();
  }
  candidate->Dispose();
  game->Dispose();
}

TEST_F(BookTools, SortedExtensionsByCodeWithoutRepeatedBeginnings) {
  // The unsorted input covers a line without a code, a repeat that differs in its line ending, a
  // line that is the beginning of another, and a last line without a newline. The longer of the
  // two d4 lines is kept.
  WriteFileBytes(tools_.Path("Opening Extn"),
                 "1 e4 \t(B20)\t\r\nb\n1 d4 \t(A40)\t x\n1 d4 \t(A40)\t\n1 e4 \t(B20)\t\n1 c4 \t(A10)\t");
  SortOpeningExtn();
  EXPECT_EQ(ReadFileBytes(tools_.Path("Opening Extn.sorted")),
            "b\n1 c4 \t(A10)\t\n1 d4 \t(A40)\t x\n1 e4 \t(B20)\t\n");
  EXPECT_EQ(ConsoleText::text, "Sorting Opening Extn\n");
}

TEST_F(BookTools, BookMovesAreListedAndTheGameIsKept) {
  BuildBook(kKeyText);
  ConsoleText::text.clear();
  CChessObj* game = new CChessObj;
  PlayMoves(game, "e4 e5");
  // At ply 1 the replies to e4 are listed, among them e5, which the game itself goes on with.
  game->GotoPly(1);
  gOpeningBook->ShowBookMoves(game);
  const std::string& log = ConsoleText::text;
  EXPECT_EQ(log.rfind("--------------\n", 0), 0u);
  EXPECT_NE(log.find("c5 (B20 / 0)\n"), std::string::npos) << log;
  EXPECT_NE(log.find("e5 (C20 / 0)\n"), std::string::npos) << log;
  // Three line ends: the dashed rule and the two moves, so nothing else was listed.
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 3);
  EXPECT_EQ(game->curPly, 1);
  EXPECT_EQ(game->lineEnd, 2);
  EXPECT_EQ(game->GetVar(1), 0);  // the moves tried were taken out again
  game->Dispose();
}

}  // namespace
