/*
 * Tests the WASTE-based text pane inside a scroll pane: typing, clipboard commands, dragging,
 * styles, menu marks, read-only mode, failed allocations, far scrolling and page breaks. Edits go
 * in as keys, commands or direct calls on the pane, and the tests read back text, styles and the
 * document's last task. Undo is sent to the document, where one task is kept and flipped between
 * undone and redone, so Undo twice brings an edit back. SetUp and TearDown empty the shared
 * clipboard, so that no test sees another's data.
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
#include "framework/CPrinter.h"
#include "framework/CScrollPane.h"
#include "framework/CWASTEText.h"
#include "framework/Commands.h"
#include "toolbox/memory/MacMemory.h"
#include "toolbox/menus/Menus.h"
#include "toolbox/quickdraw/QuickDraw.h"
#include "toolbox/styledtext/StyledText.h"

namespace {

constexpr RGBColor kRedColor{65535, 0, 0};

class WASTETextTest : public DocTest {
 protected:
  TextDoc* doc = nullptr;
  CScrollPane* scroll = nullptr;
  CWASTEText* text = nullptr;

  void SetUp() override {
    DocTest::SetUp();
    gClipboard->EmptyScrap();
    doc = NewTextDoc("");
    doc->itsWindow->Select();
    scroll = new CScrollPane;
    scroll->IScrollPane(doc->itsWindow, doc, 220, 120, 10, 10, sizFixedLeft, sizFixedTop, false, true, false);
    text = new CWASTEText;
    // The 1 by 1 size is a placeholder. Once the pane is installed in the scroll pane,
    // FitToEnclosure gives it its real size, so that call has to come after InstallPanorama.
    text->IWASTEText(scroll, doc, 1, 1, 0, 0, sizElastic, sizElastic, -1, nullptr);
    scroll->InstallPanorama(text);
    text->FitToEnclosure(true, true);
    text->BecomeGopher(true);
  }
  void TearDown() override {
    // Comes first, so that a test that stopped halfway cannot leave allocations failing during the
    // teardown.
    TBFailAllocations(-1, 0);
    gClipboard->EmptyScrap();
    DocTest::TearDown();
  }

  std::string Text() const {
    Handle h = text->GetTextHandle();
    return std::string(*h, size_t(GetHandleSize(h)));
  }
  void Key(char c, unsigned char keyCode = 0) {
    EventRecord event{};
    event.what = keyDown;
    text->DoKeyDown(c, keyCode, &event);
  }
  void Type(const char* s) {
    for (; *s; ++s) Key(*s);
  }
  // The length is passed along, so the text may hold any bytes.
  void Set(const std::string& s) { text->SetTextPtr(s.data(), int32_t(s.size())); }
  void Select(int32_t start, int32_t end) {
    text->SetSelection(start, end, false);
    text->SelectionChanged();
  }
  std::pair<int32_t, int32_t> Selection() const {
    int32_t s, e;
    text->GetSelection(&s, &e);
    return {s, e};
  }
  TextStyle StyleAt(int32_t offset) const {
    TextStyle style;
    text->GetCharStyle(offset, &style);
    return style;
  }
  static std::string Clip() {
    Handle h = nullptr;
    if (!gClipboard->GetData('TEXT', &h)) return "<none>";
    std::string s(*h, size_t(GetHandleSize(h)));
    // Unlike the handle in Text, this one is the caller's to dispose once its bytes are copied.
    DisposeHandle(h);
    return s;
  }
  static void PutClip(const char* s) {
    Handle h = NewHandle(Size(std::strlen(s)));
    std::memcpy(*h, s, std::strlen(s));
    gClipboard->PutData('TEXT', h);
    DisposeHandle(h);
  }
  void Undo() { doc->DoCommand(cmdUndo); }
  static bool Enabled(int32_t command) {
    int16_t menuID, item;
    MenuRef menu;
    gBartender->FindMenuItem(command, &menuID, &menu, &item);
    // A command that is in no menu counts as not enabled.
    return menu && IsMenuItemEnabled(menu, MenuItemIndex(item));
  }
  // Asks the WASTE instance itself for its flag rather than relying on what the pane believes.
  Boolean ReadOnly() const { return WEFeatureFlag(weFReadOnly, weBitTest, text->itsWE) != 0; }
};

// Each keystroke reports a task; one undo takes back the whole run of
// typing, and the Undo item names it.
TEST_F(WASTETextTest, TypingUndoesAndRedoesAsOneRun) {
  Type("abc");
  EXPECT_EQ(Text(), "abc");
  EXPECT_TRUE(doc->dirty);
  ASSERT_NE(doc->lastTask, nullptr);
  EXPECT_TRUE(member(doc->lastTask, CWASTETask));
  EXPECT_EQ(doc->lastTask->GetNameIndex(), 1);
  Undo();
  EXPECT_EQ(Text(), "");
  // The task stays the document's last one after being undone, which is how the next Undo can redo
  // it.
  EXPECT_TRUE(doc->lastTask->IsUndone());
  Undo();
  EXPECT_EQ(Text(), "abc");
  EXPECT_EQ(Selection(), std::make_pair(3, 3));
  // Typing goes on from the caret that the redo put back at 3, so the backspace takes the "c".
  Key(8);
  EXPECT_EQ(Text(), "ab");
}

TEST_F(WASTETextTest, CutCopyPasteThroughTheClipboard) {
  Set("one two");
  // Four characters, "one " with its space, so "two" is left.
  Select(0, 4);
  text->DoCommand(cmdCut);
  EXPECT_EQ(Text(), "two");
  EXPECT_EQ(Clip(), "one ");
  EXPECT_EQ(doc->lastTask->GetNameIndex(), 2);
  Undo();
  EXPECT_EQ(Text(), "one two");
  Undo();
  EXPECT_EQ(Text(), "two");

  Select(3, 3);
  text->DoCommand(cmdPaste);
  EXPECT_EQ(Text(), "twoone ");
  EXPECT_EQ(doc->lastTask->GetNameIndex(), 4);
  Undo();
  EXPECT_EQ(Text(), "two");
  Undo();
  EXPECT_EQ(Text(), "twoone ");
  // An odd number of undos leaves the paste undone: the next part starts from "two".
  Undo();

  Select(0, 2);
  CTask* before = doc->lastTask;
  text->DoCommand(cmdCopy);
  EXPECT_EQ(Clip(), "tw");
  EXPECT_EQ(doc->lastTask, before);  // copying makes no task

  // Copying left the selection 0 to 2 in place, so this removes "tw".
  text->DoCommand(cmdClear);
  EXPECT_EQ(Text(), "o");
  EXPECT_EQ(doc->lastTask->GetNameIndex(), 5);
  Undo();
  EXPECT_EQ(Text(), "two");
  Undo();
  EXPECT_EQ(Text(), "o");
}

// A selection dragged with the mouse moves, and the move is a task of its
// own kind that undoes and redoes.
TEST_F(WASTETextTest, DraggedSelectionIsATask) {
  Set("alpha beta gamma");
  Select(0, 6);
  auto global = [&](int32_t offset) {
    LongPt at;
    text->GetCharPoint(offset, &at);
    // A one-point box just inside the character's top left corner, 2 down and 1 right, keeps the
    // mouse clear of the boundary with the previous character or line. Only its corner is used
    // after the conversion.
    LongRect spot{at.v + 2, at.h + 1, at.v + 3, at.h + 2};
    Rect r;
    text->FrameToGlobalR(&spot, &r);
    return Point{r.top, r.left};
  };
  // Offset 2 is inside the selected "alpha ", so the press starts a drag instead of a new
  // selection. Offset 16 is the end of the text.
  Point from = global(2), to = global(16);
  host.MouseDown(from);
  host.ScriptWait(1);
  host.MouseMove(to);
  host.ScriptWait(1);
  host.MouseUp(to);
  EventRecord e;
  // The scripted move and release are left for the drag itself to read; only the press is fetched
  // here.
  ASSERT_TRUE(WaitNextEvent(mDownMask, &e, 0, nullptr));
  doc->itsWindow->DispatchClick(&e);
  EXPECT_EQ(Text(), "beta gammaalpha ");
  ASSERT_NE(doc->lastTask, nullptr);
  EXPECT_EQ(doc->lastTask->GetNameIndex(), 7);
  Undo();
  EXPECT_EQ(Text(), "alpha beta gamma");
  Undo();
  EXPECT_EQ(Text(), "beta gammaalpha ");
}

// Faces toggle, colours set, and each undoes and redoes.
TEST_F(WASTETextTest, StyleCommandsUndoAndRedo) {
  Set("styled text");
  Select(0, 6);
  text->DoCommand(cmdBold);
  EXPECT_EQ(StyleAt(0).tsFace, bold);
  // The selection ends at 6, so offset 7, the "t" of "text", shows that the face did not spread.
  EXPECT_EQ(StyleAt(7).tsFace, normal);
  EXPECT_EQ(doc->lastTask->GetNameIndex(), 6);
  Undo();
  EXPECT_EQ(StyleAt(0).tsFace, normal);
  Undo();
  EXPECT_EQ(StyleAt(0).tsFace, bold);
  // The second undo above had made the text bold again, which is why the same command now clears
  // the face.
  text->DoCommand(cmdBold);  // toggles back
  EXPECT_EQ(StyleAt(0).tsFace, normal);

  text->DoCommand(cmdFirstColor + 1);  // red
  EXPECT_EQ(StyleAt(0).tsColor, kRedColor);
  Undo();
  EXPECT_EQ(StyleAt(0).tsColor, (RGBColor{0, 0, 0}));

  text->DoCommand(cmdAlignRight);
  EXPECT_EQ(text->GetAlignCmd(), cmdAlignRight);
  // The command leaves the spacing single: this pane does not take on double spacing.
  text->DoCommand(cmdDouble);
  EXPECT_EQ(text->GetSpacingCmd(), cmdSingle);
}

// The colour items mark the selection's colour when it is one of theirs
// and continuous.
TEST_F(WASTETextTest, ColourMenuMarksTheSelectionsColour) {
  const unsigned char kName[] = {6, 'C', 'o', 'l', 'o', 'u', 'r'};
  // The test menu needs an item for each colour command before UpdateMenus has anything to mark.
  for (int16_t i = 0; i <= cmdLastColor - cmdFirstColor; ++i)
    gBartender->InsertMenuCmd(cmdFirstColor + i, kName, kTestMenu, i);
  Set("ab cd ef");
  Select(0, 2);
  text->DoCommand(cmdFirstColor + 1);  // red
  Select(3, 5);
  const RGBColor white{65535, 65535, 65535};
  // White is none of the menu's colours, so its range must get no mark.
  text->SetFontColor(&white);
  struct Case {
    int32_t start, end;
    int32_t marked;  // 0: none
  };
  // In "ab cd ef", 0 to 2 is red, 3 to 5 white, and 6 to 8 untouched and so in the first colour.
  // The range 1 to 4 mixes colours and gets no mark.
  const Case cases[] = {{0, 2, cmdFirstColor + 1}, {3, 5, 0}, {1, 4, 0}, {6, 8, cmdFirstColor}};
  for (const Case& c : cases) {
    Select(c.start, c.end);
    // Marks of the case before are taken off, so each mark found later was set by this
    // UpdateMenus.
    for (int32_t command = cmdFirstColor; command <= cmdLastColor; ++command) gBartender->CheckMarkCmd(command, false);
    text->UpdateMenus();
    for (int32_t command = cmdFirstColor; command <= cmdLastColor; ++command) {
      int16_t menuID, item;
      MenuRef menu;
      gBartender->FindMenuItem(command, &menuID, &menu, &item);
      ASSERT_NE(menu, nullptr);
      CharParameter mark = 0;
      GetItemMark(menu, item, &mark);
      EXPECT_EQ(mark != 0, command == c.marked) << c.start << " " << command;
      EXPECT_TRUE(Enabled(command));
    }
  }
}

TEST_F(WASTETextTest, ReadOnlyPaneRefusesEdits) {
  Set("fixed");
  text->Specify(false, true, true);
  EXPECT_TRUE(ReadOnly());
  Select(0, 5);
  // Filling the text and selecting made no task, so a task found after the edits below would come
  // from one of them.
  ASSERT_EQ(doc->lastTask, nullptr);
  Type("x");
  Key('\r');
  text->DoCommand(cmdCut);
  text->DoCommand(cmdClear);
  // With text on the clipboard, the paste is refused because of the pane and not for want of data.
  PutClip("p");
  text->DoCommand(cmdPaste);
  EXPECT_EQ(Text(), "fixed");
  EXPECT_EQ(doc->lastTask, nullptr);
  // The item is enabled first, so finding it disabled afterwards is the work of UpdateMenus.
  gBartender->EnableCmd(cmdPaste);
  text->UpdateMenus();
  EXPECT_FALSE(Enabled(cmdPaste));
  // Copying changes nothing in the text and stays allowed; its result replaces the "p".
  text->DoCommand(cmdCopy);
  EXPECT_EQ(Clip(), "fixed");
  // The pane's own operations still change it, and it stays read-only.
  Set("new");
  EXPECT_EQ(Text(), "new");
  EXPECT_TRUE(ReadOnly());
}

// Every allocation of a change failing in turn: the change is refused with
// -108 before the text changes, or made whole, and the pane is read-only
// again either way.
TEST_F(WASTETextTest, FailedEditKeepsPaneReadOnly) {
  struct Case {
    const char* name;
    // A plain function pointer is enough, because the lambdas below capture nothing and convert to
    // it.
    void (*change)(CWASTEText*);
    const char* after;
  };
  static const Case cases[] = {
      {"set", [](CWASTEText* t) { t->SetTextPtr("a longer text", 13); }, "a longer text"},
      {"insert", [](CWASTEText* t) { t->InsertTextPtr(" more", 5, true); }, "base more"},
      {"styled",
       [](CWASTEText* t) {
         struct Styles {
           Handle h;
           // The destructor frees the styles handle as the lambda is left, so its body needs no
           // separate clean-up step.
           ~Styles() { DisposeHandle(h); }
         } styles{t->GetTextStyles()};
         t->InsertWithStyle("BASE", 4, styles.h, true);
       },
       "baseBASE"},
      {"style",
       [](CWASTEText* t) {
         t->SetSelection(0, 4, false);
         t->SetFontStyle(bold);
       },
       "base"},
  };
  text->Specify(false, true, false);
  for (const Case& c : cases) {
    bool succeeded = false;
    // Each round lets one more allocation through before the single failure: 0 hits the first, 1
    // the second, and so on. The loop ends at the first round in which the change goes through,
    // and the limit of 40 stops it if none does.
    for (int32_t after = 0; after < 40 && !succeeded; ++after) {
      // Resets text and caret while allocations still work, so that only the change itself can
      // meet the failure.
      Set("base");
      Select(4, 4);
      TBFailAllocations(after, 1);
      int16_t failed = 0;
      TRY { c.change(text); }
      CATCH(code) { failed = code; }
      ENDTRY
      TBFailAllocations(-1, 0);
      EXPECT_TRUE(ReadOnly()) << c.name << " " << after;
      if (failed) {
        EXPECT_EQ(failed, memFullErr) << c.name << " " << after;
        // A refused change must leave the old text whole, not partly edited.
        EXPECT_EQ(Text(), "base") << c.name << " " << after;
      }
      succeeded = !failed;
    }
    EXPECT_TRUE(succeeded) << c.name;
    // Checks the text of the last round, the one that succeeded; an insertion at 4 lands after
    // "base".
    EXPECT_EQ(Text(), c.after) << c.name;
  }
}

TEST_F(WASTETextTest, LinesCountFromZeroAndHeightsFromOne) {
  EXPECT_EQ(text->GetNumLines(), 0);
  Set("abc\r");
  // The return at the end opens a second, empty line.
  EXPECT_EQ(text->GetNumLines(), 2);
  EXPECT_EQ(text->FindLine(4), 1);
  EXPECT_EQ(text->FindLine(3), 0);
  int32_t lh = text->Get1Height(1);
  EXPECT_GT(lh, 0);
  // The empty last line counts with a full line height.
  EXPECT_EQ(text->GetHeight(0, 2), 2 * lh);
}

TEST_F(WASTETextTest, FirstStyleComesFromTheArgument) {
  const TextStyle style{4, bold, 14, kRedColor};
  auto* styled = new CWASTEText;
  styled->IWASTEText(doc->itsWindow, doc, 100, 40, 10, 140, sizFixedLeft, sizFixedTop, -1, &style);
  // No style is given with the text, so the one passed at creation applies.
  styled->InsertTextPtr("a", 1, true);
  TextStyle got;
  styled->GetCharStyle(0, &got);
  EXPECT_EQ(got, style);
}

TEST_F(WASTETextTest, DisposedActivePaneClearsGlobal) {
  // SetUp made the pane the gopher, which made it the current one.
  EXPECT_EQ(CWASTEText::curWASTEText, text);
  scroll->Dispose();
  // Disposing the scroll pane took the text pane with it, so the pointer must not be used again.
  text = nullptr;
  EXPECT_EQ(CWASTEText::curWASTEText, nullptr);
}

// Scrolled past 32767 points the pane still draws the right lines at the
// right place: one red line among empty ones shows at the top of the pane.
TEST_F(WASTETextTest, DrawsFarDownInLongCoordinates) {
  std::string lines(4000, '\r');
  Set(lines);
  int32_t lh = text->Get1Height(1);
  const int32_t target = 3000;
  // Makes sure that the target really lies beyond the 16-bit range; with a small line height the
  // test would prove nothing.
  ASSERT_GT(target * lh, 40000);
  Select(target, target);
  text->InsertTextPtr("MMMMMMMM", 8, false);
  Select(target, target + 8);
  text->SetFontColor(&kRedColor);
  // Moves the selection away from the red line, so that its highlight cannot change the pixels
  // counted below.
  Select(0, 0);
  // Scroll positions count in steps of vScale, so the distance in points is divided by it.
  LongPt to{target * lh / text->vScale, 0};
  text->ScrollTo(&to, true);
  CWindow* window = doc->itsWindow;
  window->Update();
  window->Prepare();
  LongRect frame;
  text->GetAperture(&frame);
  Rect box;
  text->FrameToWindR(&frame, &box);
  // Counts clearly red pixels, strong in red and weak in green, in the first 60 columns of a band.
  // White fails on green and black on red.
  auto redIn = [&](int16_t top, int16_t bottom) {
    int reds = 0;
    for (int16_t v = top; v < bottom; ++v)
      for (int16_t h = box.left; h < box.left + 60; ++h) {
        RGBColor c;
        GetCPixel(h, v, &c);
        reds += c.red > 0xC000 && c.green < 0x4000;
      }
    return reds;
  };
  EXPECT_GT(redIn(box.top, int16_t(box.top + lh)), 0);
  // No red further down shows that the line was drawn once, in its own place.
  EXPECT_EQ(redIn(int16_t(box.top + lh), box.bottom), 0);
}

}  // namespace

namespace {

// Pages break between lines, at the page width the text is wrapped to,
// and after printing the text wraps to the pane again.
TEST_F(WASTETextTest, PagesBreakBetweenLines) {
  // The printer comes from a second document made for printing, while the text stays in the first
  // one.
  TextDoc* printable = NewTextDoc("", true);
  CPrinter* printer = printable->itsPrinter;
  std::string lines;
  for (int i = 0; i < 20; ++i) lines += "line\r";
  // Twenty lines and "end" make 21.
  Set(lines + "end");
  int32_t lh = text->Get1Height(1);
  ASSERT_GT(lh, 0);
  text->Paginate(printer, 300, 100);
  int16_t columns, rows;
  printer->GetStripCount(&columns, &rows);
  // Whole lines only. With a line height of 16, for example, 100 / 16 gives 6 lines a page.
  int32_t perPage = 100 / lh;
  // Division rounded up: with 6 lines a page, (21 + 5) / 6 gives 4 pages, the last one part full.
  EXPECT_EQ(rows, (21 + perPage - 1) / perPage);
  // A strip is as high as its lines, 96 points in that example, and not the full 100, so no line
  // is split between pages.
  EXPECT_EQ(printer->itsStripHeights->GetValue(1), perPage * lh);
  EXPECT_EQ(text->printWidth, 300);
  text->DonePrinting();
  // A print width of 0 means that the text wraps to the pane.
  EXPECT_EQ(text->printWidth, 0);
  printable->Dispose();
}

}  // namespace
