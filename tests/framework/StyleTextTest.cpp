/*
 * Drives a styled text pane in a document window and checks that character faces survive cutting,
 * pasting, deleting, face commands and undo. SetUp empties the shared clipboard, builds the pane
 * and makes it the gopher. Each test then puts in a sample, selects part of it, sends keys or
 * commands, and compares the text with its bold runs bracketed. Undo goes through the document
 * rather than the pane, and a second undo in a row redoes what the first took back.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "DocTestSupport.h"
#include "framework/CClipboard.h"
#include "framework/CStyleText.h"
#include "framework/Commands.h"
#include "toolbox/memory/MacMemory.h"

namespace {

class StyleTextTest : public DocTest {
 protected:
  TextDoc* doc = nullptr;
  CStyleText* text = nullptr;

  void SetUp() override {
    DocTest::SetUp();
    gClipboard->EmptyScrap();
    doc = NewTextDoc("");
    doc->itsWindow->Select();
    text = new CStyleText;
    text->IStyleText(doc->itsWindow, doc, 200, 120, 10, 10, sizFixedLeft, sizFixedTop, -1);
    text->BecomeGopher(true);
  }
  void TearDown() override {
    gClipboard->EmptyScrap();
    DocTest::TearDown();
  }

  std::string Text() const {
    // The handle is only read here, not disposed, and its size gives the length, since there is no
    // terminator to look for.
    Handle h = text->GetTextHandle();
    return std::string(*h, size_t(GetHandleSize(h)));
  }
  void Key(char c) {
    EventRecord event{};
    event.what = keyDown;
    text->DoKeyDown(c, 0, &event);
  }
  void Select(int32_t start, int32_t end) {
    text->SetSelection(start, end, false);
    text->SelectionChanged();
  }
  // The text with its bold characters in capitals of brackets: "ab[cd]".
  std::string Faces() const {
    std::string out;
    bool inBold = false;
    std::string s = Text();
    for (size_t i = 0; i < s.size(); ++i) {
      TextStyle style;
      text->GetCharStyle(int32_t(i), &style);
      bool isBold = (style.tsFace & bold) != 0;
      // A bracket goes out only where boldness changes, and the return closes a run that reaches
      // the end: "plain BOLD" with its last four characters bold gives "plain [BOLD]".
      if (isBold != inBold) out += isBold ? '[' : ']';
      inBold = isBold;
      out += s[i];
    }
    return inBold ? out + ']' : out;
  }
  // "plain BOLD" with its second word bold.
  void SetStyled() {
    text->SetTextPtr("plain BOLD", 10);
    text->SetSelection(6, 10, false);
    text->SetFontStyle(bold);
  }
  void Undo() { doc->DoCommand(cmdUndo); }
};

// Cut, undo and redo keep the styles of the text and of the clipboard.
TEST_F(StyleTextTest, CutAndPasteKeepStyles) {
  SetStyled();
  // Offsets 4 to 8 are "n BO", so the cut crosses the face change and the clipboard must hold both
  // faces.
  Select(4, 8);
  text->DoCommand(cmdCut);
  EXPECT_EQ(Faces(), "plai[LD]");
  EXPECT_GT(gClipboard->DataSize('styl'), 0);
  Undo();
  EXPECT_EQ(Faces(), "plain [BOLD]");
  Undo();
  EXPECT_EQ(Faces(), "plai[LD]");
  // At offset 0 the neighbours are plain, so a bold "BO" after the paste can only have come from
  // the clipboard.
  Select(0, 0);
  text->DoCommand(cmdPaste);
  EXPECT_EQ(Faces(), "n [BO]plai[LD]");
  Undo();
  EXPECT_EQ(Faces(), "plai[LD]");
  Undo();
  EXPECT_EQ(Faces(), "n [BO]plai[LD]");
}

// Characters deleted by backspace and forward delete come back with their
// style.
TEST_F(StyleTextTest, DeletedCharactersUndoWithTheirStyle) {
  SetStyled();
  // From here three backspaces take "O", "B" and the space, and the x lands after "plain". All
  // four keys make one run, so a single undo restores everything.
  Select(8, 8);
  Key(8);
  Key(8);
  Key(8);
  Key('x');
  EXPECT_EQ(Faces(), "plainx[LD]");
  Undo();
  EXPECT_EQ(Faces(), "plain [BOLD]");

  Select(4, 4);
  EventRecord event{};
  event.what = keyDown;
  // Called directly because Key passes key code 0, and this key needs its own. From offset 4 the
  // three presses take "n", the space and "B".
  text->DoKeyDown(127, 117, &event);  // forward delete
  text->DoKeyDown(127, 117, &event);
  text->DoKeyDown(127, 117, &event);
  EXPECT_EQ(Faces(), "plai[OLD]");
  Undo();
  EXPECT_EQ(Faces(), "plain [BOLD]");
}

// Undo of a face change puts back the faces each character had.
TEST_F(StyleTextTest, StyleChangesUndoPerCharacter) {
  SetStyled();
  // The range 3 to 8 is "in BO", part plain and part bold, so undo can't simply give the whole
  // range one face.
  Select(3, 8);
  text->DoCommand(cmdPlain);
  EXPECT_EQ(Faces(), "plain BO[LD]");
  Undo();
  EXPECT_EQ(Faces(), "plain [BOLD]");
  Undo();
  EXPECT_EQ(Faces(), "plain BO[LD]");
  text->DoCommand(cmdAlignRight);
  EXPECT_EQ(text->GetAlignCmd(), cmdAlignRight);
  Undo();
  EXPECT_EQ(text->GetAlignCmd(), cmdAlignLeft);
}

TEST_F(StyleTextTest, ClipboardShowsStyledText) {
  SetStyled();
  Select(0, 10);
  text->DoCommand(cmdCopy);
  auto* clipboard = new CStyleTEClipboard;
  clipboard->IClipboard(app, true);
  Handle data = nullptr;
  ASSERT_TRUE(gClipboard->GetData('TEXT', &data));
  // Only the TEXT data is passed in, so the bold found at offset 9 shows that the view picks up
  // the styles too.
  auto* view = dynamic_cast<CStyleText*>(clipboard->MakeClipView('TEXT', data));
  ASSERT_NE(view, nullptr);
  TextStyle first, last;
  view->GetCharStyle(0, &first);
  view->GetCharStyle(9, &last);
  EXPECT_EQ(first.tsFace, normal);
  EXPECT_EQ(last.tsFace, bold);
  view->Dispose();
  clipboard->Dispose();
}

}  // namespace
