/*
 * Drives a text edit pane in a real document window and checks its text, selection, styles, undo,
 * scrolling, printing and drawing. The fixture makes one pane and gives it the keyboard. Keys and
 * edit commands then go straight to the pane, while undo goes to the document, which holds the
 * last task. Most checks read the TextEdit record behind the pane or the pane's text handle, and
 * the printing and static text tests read back pixels instead. The clipboard is shared by the
 * whole program, so it is emptied before and after each test.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "DisplayTest.h"
#include "DocTestSupport.h"
#include "foundation/CRunArray.h"
#include "foundation/Failure.h"
#include "framework/CBartender.h"
#include "framework/CClipboard.h"
#include "framework/CEditText.h"
#include "framework/CPrinter.h"
#include "framework/CScrollPane.h"
#include "framework/CTextEditTask.h"
#include "framework/Commands.h"
#include "framework/Utilities.h"
#include "toolbox/memory/MacMemory.h"
#include "toolbox/menus/Menus.h"
#include "toolbox/quickdraw/QuickDraw.h"
#include "toolbox/text/Fonts.h"

namespace {

// cmdRight and cmdLeft are also what GetAlignCmd gives back, so the same constant is sent and
// compared.
enum : int32_t { cmdPlain = 30, cmdBold = 31, cmdItalic = 32, cmdRight = 40, cmdLeft = 41, cmdDouble = 52 };
constexpr unsigned char kFwdDeleteKey = 117;
constexpr unsigned char kRightArrowKey = 124;

// One 200 x 120 pane at (10, 10) of an empty document's window. The tests on scrolling, printing
// and static text rely on that place and size in their numbers.
class EditTextTest : public DocTest {
 protected:
  TextDoc* doc = nullptr;
  CEditText* text = nullptr;

  void SetUp() override {
    DocTest::SetUp();
    gClipboard->EmptyScrap();
    doc = NewTextDoc("");
    doc->itsWindow->Select();
    text = new CEditText;
    text->IEditText(doc->itsWindow, doc, 200, 120, 10, 10, sizFixedLeft, sizFixedTop, -1);
    // Makes the pane the active one, which is also what sets gEditText; the tests on disposal and
    // printing start from that.
    text->BecomeGopher(true);
  }
  void TearDown() override {
    gClipboard->EmptyScrap();
    DocTest::TearDown();
  }

  // The handle's size is the text's length; no terminating zero is looked for.
  std::string Text() const {
    Handle h = text->GetTextHandle();
    return std::string(*h, GetHandleSize(h));
  }
  // Calls the pane's key handler directly, with no event loop in between, so the result can be
  // checked on the next line. The character and key code travel as arguments; the event carries
  // just its kind and the modifiers.
  void Key(char c, unsigned char keyCode = 0, EventModifiers modifiers = 0) {
    EventRecord event{};
    event.what = keyDown;
    event.modifiers = modifiers;
    text->DoKeyDown(c, keyCode, &event);
  }
  void Type(const char* s) {
    for (; *s; ++s) Key(*s);
  }
  // Replaces the whole text from code. The tests take this as no user edit: it leaves no task to
  // undo.
  void Set(const char* s) { text->SetTextPtr(s, int32_t(std::strlen(s))); }
  // Offsets lie between characters, so equal ends make a caret: (5, 5) in "hello" is behind the
  // last letter.
  void Select(int32_t start, int32_t end) {
    text->SetSelection(start, end, false);
    text->SelectionChanged();
  }
  std::pair<int32_t, int32_t> Selection() const {
    int32_t s, e;
    text->GetSelection(&s, &e);
    return {s, e};
  }
  static std::string Clip() {
    Handle h = nullptr;
    if (!gClipboard->GetData('TEXT', &h)) return "<none>";
    std::string s(*h, GetHandleSize(h));
    DisposeHandle(h);
    return s;
  }
  // The handle stays the caller's after PutData and is disposed here. It is sized without a
  // terminating zero, so Clip gives back exactly s.
  static void PutClip(const char* s) {
    Handle h = NewHandle(Size(std::strlen(s)));
    std::memcpy(*h, s, std::strlen(s));
    gClipboard->PutData('TEXT', h);
    DisposeHandle(h);
  }
  // A single level that toggles: the first call undoes the last task, and a second call in a row
  // redoes it.
  void Undo() { doc->DoCommand(cmdUndo); }
  static bool Enabled(int32_t command) {
    int16_t menuID, item;
    MenuRef menu;
    gBartender->FindMenuItem(command, &menuID, &menu, &item);
    return menu && IsMenuItemEnabled(menu, MenuItemIndex(item));
  }
};

// Text settings go to a text pane through its own operations (a face
// toggles its bits there), or without one to the current port.
TEST_F(EditTextTest, TextSpecGoesToThePaneOrThePort) {
  SetTextSpec(text, kFontIDSerif, 14, bold);
  // Bold is already set, so toggling bold and italic together clears bold and sets italic: only
  // italic is left.
  SetTextSpec(text, kFontIDSerif, 14, bold | italic);
  const TERec& te = **text->macTE;
  EXPECT_EQ(te.txFont, kFontIDSerif);
  EXPECT_EQ(te.txSize, 14);
  EXPECT_EQ(te.txFace, italic);
  // Makes the pane's port current, and the call without a pane then writes to that port.
  text->Prepare();
  GrafPtr port = GetQDGlobalsThePort();
  SetTextSpec(nullptr, kFontIDMono, 9, bold);
  EXPECT_EQ(GetPortTextFont(port), kFontIDMono);
  EXPECT_EQ(GetPortTextSize(port), 9);
  EXPECT_EQ(GetPortTextFace(port), bold);
  // Leaves the port with font, size and face 0 instead of the bold setting made above.
  SetTextSpec(nullptr, 0, 0, 0);
}

// Three keys make one task, so one undo empties the text and the next brings back all of "abc"
// with the caret behind it at 3.
TEST_F(EditTextTest, TypingUndoesAndRedoesAsOneTask) {
  Type("abc");
  EXPECT_EQ(Text(), "abc");
  EXPECT_TRUE(doc->dirty);
  Undo();
  EXPECT_EQ(Text(), "");
  EXPECT_EQ(Selection(), std::make_pair(0, 0));
  Undo();
  EXPECT_EQ(Text(), "abc");
  EXPECT_EQ(Selection(), std::make_pair(3, 3));
}

// The key replaces the selected "xy", giving "Qz". The undo has to restore both the replaced
// characters and the selection (0, 2) over them.
TEST_F(EditTextTest, TypingOverSelectionRestoresIt) {
  Set("xyz");
  Select(0, 2);
  Key('Q');
  EXPECT_EQ(Text(), "Qz");
  Undo();
  EXPECT_EQ(Text(), "xyz");
  EXPECT_EQ(Selection(), std::make_pair(0, 2));
  Undo();
  EXPECT_EQ(Text(), "Qz");
}

// Two backspaces leave "hel" and typing makes it "help!". All four keys are one task, although the
// first two removed text that was there before it began.
TEST_F(EditTextTest, BackspaceOverOldTextUndoes) {
  Set("hello");
  Select(5, 5);
  Key(8);
  Key(8);
  Type("p!");
  EXPECT_EQ(Text(), "help!");
  Undo();
  EXPECT_EQ(Text(), "hello");
  Select(0, 0);
  Key(8);  // at the very start: nothing
  EXPECT_EQ(Text(), "hello");
}

// Undo of a forward delete past the typed text gives back exactly the
// text as it was.
TEST_F(EditTextTest, FwdDeleteAfterTypingUndoesExactly) {
  Set("XYZ");
  Select(0, 0);
  Type("ab");
  // The typed text stands as "abXYZ" here, and the key takes the X behind the caret. One undo must
  // therefore remove the two typed characters and also put the X back.
  Key(127, kFwdDeleteKey);
  EXPECT_EQ(Text(), "abYZ");
  Undo();
  EXPECT_EQ(Text(), "XYZ");
  Undo();
  EXPECT_EQ(Text(), "abYZ");
}

TEST_F(EditTextTest, CutCopyPasteThroughTheClipboard) {
  // A known earlier content, so that undoing the cut can be seen to restore the clipboard as well
  // as the text.
  PutClip("old");
  Set("one two");
  Select(0, 4);
  text->DoCommand(cmdCut);
  EXPECT_EQ(Text(), "two");
  EXPECT_EQ(Clip(), "one ");
  // Neither Set nor the cut marks the document as changed, unlike typing and the style commands.
  EXPECT_FALSE(doc->dirty);
  Undo();
  EXPECT_EQ(Text(), "one two");
  EXPECT_EQ(Clip(), "old");
  Undo();
  EXPECT_EQ(Text(), "two");
  EXPECT_EQ(Clip(), "one ");

  // The redone cut left "one " on the clipboard, so a paste at the end of "two" gives "twoone ".
  Select(3, 3);
  text->DoCommand(cmdPaste);
  EXPECT_EQ(Text(), "twoone ");
  Undo();
  EXPECT_EQ(Text(), "two");

  Select(0, 2);
  text->DoCommand(cmdCopy);
  EXPECT_EQ(Clip(), "tw");
  // A copy is a task too: undoing it changes the clipboard alone, from "tw" back to "one ".
  Undo();
  EXPECT_EQ(Clip(), "one ");
  EXPECT_EQ(Text(), "two");

  // The selection is still (0, 2) after the undone copy, so clearing leaves "o".
  text->DoCommand(cmdClear);
  EXPECT_EQ(Text(), "o");
  Undo();
  EXPECT_EQ(Text(), "two");
}

TEST_F(EditTextTest, ReadOnlyPaneRefusesEdits) {
  Set("fixed");
  // The arguments are editable, selectable and stylable, in the order GetSpecification returns
  // them. Here the text can only be selected.
  text->Specify(false, true, false);
  Select(0, 5);
  Type("x");
  text->DoCommand(cmdCut);
  text->DoCommand(cmdClear);
  // Something to paste, so the refusal below comes from the pane and not from an empty clipboard.
  PutClip("p");
  text->DoCommand(cmdPaste);
  EXPECT_EQ(Text(), "fixed");
  EXPECT_EQ(doc->lastTask, nullptr);
  text->DoCommand(cmdBold);
  EXPECT_EQ(doc->lastTask, nullptr);
  // Copying needs a selection but no right to edit, so it still works and replaces "p".
  text->DoCommand(cmdCopy);
  EXPECT_EQ(Clip(), "fixed");
}

TEST_F(EditTextTest, MenusFollowSelectionAndSpecification) {
  struct Case {
    Boolean editable;
    int32_t start, end;
    Boolean clip;
    Boolean copy, cut, paste;
  };
  // Copy needs a selection, cut and clear need an editable one, and paste needs an editable pane
  // and text on the clipboard. The last case has a selection and a full clipboard but is
  // read-only, so copy alone is left.
  const Case cases[] = {
      {true, 0, 0, false, false, false, false}, {true, 0, 2, false, true, true, false},
      {true, 0, 0, true, false, false, true},   {false, 0, 2, true, true, false, false},
  };
  Set("abcd");
  for (const Case& c : cases) {
    text->Specify(c.editable, true, true);
    Select(c.start, c.end);
    gClipboard->EmptyScrap();
    if (c.clip) PutClip("x");
    // All are switched off first, so an item found enabled was enabled by this UpdateMenus and is
    // not left over from the case before.
    for (int32_t command : {cmdCut, cmdCopy, cmdPaste, cmdClear, cmdSelectAll}) gBartender->DisableCmd(command);
    text->UpdateMenus();
    EXPECT_EQ(Enabled(cmdCopy), c.copy);
    EXPECT_EQ(Enabled(cmdCut), c.cut);
    EXPECT_EQ(Enabled(cmdClear), c.cut);
    EXPECT_EQ(Enabled(cmdPaste), c.paste);
  }
}

TEST_F(EditTextTest, StyleCommandsUndoAndRedo) {
  Set("styled");
  text->DoCommand(cmdBold);
  EXPECT_EQ((**text->macTE).txFace, bold);
  EXPECT_TRUE(doc->dirty);
  // Each style command changes its own bit and is its own task, so the undo below takes back
  // italic and keeps bold.
  text->DoCommand(cmdItalic);
  EXPECT_EQ((**text->macTE).txFace, bold | italic);
  Undo();
  EXPECT_EQ((**text->macTE).txFace, bold);
  Undo();
  EXPECT_EQ((**text->macTE).txFace, bold | italic);
  // Plain clears both bits at once, and its undo has to bring back both.
  text->DoCommand(cmdPlain);
  EXPECT_EQ((**text->macTE).txFace, normal);
  Undo();
  EXPECT_EQ((**text->macTE).txFace, bold | italic);

  text->DoCommand(cmdRight);
  EXPECT_EQ(text->GetAlignCmd(), cmdRight);
  Undo();
  EXPECT_EQ(text->GetAlignCmd(), cmdLeft);
  Undo();
  EXPECT_EQ(text->GetAlignCmd(), cmdRight);

  int16_t single = (**text->macTE).lineHeight;
  text->DoCommand(cmdDouble);
  EXPECT_EQ((**text->macTE).lineHeight, 2 * single);
  Undo();
  EXPECT_EQ((**text->macTE).lineHeight, single);
}

TEST_F(EditTextTest, LinesCountFromZeroAndHeightsFromOne) {
  Set("a\r");
  EXPECT_EQ(text->FindLine(2), 1);
  EXPECT_EQ(text->GetNumLines(), 2);
  Set("a");
  EXPECT_EQ(text->FindLine(1), 0);
  EXPECT_EQ(text->GetNumLines(), 1);
  Set("a\rb\rc");
  int32_t lh = text->Get1Height(1);
  EXPECT_GT(lh, 0);
  EXPECT_EQ(text->GetHeight(0, 2), 2 * lh);
  EXPECT_EQ(text->FindLine(2), 1);
  EXPECT_EQ(text->FindLine(5), 2);
}

TEST_F(EditTextTest, TooLongTextIsRefusedBeforeChange) {
  std::string full(CEditText::kMaxLength, 'a');
  Set(full.c_str());
  Select(CEditText::kMaxLength, CEditText::kMaxLength);
  int16_t failed = 0;
  // TypeChar is called directly so that its failure arrives at this handler; failed stays 0 if
  // none is raised.
  TRY { text->TypeChar('b', 0); }
  CATCH(code) { failed = code; }
  ENDTRY
  EXPECT_EQ(failed, paramErr);
  EXPECT_EQ(text->GetLength(), CEditText::kMaxLength);
  // A backspace must still work on a full text, or the user could not get below the limit again.
  text->TypeChar(8, 0);
  EXPECT_EQ(text->GetLength(), CEditText::kMaxLength - 1);
}

// The global must be cleared along with the pane, or it would point at a disposed object.
TEST_F(EditTextTest, DisposedActivePaneClearsGlobal) {
  EXPECT_EQ(gEditText, text);
  text->Dispose();
  text = nullptr;
  EXPECT_EQ(gEditText, nullptr);
}

TEST_F(EditTextTest, ClipboardShowsItsTextReadOnly) {
  PutClip("clip text");
  gClipboard->Toggle();
  auto* view = dynamic_cast<CEditText*>(gClipboard->itsContents);
  ASSERT_NE(view, nullptr);
  // This handle is the view's own text, so it is not disposed, unlike the one GetData gives out.
  Handle h = view->GetTextHandle();
  EXPECT_EQ(std::string(*h, GetHandleSize(h)), "clip text");
  Boolean canEdit, selectable, canStyle;
  view->GetSpecification(&canEdit, &selectable, &canStyle);
  EXPECT_FALSE(canEdit || selectable || canStyle);
  LongRect frame;
  view->GetFrame(&frame);
  LongRect pane;
  gClipboard->itsScrollPane->GetInterior(&pane);
  // The text is as high as the scroll pane's interior less 4 points, even though it holds a single
  // line.
  EXPECT_EQ(frame.bottom - frame.top, pane.bottom - pane.top - 4);
  gClipboard->Toggle();
}

}  // namespace

namespace {

// Typing past the bottom scrolls the caret into view; End goes to the last
// line and Home back to the top.
TEST_F(EditTextTest, ScrollsToCaretAndEnd) {
  auto* scroll = new CScrollPane;
  scroll->IScrollPane(doc->itsWindow, doc, 220, 100, 0, 150, sizFixedLeft, sizFixedTop, false, true, false);
  auto* longText = new CEditText;
  // Made 1 x 1, as its real size comes from FitToEnclosure once the scroll pane has it as its
  // panorama.
  longText->IEditText(scroll, doc, 1, 1, 0, 0, sizElastic, sizElastic, -1);
  scroll->InstallPanorama(longText);
  longText->FitToEnclosure(true, true);
  std::string lines;
  // Forty returns make 41 lines, the last one empty, which is where the caret goes.
  for (int i = 0; i < 40; ++i) lines += "line\r";
  longText->SetTextPtr(lines.data(), int32_t(lines.size()));
  longText->SetSelection(int32_t(lines.size()), int32_t(lines.size()), false);
  longText->ScrollToSelection();
  LongPt at;
  longText->GetPosition(&at);
  int32_t bottom = longText->GetHeight(0, longText->GetNumLines());
  // The view's lower edge must lie within one line of the text's end, which allows for a view that
  // stops at a line boundary.
  EXPECT_GT(at.v, 0);
  EXPECT_LE(at.v + longText->height, bottom);
  EXPECT_GE(at.v + longText->height, bottom - longText->Get1Height(1));

  EventRecord event{};
  event.what = keyDown;
  longText->DoKeyDown(0, 115, &event);  // Home
  longText->GetPosition(&at);
  EXPECT_EQ(at.v, 0);
  longText->DoKeyDown(0, 119, &event);  // End
  longText->GetPosition(&at);
  EXPECT_EQ(at.v, bottom - scroll->vSpan);
}

}  // namespace

namespace {

// A printed page holds every line of its strip, also those below the
// pane's frame, and shows no selection; the screen gets it back after.
TEST_F(EditTextTest, PrintedPagesHoldTheirLinesWithoutTheSelection) {
  // This document is made for its printer alone; the text printed is still the fixture's pane.
  TextDoc* printable = NewTextDoc("", true);
  CPrinter* printer = printable->itsPrinter;
  std::string lines;
  for (int i = 0; i < 40; ++i) lines += "line\r";
  Set(lines.c_str());
  // With everything selected, a highlight drawn on paper would show up in the pixel scan.
  text->SelectAll(true);
  ASSERT_EQ(gEditText, text);
  const int32_t lh = text->Get1Height(1);
  ASSERT_GT(lh, 0);
  int16_t width = 200, height = 300;
  text->Paginate(printer, width, height);
  // Whole lines only: with lines of 16 points, a page of 300 would hold 18.
  const int32_t pageLines = height / lh;

  // Larger than the page on both sides, so lines printed beyond the page would land on it and be
  // found.
  World paper{32, Rect{0, 0, 400, 400}};
  GrafPtr screen;
  GetPort(&screen);
  text->AboutToPrint(&width, &height);
  SetGWorld(paper, nullptr);
  text->PrintPage(1, width, height, printer);
  text->DonePrinting();
  // Printing may leave another port or origin current, and GetCPixel reads local coordinates of
  // the current port, so both are set again before the scan.
  SetGWorld(paper, nullptr);
  SetOrigin(0, 0);
  int16_t lowestInk = -1;
  bool highlighted = false;
  // Rows are read downwards, so lowestInk ends at the lowest dark row. Text is black or grey with
  // equal channels; a pixel with unequal ones counts as highlight.
  for (int16_t v = 0; v < 400; ++v)
    for (int16_t h = 0; h < 400; ++h) {
      RGBColor c;
      GetCPixel(h, v, &c);
      if (c.red < 0x8000 && c.green < 0x8000 && c.blue < 0x8000) lowestInk = v;
      if (c.red != c.green || c.green != c.blue) highlighted = true;
    }
  SetPort(screen);
  EXPECT_FALSE(highlighted) << "no selection on paper";
  EXPECT_GT(lowestInk, 10 + 120) << "lines below the pane's frame are printed";
  EXPECT_LE(lowestInk, 10 + pageLines * lh) << "and none of the next page";
  EXPECT_TRUE((**text->macTE).active) << "the selection shows again";
  const Rect& view = (**text->macTE).viewRect;
  EXPECT_EQ(view.bottom - view.top, 120) << "the view is the pane's again";
  printable->Dispose();
}

// Pages start at 0, 96, 192: every page of 100 points holds 8 lines of 12.
TEST_F(EditTextTest, PagesBreakBetweenLines) {
  TextDoc* printable = NewTextDoc("", true);
  CPrinter* printer = printable->itsPrinter;
  (**text->macTE).lineHeight = 12;
  // With "end" this makes 21 lines of 12 points, or 252 in all: pages of 8, 8 and 5 lines, hence
  // three rows.
  std::string lines;
  for (int i = 0; i < 20; ++i) lines += "line\r";
  lines += "end";
  Set(lines.c_str());
  (**text->macTE).lineHeight = 12;
  // Both ways of finding the page breaks must agree when all lines are equally high.
  for (Boolean fixed : {true, false}) {
    text->fixedLineHeights = fixed;
    text->Paginate(printer, 300, 100);
    int16_t columns, rows;
    printer->GetStripCount(&columns, &rows);
    EXPECT_EQ(rows, 3) << fixed;
    EXPECT_EQ(printer->itsStripHeights->GetValue(1), 96) << fixed;
    EXPECT_EQ(printer->itsStripHeights->GetValue(2), 96) << fixed;
  }
  printable->Dispose();
}

}  // namespace

namespace {

// A static text filled by code draws all of it, not its first 255
// characters: the full text reaches lines further down than its start.
TEST_F(EditTextTest, StaticTextDrawsItsWholeText) {
  ASSERT_TRUE(gSystem.flags & kSystemAquaMenus);
  // The label lies over the same part of the window, so the fixture's pane must not add ink.
  text->Hide();
  auto* label = new CEditText;
  label->IEditText(doc->itsWindow, doc, 250, 185, 10, 5, sizFixedLeft, sizFixedTop, -1);
  label->Specify(false, false, false);
  std::string words;
  // 400 characters, well past the 255 a Pascal string can hold.
  for (int i = 0; i < 80; ++i) words += "word ";
  // Sets the label's text, redraws the window and gives the lowest row with ink, or -1 for none.
  // The scan covers just the label's own rectangle, rows 5 to 189 and columns 10 to 259.
  auto lowestInk = [&](const std::string& s) {
    label->SetTextPtr(s.data(), int32_t(s.size()));
    doc->itsWindow->Update();
    doc->itsWindow->Prepare();
    int16_t lowest = -1;
    for (int16_t v = 5; v < 190; ++v)
      for (int16_t h = 10; h < 260; ++h) {
        RGBColor c;
        GetCPixel(h, v, &c);
        if (c.red < 0xE000) lowest = v;  // the inactive grey too
      }
    return lowest;
  };
  int16_t cut = lowestInk(words.substr(0, 255));
  int16_t whole = lowestInk(words);
  // Shows that the short text drew something, so that the comparison below means more than ink
  // against a blank label.
  EXPECT_GT(cut, 5);
  EXPECT_GT(whole, cut);
}

}  // namespace
