/*
 * Checks the text, style runs and caret offsets the game formatter gives for small games whose
 * output can be worked out by hand. A fixture builds a CChessObj, the test plays moves and sets
 * preferences, then formats with a set of flags, into a plain string or into an OutBuf that also
 * holds the style table. Formatting leaves results in the game too, such as curMoveStart and
 * cursorTextPos, so these are read before the next run. The game's position and the shared gFmt
 * descriptor must come back unchanged, which some tests check directly.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "FormatTestSupport.h"
#include "chess/CChessObj.h"
#include "chess/GameState.h"

namespace {

constexpr EvalCode kGoodMove = 2 << kEvalMarkShift;  // "!"

// The example game: 1. e4 {good} 1... e5 (1... c5) 2. Nf3!, standing at
// its last move.
class FormatGameTest : public testing::Test {
 protected:
  // Notes, evals and moves apply to the current ply, so each GotoPly picks the target of the call
  // after it. Making c5 at ply 1, where e5 already follows, adds a variation and steps into it;
  // SetGameState(nullptr) leads back to the main line, so that the last GotoPly lands on Nf3.
  void SetUp() override {
    game = new CChessObj;
    PlayMoves(game, "e4 e5 Nf3");
    game->GotoPly(1);
    game->SetNote(nullptr, "good", 4);
    game->GotoPly(3);
    game->SetEval(kGoodMove);
    game->GotoPly(1);
    MoveErr err;
    game->MakeMove(game->GetChMove("c5", &err));
    game->SetGameState(nullptr);
    game->GotoPly(3);
  }
  void TearDown() override { game->Dispose(); }

  AppResources resources;
  TestPrefs prefs{{{kPrefMoveNumberDot, 1}, {kPrefNotationFont, 3}, {kPrefNotationSize, 10}}};
  CChessObj* game = nullptr;
};

const char kDefaultTags[] =
    "[Event \"?\"]\r[Site \"?\"]\r[Date \"????.??.??\"]\r[Round \"?\"]\r[White \"?\"]\r[Black \"?\"]\r"
    "[Result \"*\"]\r[PlyCount \"0\"]\r";

TEST_F(FormatGameTest, PGN) {
  EXPECT_EQ(Formatted(game, 0x10000012),
            std::string(kDefaultTags) + "\r1. e4 {good} 1... e5 (1... c5) 2. Nf3 $1  *\r\r");
}

TEST_F(FormatGameTest, PGNWithoutNeedlessParentheses) {
  // Without parentheses the repeated number carries the structure: 1... c5 after 1... e5 is a
  // second move for the same ply, hence an alternative.
  EXPECT_EQ(Formatted(game, kFmtPGN | kFmtFewParens),
            std::string(kDefaultTags) + "\r1. e4 {good} 1... e5 1... c5 2. Nf3 $1  *\r\r");
}

TEST_F(FormatGameTest, Plain) {
  // Byte C9 is the ellipsis in Mac Roman. The mark prints as "!" here, where PGN writes $1.
  EXPECT_EQ(Formatted(game, 0), "NN\r\r1. e4 {good} 1. \xC9 e5 (1. \xC9 c5) 2. Nf3! \r");
}

TEST_F(FormatGameTest, LeavesTheGameWhereItWas) {
  Handle before = game->GetGameState();
  int16_t preset = game->stylePreset, letters = game->letterSet;
  Formatted(game, kFmtPGN);
  EXPECT_TRUE(game->IsAtState(before));
  EXPECT_EQ(game->stylePreset, preset);
  EXPECT_EQ(game->letterSet, letters);
  EXPECT_EQ(gFmt, &aFmt);
  DisposeHandle(before);
}

// A memory failure anywhere in a run leaves the game at its position, in
// its own notation, and the descriptor back at the default one with its
// own flags.
TEST_F(FormatGameTest, MemoryFailureRestoresTheGameAndTheFormat) {
  // Sets known values that the checks below can tell from a notation the formatter left behind.
  game->SetMoveStyle(2, 1);
  Handle before = game->GetGameState();
  const int32_t plainFlags = PlainFormat()->flags;
  for (int32_t flags : {kFmtPGN, kFmtHTML, kFmtStyled}) {
    // The failure point n moves on by one allocation per pass. Once n lies past the last
    // allocation of the run, formatting succeeds and the break ends the loop.
    for (int32_t n = 0;; ++n) {
      const int32_t live = TBLiveBlocks();
      TBFailAllocations(n, 1);
      Handle text = nullptr;
      const int16_t code = CaughtCode([&] { text = game->FormatGame(flags); });
      // Failing is switched off before the checks, so that they cannot run into it themselves.
      TBFailAllocations(-1, 0);
      EXPECT_TRUE(game->IsAtState(before)) << "flags " << flags << ", allocation " << n;
      EXPECT_EQ(game->stylePreset, 2);
      EXPECT_EQ(game->letterSet, 1);
      EXPECT_EQ(gFmt, &aFmt);
      EXPECT_EQ(aFmt.flags, plainFlags) << "flags " << flags << ", allocation " << n;
      if (!code) {
        DisposeHandle(text);
        break;
      }
      EXPECT_EQ(code, memFullErr);
      // A failed run must free all it had allocated. The count is compared only here, as a
      // successful run hands its text to the caller.
      EXPECT_EQ(TBLiveBlocks(), live) << "flags " << flags << ", allocation " << n;
    }
  }
  DisposeHandle(before);
}

TEST_F(FormatGameTest, InsertionPoints) {
  std::string text = Formatted(game, kFmtPane | kFmtVarInsert);
  // The last 14 characters are move 2, the empty variation and the line end. The insertion point
  // is the closing parenthesis, so new text goes in front of it.
  EXPECT_EQ(text.substr(text.size() - 14), "2. Nf3! (2. )\r");
  EXPECT_EQ(text[size_t(game->cursorTextPos)], ')');
  text = Formatted(game, kFmtPane | kFmtNoteInsert);
  EXPECT_EQ(text.substr(text.size() - 12), "2. Nf3! {} \r");
  EXPECT_EQ(text[size_t(game->cursorTextPos)], '}');
}

TEST_F(FormatGameTest, CurrentLineOnly) {
  game->GotoPly(1);
  MoveErr err;
  game->MakeMove(game->GetChMove("c5", &err));  // the path now runs through 1... c5
  std::string text = Formatted(game, FmtStyle(kFmtPane, 3));
  // The path's 1... c5 stands in the main line, the main line's 1... e5 is
  // its alternative, shown without alternatives of its own.
  EXPECT_NE(text.find("\t1. \xC9 c5 \r(1. \xC9 e5 2. Nf3! )"), std::string::npos) << text;
}

struct Run {
  int32_t start;
  int16_t font;
  uint8_t face;
  int16_t size;
  RGBColor color;
};

// The style table a list of runs gives (line height 12, ascent 10).
std::string RunTable(const std::vector<Run>& runs) {
  // A 16-bit count comes first, then the records back to back. They start at offset 2, so memcpy
  // avoids relying on the alignment of StyleRun.
  std::string bytes(2 + runs.size() * sizeof(StyleRun), '\0');
  int16_t count = int16_t(runs.size());
  std::memcpy(bytes.data(), &count, 2);
  for (size_t i = 0; i < runs.size(); ++i) {
    const Run& r = runs[i];
    StyleRun s{r.start, 12, 10, r.font, r.face, 0, r.size, r.color};
    std::memcpy(bytes.data() + 2 + i * sizeof s, &s, sizeof s);
  }
  return bytes;
}

std::string StyleBytes(const OutBuf& out) {
  // Takes the whole handle, so a surplus run fails the comparison as well.
  return std::string(*out.styles, size_t(GetHandleSize(out.styles)));
}

TEST_F(FormatGameTest, StyledTextAndRuns) {
  prefs.Set(kPrefNoCurrentMark, 1);
  prefs.Set(kPrefSmallerVariations, 1);
  OutBuf out = FormattedBuf(game, kFmtStyled);
  EXPECT_EQ(BufText(out), "NN\r\r1. e4 {good} 1. ... e5 (1. ... c5) 2. Nf3! \r");
  // The starts are offsets into the text above: the header covers 0 to 3, the note's brace is at
  // 10, the space after it at 16, the variation runs from 27 to 37. Note and variation are one
  // size below the 10 of the main line.
  EXPECT_EQ(StyleBytes(out), RunTable({{0, 3, 1, 10, black1Color},
                                       {4, 3, 0, 10, black1Color},
                                       {10, 3, 0, 9, noteColor},
                                       {16, 3, 0, 10, black1Color},
                                       {27, 3, 0, 9, varColor},
                                       {38, 3, 0, 10, black1Color}}));
  DisposeOutBuf(&out);
}

TEST_F(FormatGameTest, CurrentMoveOffsetsAndMark) {
  prefs.Set(kPrefSmallerVariations, 1);
  OutBuf out = FormattedBuf(game, kFmtStyled);
  std::string text = BufText(out);
  // The move's range is half open: curMoveEnd is the offset just after the "!".
  EXPECT_EQ(text.substr(size_t(game->curMoveStart), size_t(game->curMoveEnd - game->curMoveStart)), "Nf3!");
  EXPECT_EQ(game->headerEnd, 3);
  EXPECT_EQ(game->cursorTextPos, int32_t(text.size() - 1));
  // The mark: white from the current move on, and no later colour change.
  StyleRun last = GetRun(&out, int16_t(RunCount(&out) - 1));
  EXPECT_EQ(last.start, game->cursorTextPos);
  EXPECT_EQ(last.color.red, 65535);
  DisposeOutBuf(&out);
}

}  // namespace

namespace {

class FormatLayoutTest : public testing::Test {
 protected:
  void SetUp() override { game = new CChessObj; }
  void TearDown() override { game->Dispose(); }
  // Plays a fixed line of `plies` moves (knights out and back).
  void PlayShuffle(int plies) {
    const char* cycle[] = {"Nf3", "Nf6", "Ng1", "Ng8"};
    for (int i = 0; i < plies; ++i) PlayMoves(game, cycle[i % 4]);
  }

  AppResources resources;
  TestPrefs prefs{{{kPrefMoveNumberDot, 1}, {kPrefNotationFont, 3}, {kPrefNotationSize, 10}}};
  CChessObj* game = nullptr;
};

TEST_F(FormatLayoutTest, SetUpPosition) {
  Board start = BoardFromFen("4k3/8/8/8/8/8/4P3/4K3 w - -");
  game->SetBoard(&start);
  PlayMoves(game, "e4 Kd7");
  std::string pgn = Formatted(game, kFmtPGN);
  // The tag shows the starting position, not the current one, and adds the counters "0 1" that the
  // input left out.
  EXPECT_NE(pgn.find("[SetUp \"1\"]\r[FEN \"4k3/8/8/8/8/8/4P3/4K3 w - - 0 1\"]\r"), std::string::npos) << pgn;
  EXPECT_NE(pgn.find("1. e4 Kd7  *"), std::string::npos) << pgn;
  EXPECT_EQ(Formatted(game, 0), "NN\r/4k3,8,8,8,8,8,4P3,4K3,white/\r\r1. e4 Kd7 \r");
}

TEST_F(FormatLayoutTest, PrintingStopsLinesAfterPly40) {
  prefs.Set(kPrefPrintSize, 9);
  PlayShuffle(60);
  std::string text = Formatted(game, kFmtStyled | kFmtPrintFonts);
  // Ply 39 is 20. Ng1 and ply 40 is 20... Ng8, so the text may reach move 20 but not 21.
  EXPECT_NE(text.find("20. Ng1 Ng8 \r"), std::string::npos) << text;
  EXPECT_EQ(text.find("21."), std::string::npos);
}

TEST_F(FormatLayoutTest, NotationPaneShowsTheNextMoveNumber) {
  PlayMoves(game, "e4 e5");
  std::string text = Formatted(game, kFmtPane);
  EXPECT_EQ(text, "NN\r\r1. e4 e5 2. \r");
  EXPECT_EQ(game->cursorTextPos, int32_t(text.size() - 1));
  EXPECT_EQ(text.substr(size_t(game->curMoveStart), size_t(game->curMoveEnd - game->curMoveStart)), "e5");
}

TEST_F(FormatLayoutTest, WrappingGoesOnAfterALongWord) {
  PlayMoves(game, "e4 e5");
  game->GotoPly(1);
  std::string word(100, 'x');
  game->SetNote(nullptr, word.c_str(), int32_t(word.size()));
  // Back to the end of the line first; from ply 1 the shuffle would branch off beside e5.
  game->GotoPly(2);
  PlayShuffle(80);
  std::string text = Formatted(game, kFmtPGN | kFmtWrap);
  size_t moves = text.find("\r\r") + 2;
  size_t lines = 0;
  // Walks the lines after the tags; each search for a line end relies on the text closing with a
  // carriage return.
  for (size_t start = moves; start < text.size();) {
    size_t end = text.find('\r', start);
    std::string line = text.substr(start, end - start);
    if (line.find(word) == std::string::npos) {
      EXPECT_LT(line.size(), 81u) << line;
    }
    ++lines;
    start = end + 1;
  }
  // Forty shuffled moves at about 12 characters each need some six lines of 80, so few lines would
  // mean wrapping had stopped at the long word.
  EXPECT_GT(lines, 4u);
}

TEST_F(FormatLayoutTest, RTF) {
  PlayMoves(game, "e4 e5");
  game->GotoPly(1);
  game->SetNote(nullptr, "a {b} \\c", 8);
  std::strcpy(game->info.white, "Tal{}");
  std::string rtf = Formatted(game, kFmtStyled | kFmtRTF | kFmtDocPrefix | kFmtDocSuffix);
  EXPECT_NE(rtf.find("Tal\\{\\}"), std::string::npos);
  EXPECT_EQ(rtf.rfind(kRTFDocPrefix, 0), 0u);
  // Braces and backslashes of the note are escaped, \~ is a space that does not break, and \'c9 is
  // the ellipsis byte in hex.
  EXPECT_NE(rtf.find("\\pard\\plain\\s4 \\qj \\f20 \r1.\\~e4 {a \\{b\\} \\\\c} 1.\\~\\'c9\\~e5 \\par\r"),
            std::string::npos)
      << rtf;
  EXPECT_EQ(rtf.substr(rtf.size() - 11), "\\par\\par\r}\r");
  EXPECT_TRUE(BalancedRTF(rtf));
}

TEST_F(FormatLayoutTest, HTMLFlavour) {
  PlayMoves(game, "e4 e5");
  game->SetEval(EvalCode(2 << kEvalMarkShift | 9));  // "!" and "(oo)", which the web does not show
  game->GotoPly(1);
  // The literal is split because "c3" would otherwise be read as more digits of the hex escape.
  game->SetNote(nullptr, "\xFA" "c3", 3);  // a figurine
  EXPECT_EQ(Formatted(game, kFmtHTML), "NN\r\r1. e4 {Nc3} 1... e5! \r");
}

TEST_F(FormatLayoutTest, DiagramEveryEighthPly) {
  prefs.Set(kPrefPrintOptions, 4 << 2);
  PlayShuffle(10);
  OutBuf out = FormattedBuf(game, kFmtStyled | kFmtDiagrams);
  std::string text = BufText(out);
  // The top border of a diagram: eight files between two corners, then the line end.
  std::string top(10, '\x97');
  top.front() = top.back() = '\xDC';
  top += '\r';
  size_t at = text.find(top);
  ASSERT_NE(at, std::string::npos);
  EXPECT_EQ(text.find(top, at + 1), std::string::npos);  // after ply 7 only
  EXPECT_LT(text.find("4. Ng1"), at);  // the position after seven plies
  EXPECT_GT(text.find("4. ... Ng8"), at);
  DisposeOutBuf(&out);
}

TEST_F(FormatLayoutTest, BookColumnsStartAtTheCurrentMove) {
  PlayShuffle(12);
  game->GotoPly(9);
  std::string text = Formatted(game, kFmtBook);
  // Ply 9 is White's fifth move, so the columns begin at 5 with two tabs per move number, one for
  // each side. Plies 1 to 8 stand above as running text.
  EXPECT_NE(text.find("5\t\t6\t\t7\t\t"), std::string::npos) << text;
  EXPECT_NE(text.find("1. Nf3 Nf6 2. Ng1 Ng8 3. Nf3 Nf6 4. Ng1 Ng8 \r\r"), std::string::npos) << text;
  EXPECT_NE(text.find("\r\rNf3\tNf6\tNg1\tNg8\t"), std::string::npos) << text;
}

TEST_F(FormatLayoutTest, TabbedBoldAndVariationsStayBalanced) {
  PlayMoves(game, "e4 e5 Nf3 Nc6");
  game->GotoPly(2);
  MoveErr err;
  game->MakeMove(game->GetChMove("d4", &err));
  PlayMoves(game, "exd4");
  game->SetGameState(nullptr);
  std::string text = Formatted(game, kFmtTabbed | kFmtBoldMain | kFmtAltParagraphs);
  EXPECT_NE(text.find("2. Nf3"), std::string::npos) << text;
  EXPECT_NE(text.find("(2. d4 exd4)"), std::string::npos) << text;
  OutBuf out = FormattedBuf(game, kFmtStyled | kFmtTabbed | kFmtBoldMain | kFmtPairPerLine | kFmtItalicVars);
  // The last run must be plain again: bold and italics that were switched on have also been
  // switched off.
  EXPECT_EQ(GetRun(&out, int16_t(RunCount(&out) - 1)).face, 0);
  DisposeOutBuf(&out);
}

}  // namespace
