/*
 * Writes text and style changes into the formatter's output buffer, appends the buffer to the
 * console window and checks the characters and style runs that reach its text pane.
 */
#include <gtest/gtest.h>

#include <string>

#include "AppTestSupport.h"
#include "chess/OutBuf.h"
#include "chess/OutFormat.h"
#include "database/FormattedOutput.h"
#include "foundation/Logging.h"
#include "framework/CDisplayText.h"
#include "framework/CWASTEText.h"
#include "toolbox/memory/MacMemory.h"

namespace {

class FormattedOutputTest : public AppTest {
 protected:
  void TearDown() override {
    // The console, the print switch and the hooks are globals, so they are reset here or the next
    // test would inherit them.
    if (gConsole) gConsole->Dispose();
    gEnablePrintf = false;
    gTextWindowHooks = {};
    AppTest::TearDown();
  }
};

// Runs of the formatter's buffer become the console's style runs.
TEST_F(FormattedOutputTest, ConsoleShowsTheBufferWithItsRuns) {
  ASSERT_EQ(gFmt, &aFmt);
  freopenw(nullptr);
  ASSERT_NE(gConsole, nullptr);
  OutBuf out;
  StartOutBuf(&out, 100);
  OutputStr(&out, "1. e4 ");
  SetStyle(&out, kStyleFace | kStyleSize | kStyleColor, 0, 1, 14, RGBColor{0, 0, 65535});
  OutputStr(&out, "e5");
  SetStyle(&out, kStyleFace | kStyleSize | kStyleColor, 0, 0, 10, RGBColor{0, 0, 0});
  OutputStr(&out, "\n2. Nf3");
  AppendOutBuf(gConsole, out);
  DisposeOutBuf(&out);

  CWASTEText* pane = gConsole->TextPane();
  Handle h = pane->GetTextHandle();
  // The newline arrives as a carriage return, still one character, so offsets count alike in both
  // texts.
  EXPECT_EQ(std::string(*h, size_t(GetHandleSize(h))), "1. e4 e5\r2. Nf3");
  TextStyle before, moved, after;
  pane->GetCharStyle(0, &before);
  // "1. e4 " takes offsets 0 to 5, so 6 is the e of "e5" and 9 the 2 after the return.
  pane->GetCharStyle(6, &moved);
  pane->GetCharStyle(9, &after);
  EXPECT_EQ(moved.tsFace, bold);
  EXPECT_EQ(moved.tsSize, 14);
  EXPECT_EQ(moved.tsColor, (RGBColor{0, 0, 65535}));
  EXPECT_EQ(before.tsFace, normal);
  EXPECT_EQ(after.tsFace, normal);
  EXPECT_EQ(after.tsSize, 10);
  EXPECT_EQ(moved.tsFont, after.tsFont);
}

}  // namespace
