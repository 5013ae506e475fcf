/*
 * Text and style changes go into an OutBuf here, and the checks read back its characters and its
 * table of style runs. A run holds from its start offset to the start of the next, so most checks
 * pair an offset with a font, face, size or colour. Markup is handled by the descriptor gFmt
 * points at, so tests switch modes by repointing gFmt or changing the fixture's own copy. The
 * closing test turns option bits into format flags without a buffer.
 */
#include <gtest/gtest.h>

#include <string>

#include "FormatTestSupport.h"
#include "chess/ChessFontMap.h"
#include "chess/MoveInput.h"
#include "chess/OutBuf.h"
#include "chess/OutFormat.h"

namespace {

// A buffer written in the markup descriptor, notation font 3 size 10.
class OutBufTest : public testing::Test {
 protected:
  void SetUp() override {
    // A copy, so a test can set flags without changing the shared styleFmt.
    fmt = styleFmt;
    fmt.font = 3;
    gFmt = &fmt;
    gPrintFontMapping = nullptr;  // diagrams and RTF leave their map in force
    StartOutBuf(&out, 100);
  }
  void TearDown() override {
    DisposeOutBuf(&out);
    // fmt dies with the fixture, so the global must not keep pointing at it.
    gFmt = &aFmt;
  }
  void Put(const char* text) { OutputStr(&out, text); }
  std::string Text() const { return std::string(*out.text, size_t(out.length)); }

  TestPrefs prefs{{{kPrefNotationFont, 3}, {kPrefNotationSize, 10}}};
  OutFormat fmt{};
  OutBuf out{};
};

TEST_F(OutBufTest, RunsMergeAtOneOffsetAndWhenTheStyleReturns) {
  SetStyle(&out, kStyleFace, 0, 0, 0, black1Color);  // the table starts with the notation font
  EXPECT_EQ(RunCount(&out), 1);
  EXPECT_EQ(GetRun(&out, 0).font, 3);
  Put("ab");
  EXPECT_TRUE(SetStyle(&out, kStyleFace, 0, 1, 0, black1Color));
  SetStyle(&out, kStyleSize, 0, 0, 14, black1Color);
  EXPECT_EQ(RunCount(&out), 2);  // two changes at one offset: one run
  StyleRun r = GetRun(&out, 1);
  EXPECT_EQ(r.start, 2);
  EXPECT_EQ(r.face, 1);
  EXPECT_EQ(r.size, 14);
  // Both fields go in one call: run 0 has face 0 and size 10, so the run at offset 2 now equals
  // it.
  SetStyle(&out, kStyleFace | kStyleSize, 0, 0, 10, black1Color);
  EXPECT_EQ(RunCount(&out), 1);  // back to the style before: the run is gone
}

TEST_F(OutBufTest, ItalicIsAddedOtherFacesReplace) {
  SetStyle(&out, kStyleFace, 0, 1, 0, black1Color);
  SetStyle(&out, kStyleFace, 0, 2, 0, black1Color);
  EXPECT_EQ(GetRun(&out, 0).face, 3);
  // Faces 1 and 2 combined to 3, but 4 drops both bits.
  SetStyle(&out, kStyleFace, 0, 4, 0, black1Color);
  EXPECT_EQ(GetRun(&out, 0).face, 4);
}

TEST_F(OutBufTest, VariationMarkup) {
  Put("x <Var>1. e4</Var>y");
  EXPECT_EQ(Text(), "x 1. e4y");
  ASSERT_EQ(RunCount(&out), 3);
  // Tags take up no offsets: "x " puts the variation at 2, and its five characters end it at 7.
  StyleRun var = GetRun(&out, 1), after = GetRun(&out, 2);
  EXPECT_EQ(var.start, 2);
  EXPECT_EQ(var.size, fmt.varSize);
  EXPECT_EQ(var.color.blue, 65535);
  EXPECT_EQ(after.start, 7);
  EXPECT_EQ(after.size, 10);
  EXPECT_EQ(after.color.blue, 0);
}

TEST_F(OutBufTest, UnknownMarkupIsCopied) {
  Put("<u>x</u> a < b <Z>");
  EXPECT_EQ(Text(), "<u>x</u> a < b <Z>");
}

TEST_F(OutBufTest, PlainModeCopiesTags) {
  gFmt = PlainFormat();
  Put("<N>f3 <b>");
  EXPECT_EQ(Text(), "<N>f3 <b>");
  EXPECT_EQ(out.styles, nullptr);
}

TEST_F(OutBufTest, PieceTags) {
  PieceNames = gPieceNames[0];
  Put("<N>f3");
  EXPECT_EQ(Text(), "Nf3");
  ASSERT_EQ(RunCount(&out), 2);
  EXPECT_EQ(GetRun(&out, 0).face, 4);  // the letter underlined
  EXPECT_EQ(GetRun(&out, 1).start, 1);
  fmt.flags = kFmtFigurines;
  Put(" <K>");
  EXPECT_EQ(Text(), "Nf3 K");
  // The last run brings back the notation style after the figurine, so the figurine's is the one
  // before it.
  StyleRun figurine = GetRun(&out, int16_t(RunCount(&out) - 2));
  EXPECT_EQ(figurine.font, 54);
  EXPECT_EQ(figurine.size, 12);
}

TEST_F(OutBufTest, CurrentMarkStopsColourChanges) {
  Put("1. e4 ");
  EXPECT_EQ(SetCurPos(&out), 6);
  EXPECT_EQ(out.colorLimit, 6);
  Put("<Var>e5");
  StyleRun last = GetRun(&out, int16_t(RunCount(&out) - 1));
  EXPECT_EQ(last.size, fmt.varSize);
  EXPECT_EQ(last.color.red, 65535);  // still the mark's white
  EXPECT_EQ(last.color.blue, 65535);
}

TEST_F(OutBufTest, NotesTurnFigurinesIntoTags) {
  PieceNames = gPieceNames[0];
  gFmt = PlainFormat();
  // The literals are split because f and e are hex digits and would join the escape before them.
  OutputNote(&out, "\xFA" "f3 or \xFD" "e2", 10);
  EXPECT_EQ(Text(), "<N>f3 or <K>e2");
  aFmt.flags = kFmtHTML;
  OutputNote(&out, " \xF8", 2);
  EXPECT_EQ(Text(), "<N>f3 or <K>e2 P");
  aFmt.flags = 0;
}

TEST_F(OutBufTest, GrowsPastItsCapacity) {
  std::string longText(5000, 'x');
  Put(longText.c_str());
  EXPECT_EQ(out.length, 5000);
  EXPECT_GE(out.capacity, 5000);
  // Sizes alternate 9 and 10 and each "y" moves the offset, so no runs merge: 150 plus the first
  // make 151.
  for (int i = 0; i < 150; ++i) SetStyle(&out, kStyleSize, 0, 0, int16_t(9 + i % 2), black1Color), Put("y");
  EXPECT_EQ(RunCount(&out), 151);
  EXPECT_GE(out.runCapacity, 151);
}

TEST_F(OutBufTest, DroppedBlankTakesLaterRunsAlong) {
  Put("c5 ");
  SetStyle(&out, kStyleSize, 0, 0, 9, black1Color);
  // The run at 3 must move back to 2 with the text's end, or the bracket would get the old style.
  DropTrailingBlank(&out);
  Put(")");
  EXPECT_EQ(Text(), "c5)");
  EXPECT_EQ(GetRun(&out, 1).start, 2);
}

TEST(FmtStyleTest, OptionBits) {
  EXPECT_EQ(FmtStyle(0, 0x1000 | 0x400), 0);
  // The low bits are read as a number: 1 gives tabbed, 3 a different pair of flags.
  EXPECT_EQ(FmtStyle(1, 0x1000 | 0x400 | 1), 1 | kFmtTabbed);
  EXPECT_EQ(FmtStyle(0, 0x1000 | 0x400 | 3), kFmtCurrentLine | kFmtPairPerLine);
  // 0x1000 and 0x400 work in reverse: leaving them out sets these flags.
  EXPECT_EQ(FmtStyle(0, 0), kFmtNoBraces | kFmtFewParens);
  EXPECT_EQ(FmtStyle(0, 0x1000 | 0x400 | 0x40 | 0x80 | 0x200 | 0x800 | 0x2000 | 0x4000),
            kFmtLabelled | kFmtPrintLayout | kFmtBoldMain | kFmtAltParagraphs | kFmtItalicVars | kFmtFigurines);
}

}  // namespace
