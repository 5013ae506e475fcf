/*
 * Drives text-edit records through their calls and checks the resulting text, selection, line
 * starts, measured points and pixels. A test first calls Make, which stores the record in the
 * fixture's handle; the other helpers then feed that record or read it back. Scripted keys and
 * clicks pass through the event queue before they reach it. Widths are given in columns of the
 * monospaced font's advance, so expected breaks and points can be worked out by hand.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TextTestSupport.h"
#include "toolbox/events/KeyCodes.h"
#include "toolbox/memory/MacMemory.h"
#include "toolbox/scrap/Scrap.h"
#include "toolbox/text/TextEdit.h"

namespace {

class TextEditTest : public TextWindowTest {
 protected:
  // Null until Make runs. Make overwrites it without disposing, so a test that wants a second
  // record must call TEDispose first.
  TEHandle te = nullptr;

  void TearDown() override {
    // The record goes before the base class disposes of the window it was made in.
    if (te) TEDispose(te);
    TextWindowTest::TearDown();
  }
  // A record whose lines wrap at `columns` characters.
  TEHandle Make(int columns, bool styled = false) {
    // Rect fields run top, left, bottom, right. With an advance of 6, ten columns give a right
    // edge of 70. The top and left of 10 are the origin of the expected points in the tests below.
    Rect dest{10, 10, 190, int16_t(10 + columns * advance)};
    te = styled ? TEStyleNew(&dest, &dest) : TENew(&dest, &dest);
    return te;
  }
  void Set(const std::string& s) { TESetText(s.data(), int32_t(s.size()), te); }
  std::string Text() const { return std::string(*TEGetText(te), size_t((**te).teLength)); }
  // Leaves out the entry at index nLines, which holds the text length rather than the start of a
  // line.
  std::vector<int16_t> Starts() const { return {(**te).lineStarts, (**te).lineStarts + (**te).nLines}; }
  void Keys(const std::string& s, uint16_t modifiers = 0) {
    Type(s, [&](uint8_t ch, uint16_t) { TEKey(ch, te); }, modifiers);
  }
  void Press(uint8_t keyCode, uint8_t ch) {
    // The key-up is queued as well; DeliverKeys takes it out but passes only key-downs to TEKey.
    host.KeyDown(keyCode, ch);
    host.KeyUp(keyCode, ch);
    DeliverKeys([&](uint8_t c, uint16_t) { TEKey(c, te); });
  }
  void ClickAt(Point local, uint16_t modifiers = 0) {
    Click(local, [&](Point where, uint16_t mods, uint32_t) { TEClick(where, (mods & shiftKey) != 0, te); }, modifiers);
  }
  std::pair<int, int> Selection() const { return {(**te).selStart, (**te).selEnd}; }
};

TEST_F(TextEditTest, LinesBreakAtWordsReturnsAndOverlongWords) {
  // "hello world" needs 11 columns, so at 10 it breaks after the space, at 6. "three four" fills
  // 10 exactly and stays on one line. Spaces may hang past the edge: four letters and five spaces
  // put the next start at 9 though only 6 columns fit. A final return opens no further line in the
  // count.
  struct Case {
    const char* text;
    int columns;
    std::vector<int16_t> starts;
  } cases[] = {
      {"", 10, {}},
      {"hello world", 10, {0, 6}},
      {"hello world", 11, {0}},
      {"one two three four", 10, {0, 8}},
      {"abcdefghijklmno", 10, {0, 10}},
      {"aaaa     bbbb", 6, {0, 9}},
      {"ab\rcd", 10, {0, 3}},
      {"ab\r", 10, {0}},
      {"\r\r", 10, {0, 1}},
      {"a b c d e f", 3, {0, 4, 8}},
  };
  Make(10);
  for (const Case& c : cases) {
    Rect dest{10, 10, 190, int16_t(10 + c.columns * advance)};
    (**te).destRect = dest;
    Set(c.text);
    TECalText(te);
    EXPECT_EQ(Starts(), c.starts) << '"' << c.text << "\" in " << c.columns;
    EXPECT_EQ((**te).lineStarts[(**te).nLines], (**te).teLength);
  }
}

TEST_F(TextEditTest, HeightsCountLinesFromOneBothIncludedWithoutTheLineAfterAFinalReturn) {
  Make(10);
  int16_t h = (**te).lineHeight;
  ASSERT_EQ(h, LineHeight());
  // Line numbers outside the text are clamped: 0 counts as 1, and 32767 stops at the last line. A
  // start after the end, as in 1,3, gives no height.
  struct Case {
    const char* text;
    int end, start;
    int lines;
  } cases[] = {
      {"", 5, 1, 0},       {"abc", 1, 1, 1},     {"abc\r", 2, 1, 1}, {"abc\r", 1, 0, 1},
      {"a\rb", 2, 1, 2},   {"a\rb", 2, 2, 1},    {"a\rb", 32767, 0, 2}, {"a\rb\rc", 1, 3, 0},
  };
  for (const Case& c : cases) {
    Set(c.text);
    EXPECT_EQ(TEGetHeight(c.end, c.start, te), c.lines * h) << c.text << " " << c.end << "," << c.start;
  }
  // A program's own line height holds through recalculation.
  Set("a\rb");
  (**te).lineHeight = 24;
  (**te).fontAscent = 20;
  TECalText(te);
  EXPECT_EQ(TEGetHeight(2, 1, te), 48);
  // Offset 2 is the "b" on the second line, and the point lies at the bottom of its line: two
  // lines of 24 below the top at 10.
  EXPECT_EQ(TEGetPoint(2, te).v, 10 + 48);
}

TEST_F(TextEditTest, TheRecordsFontTakesEffectWhenTheTextIsRecalculated) {
  Make(10);
  Set("aaaa bbbb");
  EXPECT_EQ(Starts(), (std::vector<int16_t>{0}));
  (**te).txSize = 20;  // twice as wide: five letters no longer fit
  TECalText(te);
  // Ten columns now hold five double-width characters: "aaaa" and its space fill the first line,
  // and "bbbb" starts at 5.
  EXPECT_EQ(Starts(), (std::vector<int16_t>{0, 5}));
  EXPECT_EQ(TEGetPoint(4, te).h, 10 + 4 * 2 * advance);
  // Typing lays the changed lines out again.
  TESetSelect(0, 0, te);
  TEKey('c', te);
  // The text is now "caaaa bbbb". The five letters fill the width, the space hangs past it, and
  // the second line starts at 6.
  EXPECT_EQ(Starts(), (std::vector<int16_t>{0, 6}));
}

TEST_F(TextEditTest, PointsAndOffsetsRoundTrip) {
  Make(8);
  // Covers wrapped lines, lines ended by a return and an empty line, where neighbouring offsets
  // are easiest to confuse.
  Set("one two three\rfour\r\rfive six seven eight");
  for (int16_t offset = 0; offset <= (**te).teLength; ++offset) {
    Point p = TEGetPoint(offset, te);
    p.v -= 1;  // the point is at the bottom of the line
    EXPECT_EQ(TEGetOffset(p, te), offset) << "at " << offset;
  }
  // Far right of a line is the end of its text; below all lines, the end.
  EXPECT_EQ(TEGetOffset(Point{15, 300}, te), 7);
  EXPECT_EQ(TEGetOffset(Point{1000, 300}, te), (**te).teLength);
  // The caret after a final return is on the empty line below.
  Set("ab\r");
  // nLines is 1 here, yet the caret's point is the bottom of a second line, hence two line
  // heights.
  EXPECT_EQ(TEGetPoint(3, te).v, 10 + 2 * (**te).lineHeight);
  EXPECT_EQ(TEGetPoint(3, te).h, 10);
}

TEST_F(TextEditTest, TypingEditsAndArrowsMoveTheCaret) {
  Make(20);
  TEActivate(te);
  Keys("chess");
  EXPECT_EQ(Text(), "chess");
  Press(kVK_LeftArrow, kLeftArrowCharCode);
  Press(kVK_LeftArrow, kLeftArrowCharCode);
  // Two steps left from 5 put the caret at 3, so backspace takes the "e" and leaves the caret at
  // 2; forward delete then takes the "s" after it without moving the caret.
  Press(kVK_Delete, kBackspaceCharCode);
  EXPECT_EQ(Text(), "chss");
  Press(kVK_ForwardDelete, kDeleteCharCode);
  EXPECT_EQ(Text(), "chs");
  EXPECT_EQ(Selection(), std::make_pair(2, 2));
  Press(kVK_Return, kReturnCharCode);
  EXPECT_EQ(Text(), "ch\rs");
  EXPECT_EQ((**te).nLines, 2);
  // After the return the caret is at 3, the first column of the second line, so moving up lands on
  // offset 0.
  Press(kVK_UpArrow, kUpArrowCharCode);
  EXPECT_EQ(Selection(), std::make_pair(0, 0));
  Press(kVK_Delete, kBackspaceCharCode);  // nothing before the caret
  EXPECT_EQ(Text(), "ch\rs");
  TESetSelect(1, 3, te);
  // The selection covers "h" and the return, so one typed character also joins the two lines.
  Keys("X");
  EXPECT_EQ(Text(), "cXs");
  EXPECT_EQ(Selection(), std::make_pair(2, 2));
  // Arrows on a selection go to its ends.
  TESetSelect(0, 2, te);
  Press(kVK_RightArrow, kRightArrowCharCode);
  EXPECT_EQ(Selection(), std::make_pair(2, 2));
}

TEST_F(TextEditTest, InsertKeepsTheSelectionOnItsCharactersAndDeleteRemovesIt) {
  Make(20);
  Set("abcdef");
  TESetSelect(2, 4, te);
  TEInsert("XY", 2, te);
  EXPECT_EQ(Text(), "abXYcdef");
  // The text goes in before the selection, which moves on by the two inserted characters and still
  // covers "cd".
  EXPECT_EQ(Selection(), std::make_pair(4, 6));
  TEDelete(te);
  EXPECT_EQ(Text(), "abXYef");
  EXPECT_EQ(Selection(), std::make_pair(4, 4));
}

TEST_F(TextEditTest, NothingPassesThirtyTwoThousandCharacters) {
  Make(40);
  // One short of the limit, so the first key fits and the next key and the insert must both be
  // refused.
  std::string full(kTEMaxLength - 1, 'a');
  Set(full);
  ASSERT_EQ((**te).teLength, kTEMaxLength - 1);
  TESetSelect(0, 0, te);
  TEKey('b', te);
  EXPECT_EQ((**te).teLength, kTEMaxLength);
  TEKey('c', te);
  TEInsert("dd", 2, te);
  EXPECT_EQ((**te).teLength, kTEMaxLength);
  EXPECT_EQ(Text().substr(0, 2), "ba");
  // Replacing keeps the length and passes; backspace still works.
  TESetSelect(0, 1, te);
  TEKey('e', te);
  EXPECT_EQ(Text().substr(0, 2), "ea");
  TEKey(kBackspaceCharCode, te);
  EXPECT_EQ((**te).teLength, kTEMaxLength - 1);
  std::string tooLong(kTEMaxLength + 1, 'x');
  TESetText(tooLong.data(), int32_t(tooLong.size()), te);
  // The length is still that of the old text, one under the limit: an overlong text is refused
  // whole, not cut to fit.
  EXPECT_EQ((**te).teLength, kTEMaxLength - 1);
}

TEST_F(TextEditTest, ClicksPlaceTheCaretShiftExtendsAndDoubleClicksSelectWords) {
  Make(20);
  Set("alpha beta gamma");
  TEActivate(te);
  int16_t mid = int16_t(10 + (**te).lineHeight / 2);
  auto at = [&](int column) { return Point{mid, int16_t(10 + column * advance)}; };
  ClickAt(at(2));
  EXPECT_EQ(Selection(), std::make_pair(2, 2));
  // Waiting past the double-click time keeps the next click from being paired with the last one.
  host.ScriptWait(GetDblTime() + 5);
  ClickAt(at(8), shiftKey);
  EXPECT_EQ(Selection(), std::make_pair(2, 8));
  host.ScriptWait(GetDblTime() + 5);
  ClickAt(at(7));
  // Column 7 lies inside "beta", which covers offsets 6 to 10.
  ClickAt(at(7));
  EXPECT_EQ(Selection(), std::make_pair(6, 10));
  // Dragging selects from the press to the release.
  host.ScriptWait(GetDblTime() + 5);
  // Calls Click directly because ClickAt has no parameter for a separate release point.
  Click(at(1), [&](Point where, uint16_t, uint32_t) { TEClick(where, false, te); }, 0, at(13));
  EXPECT_EQ(Selection(), std::make_pair(1, 13));
}

// Returning false tells TEClick to stop tracking.
Boolean StopAtOnce(TEPtr) { return false; }

TEST_F(TextEditTest, ClickLoopIsCalledAndCanStopTracking) {
  Make(20);
  Set("alpha beta");
  TESetClickLoop(NewTEClickLoopUPP(StopAtOnce), te);
  // Click would script the release before calling TEClick; here the button has to be down still
  // while the loop runs.
  host.MouseDown(Global(Point{15, 12}));
  EventRecord e;
  ASSERT_TRUE(WaitNextEvent(mDownMask, &e, 5, nullptr));
  GlobalToLocal(&e.where);
  TEClick(e.where, false, te);  // returns although the button is still down
  EXPECT_EQ((**te).selStart, 0);
  host.MouseUp(Global(Point{15, 12}));
}

TEST_F(TextEditTest, CutCopyAndPasteGoThroughTheOwnScrapAndTheScrap) {
  Make(20);
  Set("white black");
  TESetSelect(0, 5, te);
  TECopy(te);
  // Emptying the scrap first means the text found below can only have come from TEToScrap.
  ClearCurrentScrap();
  ASSERT_EQ(TEToScrap(), noErr);
  ScrapRef scrap;
  GetCurrentScrap(&scrap);
  char buffer[16];
  // Goes in as the buffer's capacity and comes back as the number of bytes, 5 for "white".
  Size size = sizeof buffer;
  ASSERT_EQ(GetScrapFlavorData(scrap, kScrapFlavorTypeText, &size, buffer), noErr);
  EXPECT_EQ(std::string(buffer, size_t(size)), "white");
  TESetSelect(6, 11, te);
  TECut(te);
  EXPECT_EQ(Text(), "white ");
  TESetSelect(0, 0, te);
  TEPaste(te);
  EXPECT_EQ(Text(), "blackwhite ");
  // Text another program put on the scrap comes in through TEFromScrap.
  ClearCurrentScrap();
  // The reference is fetched again because clearing the scrap makes the earlier one stale.
  GetCurrentScrap(&scrap);
  PutScrapFlavor(scrap, kScrapFlavorTypeText, 0, 4, "Nf3 ");
  ASSERT_EQ(TEFromScrap(), noErr);
  TEPaste(te);
  // The first paste left the caret after "black", at 5, so this text lands there.
  EXPECT_EQ(Text(), "blackNf3 white ");
  ClearCurrentScrap();
  EXPECT_EQ(TEFromScrap(), noTypeErr);
}

TEST_F(TextEditTest, StyledRecordKeepsRunsAndLinesAsHighAsTheirTallestRun) {
  Make(30, true);
  // In a styled record -1 means that each line has its own height.
  EXPECT_EQ((**te).lineHeight, -1);
  Set("small\rLARGE");
  TESetSelect(6, 11, te);
  TextStyle big;
  big.tsSize = 24;
  TESetStyle(doSize, &big, true, te);
  TextStyle style;
  int16_t height, ascent;
  TEGetStyle(7, &style, &height, &ascent, te);
  EXPECT_EQ(style.tsSize, 24);
  EXPECT_GT(height, LineHeight() * 2 - 2);
  TEGetStyle(1, &style, &height, &ascent, te);
  EXPECT_EQ(style.tsSize, 10);
  EXPECT_EQ(height, LineHeight());
  EXPECT_EQ(TEGetHeight(2, 1, te), LineHeight() + TEGetHeight(2, 2, te));

  // Bold toggles on a run that is not all bold, then off.
  TESetSelect(3, 8, te);
  TextStyle b;
  b.tsFace = bold;
  TESetStyle(doFace | doToggle, &b, true, te);
  // Asks about face and size. The selection is all bold but spans sizes 10 and 24, so only doFace
  // comes back and the result is false.
  int16_t mode = doFace | doSize;
  EXPECT_FALSE(TEContinuousStyle(&mode, &style, te));
  EXPECT_EQ(mode, doFace);
  EXPECT_EQ(style.tsFace, bold);
  TESetStyle(doFace | doToggle, &b, true, te);
  TEGetStyle(4, &style, &height, &ascent, te);
  EXPECT_EQ(style.tsFace, normal);

  // Copy puts text and styles on the scrap; a styled paste brings both.
  TESetSelect(4, 8, te);
  TECopy(te);
  ScrapRef scrap;
  GetCurrentScrap(&scrap);
  Size size = 0;
  EXPECT_EQ(GetScrapFlavorSize(scrap, kStyleScrapType, &size), noErr);
  // A two-byte count, then one entry per run: "l" and the return at size 10, "LA" at 24.
  EXPECT_EQ(size, 2 + 2 * kStyleScrapEntrySize);
  TESetSelect(0, 0, te);
  TEStylePaste(te);
  TEGetStyle(3, &style, &height, &ascent, te);
  EXPECT_EQ(style.tsSize, 24);
  TEGetStyle(1, &style, &height, &ascent, te);
  EXPECT_EQ(style.tsSize, 10);
}

// The style scrap of a selection goes back onto another range; the
// selection stays. A plain record has none.
TEST_F(TextEditTest, StyleScrapsOfASelectionApplyToARange) {
  Make(30, true);
  Set("abcdef");
  TESetSelect(1, 3, te);
  TextStyle b;
  b.tsFace = bold;
  TESetStyle(doFace, &b, true, te);
  TESetSelect(0, 3, te);  // plain, then two bold
  StScrpHandle styles = GetStylScrap(te);
  ASSERT_NE(styles, nullptr);
  EXPECT_EQ(GetHandleSize(styles), 2 + 2 * kStyleScrapEntrySize);
  TEUseStyleScrap(3, 6, styles, true, te);
  // GetStylScrap gives the handle to its caller, who disposes of it once the styles are applied.
  DisposeHandle(styles);
  EXPECT_EQ(Selection(), std::make_pair(0, 3));
  EXPECT_EQ(Text(), "abcdef");
  for (auto [offset, face] : {std::pair{3, normal}, {4, bold}, {5, bold}}) {
    TextStyle style;
    int16_t height, ascent;
    TEGetStyle(int16_t(offset), &style, &height, &ascent, te);
    EXPECT_EQ(style.tsFace, face) << offset;
  }
  // Frees the styled record before Make replaces the handle.
  TEDispose(te);
  Make(30);
  Set("plain");
  TESetSelect(0, 5, te);
  // The selection is not empty, so the null result is due to the plain record.
  EXPECT_EQ(GetStylScrap(te), nullptr);
}

TEST_F(TextEditTest, DrawsTextTheSelectionAndTheCaret) {
  Make(20);
  Set("MMMM  MMMM");
  Rect view = (**te).viewRect;
  EraseRect(&view);
  TEUpdate(&view, te);
  int16_t top = 10, bottom = int16_t(10 + (**te).lineHeight);
  auto cell = [&](int column) {
    return Rect{top, int16_t(10 + column * advance), bottom, int16_t(10 + (column + 1) * advance)};
  };
  EXPECT_TRUE(Ink(cell(0)));
  EXPECT_FALSE(Ink(cell(4)));  // a space

  RGBColor hilite;
  LMGetHiliteRGB(&hilite);
  int16_t mid = int16_t(top + 2);
  // The middle of column 4, a space inside the selection, where no glyph can hide the highlight.
  int16_t inSpace = int16_t(10 + 4 * advance + advance / 2);
  TESetSelect(0, 5, te);
  TEActivate(te);
  EXPECT_EQ(Probe(inSpace, mid), PackedRGB(hilite));
  TEDeactivate(te);
  EXPECT_EQ(Probe(inSpace, mid), kWhite);

  // The caret blinks by the caret time.
  TESetSelect(5, 5, te);
  TEActivate(te);
  // Column 5 lies between the two spaces, so black here can only be the caret.
  auto caret = [&] { return Probe(int16_t(10 + 5 * advance), mid); };
  EXPECT_EQ(caret(), kBlack);
  host.AdvanceClock(GetCaretTime());
  // The clock alone changes nothing on screen; TEIdle has to run for the caret to blink.
  TEIdle(te);
  EXPECT_EQ(caret(), kWhite);
  host.AdvanceClock(GetCaretTime());
  TEIdle(te);
  EXPECT_EQ(caret(), kBlack);
}

TEST_F(TextEditTest, AlignmentPlacesLines) {
  Make(10);
  Set("ab");
  struct Case {
    int16_t just;
    // "ab" leaves 8 of the 10 columns free: flush right starts at column 8, centred at 4.
    int column;
  } cases[] = {{teFlushLeft, 0}, {teFlushDefault, 0}, {teFlushRight, 8}, {teCenter, 4}};
  for (const Case& c : cases) {
    TESetAlignment(c.just, te);
    EXPECT_EQ(TEGetPoint(0, te).h, 10 + c.column * advance) << c.just;
  }
}

}  // namespace
