/*
 * Drives the styled text engine through its WE calls in a test window and checks text, selection,
 * styles, line layout, undo and drawn pixels. A test creates an instance with Make, usually fills
 * it with Set, then edits it directly or through Keys, Press and ClickAt, which pass host input on
 * to WEKey and WEClick. Text, Selection, StyleAt and LineStarts read the result back. They all
 * work on the fixture's current instance, so Make has to come first. The text begins at pixel 10,
 * 10, and expected positions are counted from there in character advances and line heights.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "TextTestSupport.h"
#include "toolbox/events/KeyCodes.h"
#include "toolbox/memory/Endian.h"
#include "toolbox/memory/MacMemory.h"
#include "toolbox/quickdraw/Cursors.h"
#include "toolbox/scrap/Scrap.h"
#include "toolbox/styledtext/StyledText.h"

namespace {

constexpr RGBColor kRed{0xFFFF, 0, 0};

class StyledTextTest : public TextWindowTest {
 protected:
  WEReference we = nullptr;
  // In the order top, left, bottom, right. The right edge is a placeholder until Make computes it
  // from the column count.
  LongRect dest{10, 10, 190, 0};

  void SetUp() override {
    TextWindowTest::SetUp();
    // Empties the scrap so that a flavour left by an earlier test cannot be pasted in this one.
    ClearCurrentScrap();
  }
  void TearDown() override {
    if (we) WEDispose(we);
    TextWindowTest::TearDown();
  }
  // Makes the text area exactly as wide as the given number of characters, so a test can predict
  // line breaks by counting letters. Undo is on unless the caller passes other features.
  WEReference Make(int columns, OptionBits features = 1u << weFUndo) {
    dest.right = 10 + columns * advance;
    EXPECT_EQ(WENew(&dest, &dest, features, &we), noErr);
    return we;
  }
  // Replaces the whole text by inserting over a full selection. This is an ordinary edit: with
  // undo on it becomes the current action, of kind weAKUnspecified, and the caret ends after the
  // new text.
  void Set(const std::string& s) {
    WESetSelection(0, WEGetTextLength(we), we);
    ASSERT_EQ(WEInsert(s.data(), int32_t(s.size()), nullptr, nullptr, we), noErr);
  }
  // Takes the length from the engine instead of looking for a terminating zero in the text handle.
  std::string Text() const { return std::string(*WEGetText(we), size_t(WEGetTextLength(we))); }
  std::pair<int32_t, int32_t> Selection() const {
    int32_t s, e;
    WEGetSelection(&s, &e, we);
    return {s, e};
  }
  void Keys(const std::string& s, uint16_t modifiers = 0) {
    Type(s, [&](uint8_t ch, uint16_t mods) { WEKey(ch, mods, we); }, modifiers);
  }
  // For keys that need a given key code, such as arrows and deletes. The press goes through the
  // host's event queue, and DeliverKeys then hands the resulting character to WEKey.
  void Press(uint8_t keyCode, uint8_t ch, uint16_t modifiers = 0) {
    host.KeyDown(keyCode, ch, modifiers);
    host.KeyUp(keyCode, ch, modifiers);
    DeliverKeys([&](uint8_t c, uint16_t mods) { WEKey(c, mods, we); });
  }
  void ClickAt(Point local, uint16_t modifiers = 0, Point release = Point{-1, -1}) {
    Click(local, [&](Point where, uint16_t mods, uint32_t when) { WEClick(where, mods, when, we); }, modifiers,
          release, 3);
  }
  // Gives the left edge of a column at mid-height of its line. A click there falls on the boundary
  // before that character: At(4) places the caret at offset 4.
  Point At(int column, int line = 0) const {
    return Point{int16_t(10 + line * LineHeight() + LineHeight() / 2), int16_t(10 + column * advance)};
  }
  TextStyle StyleAt(int32_t offset) const {
    WERunInfo info;
    WEGetRunInfo(offset, &info, we);
    return info.runStyle;
  }
  std::vector<int32_t> LineStarts() const {
    std::vector<int32_t> starts;
    for (int32_t i = 0; i < WECountLines(we); ++i) {
      int32_t s, e;
      WEGetLineRange(i, &s, &e, we);
      starts.push_back(s);
    }
    return starts;
  }
};

// A final return does not add a counted line, yet the caret after it stands one line lower. For
// "abc\r" there is 1 line of height h, but the caret is at 10 + h.
TEST_F(StyledTextTest, LinesCountFromZeroAndHeightsRunUpToTheLastLine) {
  Make(10);
  int32_t h = LineHeight();
  struct Case {
    const char* text;
    int32_t lines;
    int32_t lineAtEnd;
    int32_t allHeight;   // WEGetHeight(0, 32767)
    int32_t caretLine;   // line of the caret at the end, by WEGetPoint
  } cases[] = {
      {"", 1, 0, h, 0},
      {"abc", 1, 0, h, 0},
      {"abc\r", 1, 0, h, 1},
      {"a\rb", 2, 1, 2 * h, 1},
      {"one two three", 2, 1, 2 * h, 1},
      {"\r\r", 2, 1, 2 * h, 2},
  };
  for (const Case& c : cases) {
    Set(c.text);
    SCOPED_TRACE(c.text);
    EXPECT_EQ(WECountLines(we), c.lines);
    EXPECT_EQ(WEOffsetToLine(WEGetTextLength(we), we), c.lineAtEnd);
    EXPECT_EQ(WEGetHeight(0, 32767, we), c.allHeight);
    EXPECT_EQ(WEGetHeight(-1, c.lines, we), c.allHeight);
    LongPt p;
    int16_t lineHeight;
    WEGetPoint(WEGetTextLength(we), 1, &p, &lineHeight, we);
    EXPECT_EQ(p.v, 10 + c.caretLine * h);
    EXPECT_EQ(lineHeight, h);
  }
  Set("a\rbb\rccc");
  EXPECT_EQ(WEGetHeight(1, 2, we), h);
  EXPECT_EQ(WEGetHeight(2, 1, we), 0);
  int32_t s, e;
  WEGetLineRange(1, &s, &e, we);
  EXPECT_EQ(std::make_pair(s, e), std::make_pair(2, 5));
}

TEST_F(StyledTextTest, PointsAndOffsetsRoundTripInEveryAlignment) {
  Make(9);
  Set("alpha beta\tgamma\r\rdelta epsilon zeta");
  for (int16_t just : {weFlushLeft, weFlushRight, weCenter, weJustify}) {
    WESetAlignment(just, we);
    for (int32_t offset = 0; offset <= WEGetTextLength(we); ++offset) {
      LongPt p;
      int16_t lineHeight;
      WEGetPoint(offset, 1, &p, &lineHeight, we);
      // WEGetPoint gives the top of the line; moving to its middle keeps the hit test clear of the
      // boundary with the line above.
      p.v += lineHeight / 2;
      EXPECT_EQ(WEGetOffset(&p, nullptr, we), offset) << "alignment " << just << " at " << offset;
    }
  }
}

TEST_F(StyledTextTest, TabsStopAtTheStopsAndJustifiedLinesFillTheWidth) {
  Make(20);
  Set("a\tb\tc\td");
  // The 0 ends the list, so 99 is not used as a stop. The third tab therefore goes to 56 + 32 =
  // 88.
  int16_t stops[] = {24, 56, 0, 99};
  ASSERT_EQ(WESetTabs(4, stops, we), noErr);
  // Horizontal distance of an offset from the left edge of the text, which lies at 10.
  auto h = [&](int32_t offset) {
    LongPt p;
    WEGetPoint(offset, 1, &p, nullptr, we);
    return p.h - 10;
  };
  EXPECT_EQ(h(2), 24);
  EXPECT_EQ(h(4), 56);
  EXPECT_EQ(h(6), 88);  // every 32 pixels past the last stop
  int16_t unordered[] = {56, 24};
  EXPECT_EQ(WESetTabs(2, unordered, we), paramErr);

  Set("aa bb cc dd ee ff gg hh ii");
  WESetAlignment(weJustify, we);
  int32_t start, end;
  WEGetLineRange(0, &start, &end, we);
  // Seven words of two letters with their spaces make 21 characters. The last space hangs past the
  // 20 columns without forcing a break, so the line ends at 21.
  EXPECT_EQ(end, 21);
  EXPECT_EQ(h(end - 2), 20 * advance - advance);  // the last letter ends at the right edge
}

// Edits update only part of the line table, and WECalText computes it afresh. The test holds the
// first result against the second, so any line the partial update forgets shows up as a
// difference.
TEST_F(StyledTextTest, AKeystrokeLaysOutTheSameLinesAsAFullLayout) {
  Make(12);
  std::string text;
  for (int i = 0; i < 60; ++i) text += "Nf3 d5 c4 e6\r1. e4 e5 2. Nf3 Nc6 3. Bb5 a6 ";
  Set(text);
  for (int32_t at : {0, 5, 37, 400, 2000, int32_t(text.size())}) {
    WESetSelection(at, at, we);
    // The space ends a word and can change where the line breaks; deleting it again makes the
    // layout reconsider that break. Each round leaves one "x" in the text.
    Keys("x ");
    Press(kVK_Delete, kBackspaceCharCode, 0);
    // Must be read before WECalText, which overwrites the line table being tested.
    std::vector<int32_t> incremental = LineStarts();
    WECalText(we);
    EXPECT_EQ(incremental, LineStarts()) << "typing at " << at;
  }
  // Replacing a span of lines with lines of other lengths, at the start,
  // inside and at the end.
  const char* lines = "a\rbb cc dd ee ff gg hh\r";
  for (auto [from, to] : {std::pair{0, 90}, {30, 200}, {int32_t(text.size()) - 50, int32_t(text.size())}}) {
    WESetSelection(from, to, we);
    ASSERT_EQ(WEInsert(lines, int32_t(std::strlen(lines)), nullptr, nullptr, we), noErr);
    std::vector<int32_t> incremental = LineStarts();
    // Heights are compared as well as starts, because a line table can have the right breaks and
    // still carry wrong vertical positions.
    int32_t height = WEGetHeight(0, 32767, we);
    WECalText(we);
    EXPECT_EQ(incremental, LineStarts()) << "replacing " << from;
    EXPECT_EQ(height, WEGetHeight(0, 32767, we)) << "replacing " << from;
  }
  // A change of style that makes lines taller moves the lines below.
  WESetSelection(50, 60, we);
  TextStyle big;
  big.tsSize = 30;
  WESetStyle(weDoSize, &big, we);
  int32_t height = WEGetHeight(0, 32767, we);
  WECalText(we);
  EXPECT_EQ(height, WEGetHeight(0, 32767, we));
}

TEST_F(StyledTextTest, ArrowsMoveByCharacterWordAndLineAndShiftExtends) {
  Make(30);
  Set("1. e4 e5\r2. Nf3 Nc6");
  WESetSelection(12, 12, we);  // in "Nf3"
  struct Step {
    uint8_t keyCode, ch;
    uint16_t modifiers;
    int32_t start, end;
  } steps[] = {
      {kVK_LeftArrow, kLeftArrowCharCode, 0, 11, 11},
      {kVK_RightArrow, kRightArrowCharCode, optionKey, 15, 15},
      {kVK_RightArrow, kRightArrowCharCode, optionKey, 19, 19},
      {kVK_LeftArrow, kLeftArrowCharCode, optionKey | shiftKey, 16, 19},
      {kVK_LeftArrow, kLeftArrowCharCode, shiftKey, 15, 19},
      {kVK_LeftArrow, kLeftArrowCharCode, 0, 15, 15},
      {kVK_LeftArrow, kLeftArrowCharCode, cmdKey, 9, 9},
      {kVK_RightArrow, kRightArrowCharCode, cmdKey | shiftKey, 9, 19},
      {kVK_UpArrow, kUpArrowCharCode, 0, 0, 0},
      {kVK_DownArrow, kDownArrowCharCode, 0, 9, 9},
      {kVK_DownArrow, kDownArrowCharCode, cmdKey, 19, 19},
      {kVK_UpArrow, kUpArrowCharCode, cmdKey | shiftKey, 0, 19},
  };
  for (const Step& s : steps) {
    // Extending keeps the far end fixed: from 19, option-shift-left gives 16 to 19, then
    // shift-left 15 to 19. A plain left arrow then only collapses the selection to its start, 15,
    // without moving further.
    Press(s.keyCode, s.ch, s.modifiers);
    EXPECT_EQ(Selection(), std::make_pair(s.start, s.end)) << "key " << int(s.ch) << " with " << s.modifiers;
  }
}

TEST_F(StyledTextTest, TypingIsOneActionThatUndoesAndRedoes) {
  Make(30);
  Keys("abc");
  // Starts as true so that the false expected below must have been written by the call.
  Boolean redo = true;
  EXPECT_EQ(WEGetUndoInfo(&redo, we), weAKTyping);
  EXPECT_FALSE(redo);
  ASSERT_EQ(WEUndo(we), noErr);
  EXPECT_EQ(Text(), "");
  EXPECT_EQ(Selection(), std::make_pair(0, 0));
  EXPECT_EQ(WEGetUndoInfo(&redo, we), weAKTyping);
  EXPECT_TRUE(redo);
  // WEUndo works as a switch: a second call in a row redoes what the first undid, and the redo
  // flag tells which of the two comes next.
  ASSERT_EQ(WEUndo(we), noErr);
  EXPECT_EQ(Text(), "abc");
  EXPECT_EQ(Selection(), std::make_pair(3, 3));

  // Backspacing into text that was there before, then typing, undoes to
  // the text as it was.
  Set("white black");
  WESetSelection(5, 5, we);
  // Two backspaces leave "whi black", typing gives "whiXY black", and the forward delete takes the
  // space. All five keys belong to one action, so a single undo restores the whole.
  Press(kVK_Delete, kBackspaceCharCode);
  Press(kVK_Delete, kBackspaceCharCode);
  Keys("XY");
  Press(kVK_ForwardDelete, kDeleteCharCode);
  EXPECT_EQ(Text(), "whiXYblack");
  ASSERT_EQ(WEUndo(we), noErr);
  EXPECT_EQ(Text(), "white black");
  ASSERT_EQ(WEUndo(we), noErr);
  EXPECT_EQ(Text(), "whiXYblack");

  // Typing over a selection: undo brings the selection back.
  Set("e4 e5");
  WESetSelection(0, 2, we);
  Keys("d");
  EXPECT_EQ(Text(), "d e5");
  WEUndo(we);
  EXPECT_EQ(Text(), "e4 e5");
  EXPECT_EQ(Selection(), std::make_pair(0, 2));

  // A selection change ends the typing action.
  Set("");
  Keys("ab");
  WESetSelection(0, 0, we);
  Keys("c");
  // The text is "cab" here. Moving the caret closed the action that typed "ab", so undo removes
  // the "c" alone.
  WEUndo(we);
  EXPECT_EQ(Text(), "ab");
}

TEST_F(StyledTextTest, EachEditHasItsUndoKind) {
  Make(30);
  TextStyle boldStyle;
  boldStyle.tsFace = bold;
  // The edits are plain function pointers and cannot capture the fixture, so the instance is
  // passed in as w. The style case has to stay last, because a check after the loop relies on its
  // redone bold.
  struct Case {
    const char* name;
    void (*edit)(WEReference);
    WEActionKind kind;
    const char* after;
  } cases[] = {
      {"cut", [](WEReference w) { EXPECT_EQ(WECut(w), noErr); }, weAKCut, "a  c"},
      {"clear", [](WEReference w) { EXPECT_EQ(WEDelete(w), noErr); }, weAKClear, "a  c"},
      {"paste", [](WEReference w) { EXPECT_EQ(WEPaste(w), noErr); }, weAKPaste, "a Nf3 c"},
      {"insert", [](WEReference w) { EXPECT_EQ(WEInsert("Q", 1, nullptr, nullptr, w), noErr); }, weAKUnspecified,
       "a Q c"},
      {"style",
       [](WEReference w) {
         TextStyle s;
         s.tsFace = bold;
         EXPECT_EQ(WESetStyle(weDoFace, &s, w), noErr);
       },
       weAKSetStyle, "a bb c"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScrapRef scrap;
    // Refilled for each case, since the cut case puts its own "bb" on the scrap and the paste case
    // needs "Nf3".
    ClearCurrentScrap();
    GetCurrentScrap(&scrap);
    PutScrapFlavor(scrap, kScrapFlavorTypeText, 0, 3, "Nf3");
    Set("a bb c");
    WESetSelection(2, 4, we);
    // The count is taken after Set, which is itself a change, so only the edit under test can
    // raise it.
    uint32_t count = WEGetModCount(we);
    c.edit(we);
    EXPECT_EQ(Text(), c.after);
    EXPECT_GT(WEGetModCount(we), count);
    EXPECT_EQ(WEGetUndoInfo(nullptr, we), c.kind);
    ASSERT_EQ(WEUndo(we), noErr);
    EXPECT_EQ(Text(), "a bb c");
    EXPECT_EQ(StyleAt(3).tsFace, normal);
    EXPECT_EQ(Selection(), std::make_pair(2, 4));
    // The second call is the redo and must give the edited text again.
    ASSERT_EQ(WEUndo(we), noErr);
    EXPECT_EQ(Text(), c.after);
  }
  EXPECT_EQ(StyleAt(3).tsFace, bold);
  // Without the undo feature nothing can be undone.
  WEFeatureFlag(weFUndo, weBitClear, we);
  EXPECT_EQ(WEUndo(we), weCantUndoErr);
  EXPECT_EQ(WEGetUndoInfo(nullptr, we), weAKNone);
}

TEST_F(StyledTextTest, StylesFollowInsertsAndChanges) {
  Make(40);
  Set("1. e4 e5");
  WESetSelection(3, 5, we);
  TextStyle s;
  s.tsFace = bold;
  WESetStyle(weDoFace | weDoToggleFace, &s, we);
  s.tsColor = kRed;
  // s still holds bold, but the mode names colour only, so the other fields are ignored.
  WESetStyle(weDoColor, &s, we);
  WERunInfo info;
  WEGetRunInfo(4, &info, we);
  EXPECT_EQ(std::make_pair(info.runStart, info.runEnd), std::make_pair(3, 5));
  EXPECT_EQ(info.runStyle.tsFace, bold);
  EXPECT_TRUE(info.runStyle.tsColor == kRed);
  EXPECT_EQ(info.runHeight, LineHeight());

  // Typing after the run continues it; the typing style set on a caret
  // applies to the next character only.
  WESetSelection(5, 5, we);
  Keys("+");
  EXPECT_EQ(StyleAt(5).tsFace, bold);
  s.tsFace = italic;
  // With a caret there is no text to restyle, so the face joins the style kept for typing. Without
  // the toggle flag italic is added to the bold inherited from the run, giving both.
  WESetStyle(weDoFace, &s, we);
  int16_t mode = weDoFace;
  TextStyle now;
  EXPECT_TRUE(WEContinuousStyle(&mode, &now, we));
  EXPECT_EQ(now.tsFace, bold | italic);
  Keys("!");
  EXPECT_EQ(StyleAt(6).tsFace, bold | italic);

  // Continuity over a mixed selection.
  WESetSelection(0, 7, we);
  mode = weDoAll;
  EXPECT_FALSE(WEContinuousStyle(&mode, &now, we));
  // The mode is narrowed to the attributes the whole selection shares. "1. " is plain and black
  // while "e4" is bold and red, so face and colour drop out, leaving font and size.
  EXPECT_EQ(mode, weDoFont | weDoSize);
  // The toggle sets bold where the selection is not all bold, then clears it.
  s.tsFace = bold;
  WESetStyle(weDoFace | weDoToggleFace, &s, we);
  mode = weDoFace;
  WEContinuousStyle(&mode, &now, we);
  EXPECT_EQ(now.tsFace & bold, bold);
  WESetStyle(weDoFace | weDoToggleFace, &s, we);
  // Clearing bold touches that bit alone: the "!" at offset 6 keeps its italic.
  EXPECT_EQ(StyleAt(0).tsFace, normal);
  EXPECT_EQ(StyleAt(6).tsFace, italic);
  // Plain clears every face; sizes add.
  s.tsFace = normal;
  WESetStyle(weDoFace, &s, we);
  s.tsSize = 4;
  WESetStyle(weDoAddSize, &s, we);
  EXPECT_EQ(StyleAt(6).tsFace, normal);
  // The style's size is added to the current one: 10 + 4 = 14.
  EXPECT_EQ(StyleAt(6).tsSize, 14);
}

TEST_F(StyledTextTest, StylesTravelThroughTheScrapAndStyleScraps) {
  Make(40);
  Set("Nf3 Nc6");
  WESetSelection(0, 3, we);
  TextStyle s;
  s.tsColor = kRed;
  s.tsSize = 18;
  WESetStyle(weDoColor | weDoSize, &s, we);
  // Copies "f3 N", which crosses the style boundary at 3. In the scrap, offsets count from the
  // start of the copy, so the second run begins at 3 - 1 = 2.
  WESetSelection(1, 5, we);
  ASSERT_EQ(WECopy(we), noErr);
  ScrapRef scrap;
  GetCurrentScrap(&scrap);
  Size size = 0;
  ASSERT_EQ(GetScrapFlavorSize(scrap, kStyleScrapType, &size), noErr);
  std::vector<uint8_t> styl(static_cast<size_t>(size));
  GetScrapFlavorData(scrap, kStyleScrapType, &size, styl.data());
  // Big-endian: two runs, the second starting at 2, red then black.
  ASSERT_EQ(size, 2 + 2 * kStyleScrapEntrySize);
  EXPECT_EQ(GetBE16(styl.data()), 2);
  EXPECT_EQ(GetBE32(styl.data() + 2 + kStyleScrapEntrySize), 2u);
  EXPECT_EQ(GetBE16(styl.data() + 2 + 12), 18);
  EXPECT_EQ(GetBE16(styl.data() + 2 + 14), 0xFFFF);

  // The helpers act on we, so the new instance takes its place and the first is kept in other. At
  // the end the new one is disposed of and the first put back for TearDown.
  WEReference other = we;
  ASSERT_EQ(WENew(&dest, &dest, 0, &we), noErr);
  EXPECT_TRUE(WECanPaste(we));
  ASSERT_EQ(WEPaste(we), noErr);
  EXPECT_EQ(Text(), "f3 N");
  EXPECT_TRUE(StyleAt(1).tsColor == kRed);
  EXPECT_EQ(StyleAt(3).tsSize, 10);

  // The same styles come out of WECopyRange and go back in through a
  // style scrap.
  Handle text = NewHandle(0), styles = NewHandle(0);
  ASSERT_EQ(WECopyRange(0, 4, text, styles, nullptr, we), noErr);
  EXPECT_EQ(std::string(*text, 4), "f3 N");
  EXPECT_EQ(GetHandleSize(styles), size);
  WESetSelection(0, 4, we);
  // Painted blue first, so that finding red afterwards proves the style scrap was applied.
  s.tsColor = RGBColor{0, 0, 0xFFFF};
  WESetStyle(weDoColor, &s, we);
  ASSERT_EQ(WEUseStyleScrap(styles, we), noErr);
  EXPECT_TRUE(StyleAt(0).tsColor == kRed);
  EXPECT_EQ(WEGetUndoInfo(nullptr, we), weAKNone);  // this instance keeps no undo
  DisposeHandle(text);
  DisposeHandle(styles);
  WEDispose(we);
  we = other;
}

TEST_F(StyledTextTest, DamagedStyleScrapsAreRefused) {
  // Builds one entry that is all zero except for its start offset and a size of 12.
  auto entry = [](uint32_t start) {
    std::vector<uint8_t> e(kStyleScrapEntrySize, 0);
    PutBE32(e.data(), start);
    PutBE16(e.data() + 12, 12);
    return e;
  };
  // The count is written as given and not derived from the starts, which lets a case claim more
  // entries than it carries.
  auto scrap = [&](uint16_t count, std::vector<uint32_t> starts) {
    std::vector<uint8_t> out(2);
    PutBE16(out.data(), count);
    for (uint32_t s : starts) {
      auto e = entry(s);
      out.insert(out.end(), e.begin(), e.end());
    }
    return out;
  };
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    OSErr err;
    size_t runs;
  } cases[] = {
      {"empty", {}, paramErr, 0},
      {"one byte", {0}, paramErr, 0},
      {"no entry", scrap(0, {}), noErr, 0},
      {"count beyond the data", scrap(2, {0}), paramErr, 0},
      {"first not at 0", scrap(1, {1}), paramErr, 0},
      {"starts out of order", scrap(3, {0, 4, 2}), paramErr, 0},
      {"entries past the text ignored", scrap(3, {0, 2, 9}), noErr, 2},
      {"trailing bytes ignored", [&] { auto b = scrap(1, {0}); b.push_back(7); return b; }(), noErr, 1},
  };
  for (const Case& c : cases) {
    StyleRunList runs;
    // The text length given is 5, so of the starts 0, 2 and 9 the last lies past the text and two
    // runs remain.
    EXPECT_EQ(DecodeStyleScrap(c.bytes.data(), Size(c.bytes.size()), 5, &runs), c.err) << c.name;
    EXPECT_EQ(runs.size(), c.runs) << c.name;
  }
  Make(20);
  // A single byte is too short even for the entry count. The insert must fail before any text goes
  // in, which the length check confirms.
  Handle bad = NewHandle(1);
  EXPECT_EQ(WEInsert("abc", 3, bad, nullptr, we), paramErr);
  EXPECT_EQ(WEGetTextLength(we), 0);
  DisposeHandle(bad);
}

TEST_F(StyledTextTest, ReadOnlyRefusesEveryChange) {
  Make(20);
  Set("e4 e5");
  WESetSelection(0, 2, we);
  // Typed before the text is locked, so that an action exists to undo. The undo case then fails
  // because the text is read-only and not for want of an action.
  Keys("x");
  WEFeatureFlag(weFReadOnly, weBitSet, we);
  ScrapRef scrap;
  GetCurrentScrap(&scrap);
  // With text on the scrap, only the read-only flag can make WECanPaste answer false.
  PutScrapFlavor(scrap, kScrapFlavorTypeText, 0, 1, "z");
  EXPECT_FALSE(WECanPaste(we));
  TextStyle s;
  s.tsFace = bold;
  Handle styles = NewStyleScrap(StyleRunList{StyleRun{0, s}});
  struct Case {
    const char* name;
    OSErr (*change)(WEReference, Handle);
  } cases[] = {
      {"insert", [](WEReference w, Handle) { return WEInsert("q", 1, nullptr, nullptr, w); }},
      {"delete", [](WEReference w, Handle) { return WEDelete(w); }},
      {"key", [](WEReference w, Handle) { return WEKey('q', 0, w); }},
      {"backspace", [](WEReference w, Handle) { return WEKey(kBackspaceCharCode, 0, w); }},
      {"cut", [](WEReference w, Handle) { return WECut(w); }},
      {"paste", [](WEReference w, Handle) { return WEPaste(w); }},
      {"undo", [](WEReference w, Handle) { return WEUndo(w); }},
      {"style",
       [](WEReference w, Handle) {
         TextStyle b;
         b.tsFace = bold;
         return WESetStyle(weDoFace, &b, w);
       }},
      {"style scrap", [](WEReference w, Handle h) { return WEUseStyleScrap(h, w); }},
  };
  for (const Case& c : cases) {
    // A non-empty selection gives delete, cut and the style changes something to work on, so a
    // refusal cannot be mistaken for an edit with no effect.
    WESetSelection(1, 3, we);
    EXPECT_EQ(c.change(we, styles), weReadOnlyErr) << c.name;
    EXPECT_EQ(Text(), "x e5") << c.name;
    EXPECT_EQ(WEFeatureFlag(weFReadOnly, weBitTest, we), 1) << c.name;
  }
  EXPECT_EQ(StyleAt(1).tsFace, normal);
  // Copying and moving the selection still work.
  EXPECT_EQ(WECopy(we), noErr);
  EXPECT_EQ(WEKey(kRightArrowCharCode, 0, we), noErr);
  // The arrow collapses the selection 1 to 3, left by the last case, to its end.
  EXPECT_EQ(Selection(), std::make_pair(3, 3));
  // Dragging the selection is a click.
  WESetSelection(0, 2, we);
  // The press lands inside the selection, which in editable text would start a drag and move "x ".
  ClickAt(At(1), 0, At(4));
  EXPECT_EQ(Text(), "x e5");
  DisposeHandle(styles);
}

TEST_F(StyledTextTest, ClicksSelectAndDoubleClicksSelectWords) {
  Make(30);
  Set("1. Nf3 Nc6 2. c4");
  WEActivate(we);
  ClickAt(At(4));
  EXPECT_EQ(Selection(), std::make_pair(4, 4));
  // Waits past the double-click time so that the next click counts as a first one.
  host.ScriptWait(GetDblTime() + 1);
  ClickAt(At(9), shiftKey);
  EXPECT_EQ(Selection(), std::make_pair(4, 9));
  host.ScriptWait(GetDblTime() + 1);
  ClickAt(At(8));
  ClickAt(At(8));
  // Both clicks fall inside "Nc6", which covers 7 to 10.
  EXPECT_EQ(Selection(), std::make_pair(7, 10));
  // A double click held and dragged grows by words.
  host.ScriptWait(GetDblTime() + 1);
  ClickAt(At(4));
  // The second press selects "Nf3", 3 to 6. Dragging on into "Nc6" takes in that word whole, so
  // the selection ends at 10 and not at the mouse.
  ClickAt(At(4), 0, At(8));
  EXPECT_EQ(Selection(), std::make_pair(3, 10));
  // The kind is still that of the insert made by Set.
  EXPECT_EQ(WEGetUndoInfo(nullptr, we), weAKUnspecified);  // clicks change nothing
}

TEST_F(StyledTextTest, TheSelectionIsDraggedAndDroppedWithinTheText) {
  Make(30);
  Set("alpha beta gamma");
  WESetSelection(0, 6, we);
  uint32_t count = WEGetModCount(we);
  // The press at column 2 is inside the selected "alpha ", so it drags the text. Dropped at 16,
  // the end, those 6 characters land at 10 to 16, since removing them first shifts the drop point
  // back by 6.
  ClickAt(At(2), 0, At(16));
  EXPECT_EQ(Text(), "beta gammaalpha ");
  EXPECT_EQ(Selection(), std::make_pair(10, 16));
  EXPECT_NE(WEGetModCount(we), count);
  EXPECT_EQ(WEGetUndoInfo(nullptr, we), weAKDrag);
  ASSERT_EQ(WEUndo(we), noErr);
  EXPECT_EQ(Text(), "alpha beta gamma");
  EXPECT_EQ(Selection(), std::make_pair(0, 6));
  ASSERT_EQ(WEUndo(we), noErr);
  EXPECT_EQ(Text(), "beta gammaalpha ");

  // Dropped back inside itself, nothing moves; a press without moving
  // places the caret.
  WESetSelection(5, 10, we);
  host.ScriptWait(GetDblTime() + 1);
  // Press and release both lie within the selection 5 to 10, so the drop has no effect.
  ClickAt(At(6), 0, At(8));
  EXPECT_EQ(Text(), "beta gammaalpha ");
  host.ScriptWait(GetDblTime() + 1);
  ClickAt(At(6));
  EXPECT_EQ(Selection(), std::make_pair(6, 6));
}

std::vector<uint32_t> gDropCaret;  // what the click loop saw at the drop point
Point gDropPoint;
// Installed as the click loop, it runs while the button is held and samples one pixel on each
// call, which makes a caret drawn only during the drag visible to the test.
Boolean ProbeDropPoint(WEReference) {
  RGBColor c;
  GetCPixel(gDropPoint.h, gDropPoint.v, &c);
  gDropCaret.push_back(PackedRGB(c));
  return true;
}

TEST_F(StyledTextTest, ADragShowsWhereItLandsAndMovesTextBackwards) {
  Make(30);
  Set("alpha beta gamma");
  WEActivate(we);
  WESetSelection(11, 16, we);
  // The left edge of the text at mid-height of the first line, where a caret at offset 0 is drawn.
  gDropPoint = Point{At(0).v, 10};
  gDropCaret.clear();
  WEClickLoopProcPtr loop = ProbeDropPoint;
  WESetInfo(weClickLoop, &loop, we);
  ClickAt(At(13), 0, At(0));
  EXPECT_EQ(Text(), "gammaalpha beta ");
  EXPECT_EQ(Selection(), std::make_pair(0, 5));
  ASSERT_FALSE(gDropCaret.empty());
  // The first sample is taken before the mouse reaches the drop point and finds white; the last
  // finds the caret there.
  EXPECT_EQ(gDropCaret.front(), kWhite);
  EXPECT_EQ(gDropCaret.back(), kBlack);
  RGBColor hilite;
  LMGetHiliteRGB(&hilite);
  EXPECT_EQ(Probe(10, 10), PackedRGB(hilite));  // the drop caret is gone; the moved text is selected
  ASSERT_EQ(WEUndo(we), noErr);
  EXPECT_EQ(Text(), "alpha beta gamma");
}

TEST_F(StyledTextTest, AnInactiveSelectionIsFramedOnlyWithOutlineHighlighting) {
  Make(30, (1u << weFUndo) | (1u << weFOutlineHilite));
  Set("alpha beta");
  WESetSelection(0, 5, we);
  WEActivate(we);
  RGBColor hilite;
  LMGetHiliteRGB(&hilite);
  Point inside = At(2);
  // Row 11 is one pixel inside the highlight and row 10 is its top edge. An active selection fills
  // both, while an inactive outlined one colours only the edge.
  EXPECT_EQ(Probe(inside.h, 11), PackedRGB(hilite));
  WEDeactivate(we);
  EXPECT_EQ(Probe(inside.h, 10), PackedRGB(hilite));  // the frame's top edge
  EXPECT_EQ(Probe(inside.h, 11), kWhite);
  WEFeatureFlag(weFOutlineHilite, weBitClear, we);
  WEUpdate(nullptr, we);
  EXPECT_EQ(Probe(inside.h, 10), kWhite);
}

TEST_F(StyledTextTest, AChangeWithoutMemoryLeavesTextAndUndoAsTheyWere) {
  Make(30);
  Keys("e4");
  int32_t count = WEGetModCount(we);
  // Moves the caret away from the typed text. This closes the typing action but keeps it on
  // record, as the undo checks below need.
  WESetSelection(0, 0, we);
  std::string big(4096, 'x');
  TBFailAllocations(0, 1);
  EXPECT_EQ(WEInsert(big.data(), int32_t(big.size()), nullptr, nullptr, we), memFullErr);
  // Ends the forced failure before the checks, so that the undo below can allocate normally.
  TBFailAllocations(-1, 0);
  EXPECT_EQ(Text(), "e4");
  EXPECT_EQ(int32_t(WEGetModCount(we)), count);
  // The failed insert must not have replaced the recorded action: undo still takes back the typed
  // "e4".
  EXPECT_EQ(WEGetUndoInfo(nullptr, we), weAKTyping);
  ASSERT_EQ(WEUndo(we), noErr);
  EXPECT_EQ(Text(), "");
}

int gLoops = 0;
Boolean CountLoop(WEReference) {
  ++gLoops;
  return true;
}

TEST_F(StyledTextTest, InfoSelectorsSetTheClickLoopAndThePort) {
  Make(30);
  Set("abc");
  // Info values are passed by address in both directions, so the procedure pointer needs a
  // variable of its own.
  WEClickLoopProcPtr loop = CountLoop;
  ASSERT_EQ(WESetInfo(weClickLoop, &loop, we), noErr);
  WEClickLoopProcPtr read = nullptr;
  ASSERT_EQ(WEGetInfo(weClickLoop, &read, we), noErr);
  EXPECT_EQ(read, loop);
  gLoops = 0;
  ClickAt(At(1), 0, At(2));
  EXPECT_GT(gLoops, 0);
  EXPECT_EQ(WESetInfo(FourCC("none"), &loop, we), weUndefinedSelectorErr);

  // Drawing into another port, far from the origin, with and without
  // off-screen drawing.
  for (bool offscreen : {false, true}) {
    // A 32-bit off-screen world whose corner is at -20000, -20000, to show that drawing does not
    // depend on coordinates near zero.
    World world(32, Rect{-20000, -20000, -19800, -19700});
    GrafPtr port = world;
    GrafPtr original;
    WEGetInfo(wePort, &original, we);
    WESetInfo(wePort, &port, we);
    WEFeatureFlag(weFDrawOffscreen, offscreen ? weBitSet : weBitClear, we);
    LongRect far{-19990, -19990, -19810, -19710};
    WESetDestRect(&far, we);
    WESetViewRect(&far, we);
    WEUpdate(nullptr, we);
    // The original port goes back in before world is destroyed at the end of the pass, so the
    // instance does not keep a dead port.
    WESetInfo(wePort, &original, we);
    GrafPtr saved;
    GetPort(&saved);
    // Makes the world the current port so that Ink looks at its pixels; the saved port is restored
    // after the checks.
    SetGWorld(world, nullptr);
    EXPECT_TRUE(Ink(Rect{-19990, -19990, int16_t(-19990 + LineHeight()), int16_t(-19990 + 3 * advance)}));
    // The text has one line, so everything checked below it must be blank.
    EXPECT_FALSE(Ink(Rect{int16_t(-19990 + LineHeight()), -19990, -19900, -19800}));
    SetPort(saved);
  }
}

TEST_F(StyledTextTest, CursorIsTheIBeamOverTextAndTheArrowOverTheSelection) {
  Make(30);
  Set("alpha beta");
  RgnHandle rgn = NewRgn();
  EXPECT_TRUE(WEAdjustCursor(Global(At(8)), rgn, we));
  EXPECT_EQ(std::memcmp(&host.LastCursor(), *GetCursor(iBeamCursor), sizeof(Cursor)), 0);
  Rect bounds;
  GetRegionBounds(rgn, &bounds);
  // The region is in global coordinates: the text begins 10 pixels below the top of the window's
  // content.
  EXPECT_EQ(bounds.top, kContent.top + 10);
  WESetSelection(6, 10, we);
  EXPECT_TRUE(WEAdjustCursor(Global(At(8)), rgn, we));
  Cursor arrow;
  // Offsets 6 to 10 are now selected, so the same point at column 8 lies over text that can be
  // dragged.
  EXPECT_EQ(std::memcmp(&host.LastCursor(), GetQDGlobalsArrow(&arrow), sizeof(Cursor)), 0);
  // The point is at v = 195, h = 5, outside the view on both axes, so the call leaves the cursor
  // to the caller.
  EXPECT_FALSE(WEAdjustCursor(Global(Point{195, 5}), rgn, we));
  DisposeRgn(rgn);
  EXPECT_EQ(WEStopInlineSession(we), noErr);
}

TEST_F(StyledTextTest, InhibitedRecalculationWaitsAndRedrawStaysOff) {
  Make(10);
  // Both flags go on before the text is inserted, so the insert neither breaks lines nor draws.
  WEFeatureFlag(weFInhibitRecal, weBitSet, we);
  WEFeatureFlag(weFInhibitRedraw, weBitSet, we);
  Set("one two three four");
  // The call returns the flag's earlier value, here 1, while clearing it.
  EXPECT_EQ(WEFeatureFlag(weFInhibitRecal, weBitClear, we), 1);
  ASSERT_EQ(WECalText(we), noErr);
  // "one two " takes 8 characters, and "three four" fills the 10 columns exactly, so the second
  // line starts at 8 and there is no third.
  EXPECT_EQ(LineStarts(), (std::vector<int32_t>{0, 8}));
  // The layout is up to date, but redraw is still inhibited, so the first three columns stay blank
  // until the flag is cleared and WEUpdate draws them.
  EXPECT_FALSE(Ink(Rect{10, 10, int16_t(10 + LineHeight()), int16_t(10 + 3 * advance)}));
  WEFeatureFlag(weFInhibitRedraw, weBitClear, we);
  WEUpdate(nullptr, we);
  EXPECT_TRUE(Ink(Rect{10, 10, int16_t(10 + LineHeight()), int16_t(10 + 3 * advance)}));
}

}  // namespace
