// The list pane on the headless application: selection by clicks, drags
// and keys, rows coming and going, the contextual menu, drawing, and a
// list of 200,000 rows at its end.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "AppTestSupport.h"
#include "DisplayTest.h"
#include "ListTestSupport.h"
#include "foundation/CArray.h"
#include "framework/CBartender.h"
#include "framework/CListPane.h"
#include "framework/CScrollBar.h"
#include "framework/CScrollPane.h"
#include "toolbox/memory/MacMemory.h"
#include "toolbox/quickdraw/Offscreen.h"
#include "toolbox/text/Fonts.h"

namespace {

constexpr int32_t kClickCmd = 4100;
constexpr int32_t kMarkedCmd = 500;  // item 2 of the extra menu
// Virtual key codes, passed to Key with character 0.
enum : unsigned char { kEndKey = 119, kPageUpKey = 116, kDownArrowKey = 125, kUpArrowKey = 126 };
// Packed as 0xRRGGBB, the form Probe returns.
constexpr uint32_t kHiliteRGB = 0xB5D5FF;

// The list's supervisor: records the keys and commands that reach it, with
// the list's contextual row at the time.
class ListSink : public CBureaucrat {
  DECLARE_CLASS(ListSink)

 public:
  // DoCommand reads contextRow through this, so it must be set before the first command arrives;
  // Make does so.
  CListPane* list = nullptr;
  std::string keys;
  std::vector<std::pair<int32_t, int32_t>> commands;  // command, contextRow

  void DoKeyDown(char character, unsigned char, EventRecord*) override { keys += character; }
  // The row is noted at once, because the list sets contextRow back to -1 after the command.
  void DoCommand(int32_t command) override { commands.emplace_back(command, list->contextRow); }
};

using Rows = std::vector<int32_t>;

// Puts a list in a document's window with a recording sink as its supervisor. SetUp makes no list:
// each test calls Make for the rows and flags it needs, some of them once per case.
class ListPaneTest : public AppTest {
 protected:
  TestDocument* doc = nullptr;
  CWindow* window = nullptr;
  ListSink* sink = nullptr;
  CListPane* list = nullptr;

  void SetUp() override {
    AppTest::SetUp();
    doc = NewDocument("list");
    window = doc->itsWindow;
    sink = new ListSink;
    sink->IBureaucrat(doc);
  }
  void TearDown() override {
    doc->BecomeGopher(true);  // the sink must not be the gopher when the list goes
    AppTest::TearDown();
    // Last, since the list names the sink as its supervisor for as long as it exists.
    sink->Dispose();
  }

  // A 200 x 150 list with a vertical bar at (10, 10) of the window.
  void Make(int32_t rows, uint8_t flags = 0) {
    list = new CListPane;
    list->IListPane(window, sink, 200, 150, 10, 10, sizFixedLeft, sizFixedTop, 0, DrawNumberedRow, false, true,
                    false);
    sink->list = list;
    list->listFlags = flags;
    list->SetClickCmd(kClickCmd);
    // The count comes first, then the row to insert before. The flags and the click command are
    // already set by now.
    list->AddRow(rows, 0);
    window->Update();
  }
  // The frame's span is counted in cells, so its vertical part is a number of rows.
  int16_t VisibleRows() const {
    int16_t h, v;
    list->GetFrameSpan(&h, &v);
    return v;
  }
  // The row's band in window coordinates.
  Rect RowInWindow(int32_t row) const {
    // The band is worked out in 32 bits and only then turned into a 16-bit window rectangle. With
    // cells of 16 pixels, row 199,997 starts at 3,199,952, which fits a Rect only once the scroll
    // position is taken off, so the row should be in or near the view.
    LongRect band{row * list->cellHeight, list->frame.left, (row + 1) * list->cellHeight, list->frame.right};
    Rect r;
    list->FrameToWindR(&band, &r);
    return r;
  }
  // A global point dh pixels into the row, dv below its middle.
  Point RowPoint(int32_t row, int16_t dh = 20, int16_t dv = 0) const {
    // Adds the window's content origin to the row's window coordinates. The row need not be
    // visible: one past the view gives a point below the list.
    Rect r = RowInWindow(row);
    Rect content;
    GetWindowBounds(window->GetMacWindow(), kWindowContentRgn, &content);
    return Point{int16_t(content.top + (r.top + r.bottom) / 2 + dv), int16_t(content.left + r.left + dh)};
  }
  void Click(int32_t row, uint16_t modifiers = 0) {
    host.Click(RowPoint(row), modifiers);
    RunScript();
  }
  // Presses on one row, moves to the other and releases there.
  void DragRows(int32_t from, int32_t to, uint16_t modifiers = 0) {
    // The waits give the list's tracking time to see the button down and then the move. All three
    // points are computed before RunScript, at the scroll position of that moment.
    host.MouseDown(RowPoint(from), modifiers);
    host.ScriptWait(3);
    host.MouseMove(RowPoint(to));
    host.ScriptWait(3);
    host.MouseUp(RowPoint(to), modifiers);
    RunScript();
  }
  // Goes straight to the list's key handler, past the event queue and whoever has the keyboard.
  void Key(unsigned char keyCode, char character = 0) {
    EventRecord event{};
    event.what = keyDown;
    list->DoKeyDown(character, keyCode, &event);
  }
  // Replaces the selection: whatever was selected before is dropped first.
  void Select(const Rows& rows) {
    list->SelectNone();
    for (int32_t r : rows) list->SetSelect(r, true);
  }
  // CurSelect(r) gives the first selected row from r on, or a negative number when there is none.
  // For {4, 6} the calls with 0, 5 and 7 give 4, 6 and the end. The list's own count is checked
  // against the rows found each time.
  Rows Selected() const {
    Rows rows;
    for (int32_t r = list->CurSelect(0); r >= 0; r = list->CurSelect(r + 1)) rows.push_back(r);
    EXPECT_EQ(list->numSelected, int32_t(rows.size()));
    return rows;
  }
  // Both ends are included: Range(2, 4) is {2, 3, 4}.
  static Rows Range(int32_t from, int32_t to) {
    Rows rows;
    for (int32_t r = from; r <= to; ++r) rows.push_back(r);
    return rows;
  }
  // Counts the click command alone, so other commands in the sink's log do not matter.
  size_t ClickCommands() const {
    size_t n = 0;
    for (auto [command, row] : sink->commands) n += command == kClickCmd;
    return n;
  }
  std::string RowText(int32_t row) const {
    Handle h = nullptr;
    // The array counts from 1 and rows from 0. A null entry is a row that was never given a text.
    list->rowTexts->GetArrayItem(&h, row + 1);
    return h ? std::string(*h, size_t(GetHandleSize(h))) : "<none>";
  }

  // Dark pixels of the row's first 100 pixels against those of its label
  // drawn alone, as the list draws it.
  bool ShowsLabel(int32_t row) {
    char text[24];
    const int16_t length = RowLabel(row, text, sizeof text);
    const Rect r = RowInWindow(row);
    const int16_t width = 100, height = int16_t(r.bottom - r.top);
    World world(32, Rect{0, 0, height, width});
    CGrafPtr savedPort;
    GDHandle savedDevice;
    // Saved because the label is drawn in an offscreen world, and the caller's port must be back
    // before the window is read.
    GetGWorld(&savedPort, &savedDevice);
    SetGWorld(world, nullptr);
    const Rect box{0, 0, height, width};
    EraseRect(&box);
    TextFont(list->fontNum);
    TextSize(list->fontSize);
    // The same left inset and baseline as the list uses, or the two pictures would not match pixel
    // for pixel.
    MoveTo(3, list->textOffset);
    DrawText(text, 0, length);
    std::vector<bool> expected;
    for (int16_t v = 0; v < height; ++v)
      for (int16_t h = 0; h < width; ++h) expected.push_back(IsDark(Probe(h, v)));
    SetGWorld(savedPort, savedDevice);
    window->Prepare();
    std::vector<bool> shown;
    for (int16_t v = 0; v < height; ++v)
      for (int16_t h = 0; h < width; ++h) shown.push_back(IsDark(Probe(int16_t(r.left + h), int16_t(r.top + v))));
    // More than 20 dark pixels are required, so that two blank areas do not count as a match.
    return shown == expected && std::count(shown.begin(), shown.end(), true) > 20;
  }
  // Background of the row, past its text.
  uint32_t RowBackground(int32_t row) {
    // Read 5 pixels in from the right edge and one below the row's top, clear of the short labels.
    const Rect r = RowInWindow(row);
    window->Prepare();
    return Probe(int16_t(r.right - 5), int16_t(r.top + 1));
  }
  // Dark means that the channels add up to less than 384. The highlight colour 0xB5D5FF adds up to
  // 649, so a selected row's background counts as light and its label can still be compared.
  static bool IsDark(uint32_t rgb) { return ((rgb >> 16) & 0xFF) + ((rgb >> 8) & 0xFF) + (rgb & 0xFF) < 3 * 0x80; }
  // Reads the current port, so the caller has to make the right one current first.
  static uint32_t Probe(int16_t h, int16_t v) {
    RGBColor c;
    GetCPixel(h, v, &c);
    return PackedRGB(c);
  }
};

REGISTER_CLASS(ListSink, CBureaucrat);

TEST_F(ListPaneTest, ClicksSelectAsTheirModifiersSay) {
  struct Case {
    const char* what;
    int32_t rows;
    uint8_t flags;
    Rows before;
    std::vector<std::pair<int32_t, uint16_t>> clicks;
    Rows after;
  };
  const uint8_t single = CListPane::kSingleSelection;
  // In the "shift twice" case the first click extends 4 to 6 up to row 2. Row 2 is then the first
  // selected one, so the second click gives 2 to 9. With {1, 2, 8} and a shift click on 4 the
  // range runs from 1, and row 8 is dropped.
  const Case cases[] = {
      {"plain", 30, 0, {1, 5}, {{3, 0}}, {3}},
      {"shift, nothing selected", 30, 0, {}, {{5, shiftKey}}, Range(0, 5)},
      {"shift above the run", 30, 0, {4, 5, 6}, {{2, shiftKey}}, Range(2, 6)},
      {"shift twice: the anchor is the first selected", 30, 0, {4, 5, 6}, {{2, shiftKey}, {9, shiftKey}},
       Range(2, 9)},
      {"shift drops rows outside the range", 30, 0, {1, 2, 8}, {{4, shiftKey}}, Range(1, 4)},
      {"command on a selected row", 30, 0, {4, 5, 6}, {{5, cmdKey}}, {4, 6}},
      {"command on another row", 30, 0, {4}, {{8, cmdKey}}, {4, 8}},
      {"single selection: shift", 30, single, {2}, {{5, shiftKey}}, {5}},
      {"single selection: command", 30, single, {2}, {{5, cmdKey}}, {5}},
      {"below the last row", 3, 0, {1}, {{6, 0}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Make(c.rows, c.flags);
    Select(c.before);
    sink->commands.clear();
    for (auto [row, modifiers] : c.clicks) Click(row, modifiers);
    EXPECT_EQ(Selected(), c.after);
    // Every click sends the command once, also one below the last row, which only clears the
    // selection.
    EXPECT_EQ(ClickCommands(), c.clicks.size());
    // Disposing the scroll pane around the list takes the list with it, so each case starts with a
    // new one.
    list->itsEnclosure->Dispose();
  }
  // The last list is gone, so the fixture must not keep a pointer to it.
  list = nullptr;
}

TEST_F(ListPaneTest, DragsSelectByMode) {
  struct Case {
    const char* what;
    uint8_t flags;
    Rows before;
    int32_t from, to;
    uint16_t modifiers;
    Rows after;
  };
  const uint8_t range = CListPane::kDragSelectsRange, single = CListPane::kSingleSelection;
  // The row pressed first decides what a command drag does. Row 3 is selected in 2 to 8, so rows 3
  // to 6 are switched off and 2, 7 and 8 stay. With only 9 selected, row 3 is off, so rows 3 to 5
  // are switched on.
  const Case cases[] = {
      {"plain drag moves the row", 0, {9}, 2, 6, 0, {6}},
      {"range flag, down", range, {}, 2, 6, 0, Range(2, 6)},
      {"range flag, up", range, {}, 6, 2, 0, Range(2, 6)},
      {"shift drag from no selection", 0, {}, 3, 6, shiftKey, Range(0, 6)},
      {"command drag deselects what it passes", 0, Range(2, 8), 3, 6, cmdKey, {2, 7, 8}},
      {"command drag selects what it passes", 0, {9}, 3, 5, cmdKey, {3, 4, 5, 9}},
      {"single selection moves one row", single | range, {}, 2, 6, shiftKey, {6}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Make(30, c.flags);
    Select(c.before);
    sink->commands.clear();
    DragRows(c.from, c.to, c.modifiers);
    EXPECT_EQ(Selected(), c.after);
    // One command per drag, however many rows it passes.
    EXPECT_EQ(ClickCommands(), 1u);
    list->itsEnclosure->Dispose();
  }
  list = nullptr;
}

// Held below the list, the drag scrolls a row at a time and extends the
// range to the rows that come into view.
TEST_F(ListPaneTest, DragBelowTheListScrollsAndExtends) {
  Make(500, CListPane::kDragSelectsRange);
  const int16_t visible = VisibleRows();
  host.MouseDown(RowPoint(1));
  host.ScriptWait(2);
  // The list is still unscrolled when this point is computed, so it lies below the pane, and the
  // release is at the same place.
  host.MouseMove(RowPoint(visible + 3));
  host.ScriptWait(90);
  host.MouseUp(RowPoint(visible + 3));
  RunScript();
  const Rows selected = Selected();
  ASSERT_FALSE(selected.empty());
  EXPECT_GT(list->position.v, 10);
  EXPECT_EQ(selected, Range(1, selected.back()));
  // The range must reach the last whole row in view, or at most the partly visible one beneath it.
  EXPECT_GE(selected.back(), list->position.v + visible - 1);
  EXPECT_LE(selected.back(), list->position.v + visible);
  EXPECT_EQ(list->itsScrollPane->itsVertSBar->GetValue(), list->position.v);
  EXPECT_EQ(ClickCommands(), 1u);
}

TEST_F(ListPaneTest, ArrowKeysMoveTheFirstSelectedRow) {
  Make(30);
  struct Case {
    Rows before;
    unsigned char key;
    Rows after;
  };
  // Only the first selected row moves: {3, 7} becomes {4, 7} with Down and {2, 7} with Up. With
  // nothing selected, Down takes row 0 and Up does nothing. At either end the row stays, yet the
  // command is still sent.
  const Case cases[] = {
      {{}, kDownArrowKey, {0}},   {{}, kUpArrowKey, {}},         {{0}, kUpArrowKey, {0}},
      {{3, 7}, kDownArrowKey, {4, 7}}, {{3, 7}, kUpArrowKey, {2, 7}}, {{29}, kDownArrowKey, {29}},
  };
  for (const Case& c : cases) {
    Select(c.before);
    sink->commands.clear();
    Key(c.key);
    EXPECT_EQ(Selected(), c.after) << int(c.key);
    EXPECT_EQ(ClickCommands(), 1u);
  }
}

TEST_F(ListPaneTest, ArrowKeysKeepTheSelectionInView) {
  Make(30);
  const int16_t visible = VisibleRows();
  // The last row wholly in view, so one step down must scroll by exactly one row.
  Select({visible - 1});
  Key(kDownArrowKey);
  EXPECT_EQ(list->position.v, 1);
  // Two steps up from row visible lead to visible - 2, which is already in view, so the position
  // stays at 1.
  Key(kUpArrowKey);
  Key(kUpArrowKey);
  EXPECT_EQ(Selected(), Rows{visible - 2});
  EXPECT_EQ(list->position.v, 1);
  Select({0});
  list->ScrollToSelection();
  EXPECT_EQ(list->position.v, 0);
}

// The base list has no typing of its own: typed keys go up the chain and
// leave the selection alone.
TEST_F(ListPaneTest, TypedKeysGoToTheSupervisor) {
  Make(30);
  Select({4});
  RunScript();  // the window's activation first
  // Allowed first, so that the list can take the keyboard on the next line.
  list->SetCanBeGopher(true);
  list->BecomeGopher(true);
  // Sent through the host, unlike Key, so the characters pass the event loop and reach the list as
  // the gopher.
  host.TypeChar('r');
  host.TypeChar('7');
  RunScript();
  EXPECT_EQ(sink->keys, "r7");
  EXPECT_EQ(Selected(), Rows{4});
  EXPECT_TRUE(sink->commands.empty());
}

TEST_F(ListPaneTest, AddingAndDeletingRowsKeepsTextsAndClearsSelection) {
  Make(5);
  for (int32_t r = 0; r < 5; ++r) list->SetRow(r, std::string(1, char('a' + r)).c_str(), 1);
  Select({0, 4});
  // Two rows go in before row 1. They have no text yet, and the old rows 1 to 4 keep theirs as
  // rows 3 to 6.
  list->AddRow(2, 1);
  EXPECT_EQ(list->nRows, 7);
  EXPECT_EQ(list->bounds.bottom, 7);
  EXPECT_TRUE(Selected().empty());
  const std::vector<std::string> afterAdd{"a", "<none>", "<none>", "b", "c", "d", "e"};
  for (int32_t r = 0; r < 7; ++r) EXPECT_EQ(RowText(r), afterAdd[size_t(r)]) << r;
  list->SetSelect(6, true);
  // Removes rows 2, 3 and 4: the second new row, "b" and "c".
  list->DelRow(3, 2);
  EXPECT_EQ(list->nRows, 4);
  EXPECT_TRUE(Selected().empty());
  const std::vector<std::string> afterDel{"a", "<none>", "d", "e"};
  for (int32_t r = 0; r < 4; ++r) EXPECT_EQ(RowText(r), afterDel[size_t(r)]) << r;
  // No bit of a removed row comes back with new rows.
  list->SetSelect(3, true);
  list->DelRow(1, 3);
  // Three rows are left, so inserting at 3 appends. The new row takes the place of the selected
  // one just removed and must not inherit its bit.
  list->AddRow(1, 3);
  EXPECT_FALSE(list->IsSelected(3));
  // An empty list counts as all selected, and its selection handle keeps one byte.
  list->DelRow(4, 0);
  EXPECT_TRUE(list->IsAllSelected());
  EXPECT_EQ(GetHandleSize(list->selection), 1);
}

// Rows that do not exist are refused with an assertion, and nothing
// changes.
TEST_F(ListPaneTest, RowsOutsideTheListAreRefused) {
  Make(10);
  Select({9});
  struct Case {
    bool add;
    int32_t count, row;
  } cases[] = {{false, 3, 8}, {false, 1, 10}, {false, 11, 0}, {false, -1, 0}, {true, 1, 11}, {true, -2, 0}};
  // The first case asks for rows 8 to 10 of a list that ends at 9: the whole call is refused, not
  // cut down to the rows that exist. Inserting at 11 leaves a gap after row 9 and is refused too.
  for (const Case& c : cases) {
    ScriptedAlerts::log.clear();
    if (c.add)
      list->AddRow(c.count, c.row);
    else
      list->DelRow(c.count, c.row);
    ASSERT_EQ(ScriptedAlerts::log.size(), 1u) << c.count << " at " << c.row;
    EXPECT_EQ(ScriptedAlerts::log[0].alertID, 253);
    EXPECT_EQ(list->nRows, 10);
    EXPECT_EQ(Selected(), Rows{9});
  }
  ScriptedAlerts::log.clear();
  list->SetRow(10, "x", 1);
  EXPECT_EQ(ScriptedAlerts::log.size(), 1u);
  // The refusal comes before the array of texts is made; Make's rows draw numbered labels and have
  // no stored texts.
  EXPECT_EQ(list->rowTexts, nullptr);
}

TEST_F(ListPaneTest, DeletingPastTheFirstVisibleRowScrollsToTheTop) {
  Make(100);
  LongPt at{90, 0};
  list->ScrollTo(&at, true);
  // Rows 80 to 99 go, and with them row 90, the first in view, so the list returns to the top.
  list->DelRow(20, 80);
  EXPECT_EQ(list->position.v, 0);
  EXPECT_EQ(list->itsScrollPane->itsVertSBar->GetValue(), 0);
  at = LongPt{40, 0};
  list->ScrollTo(&at, true);
  // Rows 70 to 79 lie below the first visible row, 40, so the position is kept.
  list->DelRow(10, 70);
  EXPECT_EQ(list->position.v, 40);
}

TEST_F(ListPaneTest, ControlClickShowsTheContextMenu) {
  Make(30);
  list->contextMenuID = kExtraMenu;
  Select({1});
  Point at = RowPoint(4);
  host.MouseDown(at, controlKey);
  host.ScriptWait(3);
  // From the press, the pointer moves a little right and down, onto the item that sends
  // kMarkedCmd, before the button is let go.
  host.MouseMove(Point{int16_t(at.v + 4), int16_t(at.h + 10)});
  host.ScriptWait(3);
  host.MouseUp(Point{int16_t(at.v + 4), int16_t(at.h + 10)}, controlKey);
  RunScript();
  // Only the menu's command arrives, with no click command, and the selection stays on row 1
  // although the press was on row 4.
  ASSERT_EQ(sink->commands.size(), 1u);
  EXPECT_EQ(sink->commands[0], std::make_pair(kMarkedCmd, int32_t(4)));
  EXPECT_EQ(list->contextRow, -1);
  EXPECT_EQ(Selected(), Rows{1});
  // The contextual menu is in the menu list only while it is shown.
  EXPECT_EQ(gBartender->FindMenuIndex(kExtraMenu), -1);
}

TEST_F(ListPaneTest, CellHeightIsTheFontsLineHeightPlusExtra) {
  Make(30);
  const int16_t plain = list->cellHeight, baseline = list->textOffset;
  // Four extra pixels make the cell 4 higher and lower the baseline by half of that, which keeps
  // the text centred.
  list->SetCellHeight(4);
  EXPECT_EQ(list->cellHeight, plain + 4);
  EXPECT_EQ(list->textOffset, baseline + 2);
  EXPECT_EQ(list->vScale, list->cellHeight);
  list->SetCellHeight(-100);  // never 0: rows are found by dividing by it
  EXPECT_EQ(list->cellHeight, 1);
  EXPECT_EQ(list->RowAt(-1), -1);
}

TEST_F(ListPaneTest, SamePartIsOneRowWithinFourPixels) {
  Make(30);
  const Rect r = RowInWindow(2);
  const Point inRow{int16_t(r.top + 2), int16_t(r.left + 10)};
  struct Case {
    int16_t dh, dv;
    // Less than 4 pixels apart in each direction counts as the same spot: 3 passes and 4 does not.
    // The last case moves down by a whole row.
    bool same;
  } cases[] = {{3, 0, true}, {-3, 3, true}, {4, 0, false}, {0, -4, false}, {0, int16_t(r.bottom - r.top), false}};
  for (const Case& c : cases)
    EXPECT_EQ(list->HitSamePart(inRow, Point{int16_t(inRow.v + c.dv), int16_t(inRow.h + c.dh)}), c.same)
        << c.dh << "," << c.dv;
  // One pixel further down is row 3, so the points differ however close they are.
  const Point lastLine{int16_t(r.bottom - 1), inRow.h};
  EXPECT_FALSE(list->HitSamePart(lastLine, Point{int16_t(lastLine.v + 1), lastLine.h}));
}

TEST_F(ListPaneTest, RowsDrawTheirTextsAndSelection) {
  list = new CListPane;
  // A null drawing function, where Make passes one, so the list draws the texts stored with
  // SetRow.
  list->IListPane(window, sink, 200, 150, 10, 10, sizFixedLeft, sizFixedTop, 0, nullptr, false, true, false);
  list->AddRow(3, 0);
  for (int32_t r = 0; r < 3; ++r) {
    char text[24];
    // RowLabel fills the buffer while the arguments are evaluated, before SetRow reads it. The
    // buffer is used again for the next row, so the list has to keep its own copy.
    list->SetRow(r, text, RowLabel(r, text, sizeof text));
  }
  list->SetSelect(1, true);
  window->Update();
  EXPECT_TRUE(ShowsLabel(0));
  EXPECT_TRUE(ShowsLabel(2));
  EXPECT_EQ(RowBackground(0), kWhite);
  EXPECT_EQ(RowBackground(1), kHiliteRGB);
  EXPECT_EQ(RowBackground(4), kWhite);  // below the last row
  list->SetSelect(1, false);  // drawn at once
  EXPECT_EQ(RowBackground(1), kWhite);
  EXPECT_TRUE(ShowsLabel(1));
}

// Rows are placed in 32-bit coordinates: at the end of 200,000 rows they
// still draw, scroll and take clicks where they are.
TEST_F(ListPaneTest, TwoHundredThousandRowsWorkAtTheEnd) {
  constexpr int32_t kRows = 200000;
  Make(kRows);
  Key(kEndKey);
  const int16_t visible = VisibleRows();
  // After End the last row is at the bottom, so this is the first one in view.
  const int32_t first = kRows - visible;
  ASSERT_EQ(list->position.v, first);
  EXPECT_EQ(list->itsScrollPane->itsVertSBar->GetValue(), list->itsScrollPane->itsVertSBar->GetMaxValue());
  EXPECT_TRUE(ShowsLabel(first));
  EXPECT_TRUE(ShowsLabel(kRows - 1));
  EXPECT_TRUE(ShowsLabel(kRows - 2));
  Click(kRows - 3);
  EXPECT_EQ(Selected(), Rows{kRows - 3});
  EXPECT_EQ(RowBackground(kRows - 3), kHiliteRGB);
  EXPECT_EQ(RowBackground(kRows - 2), kWhite);
  Click(kRows - 1, shiftKey);
  EXPECT_EQ(Selected(), Range(kRows - 3, kRows - 1));
  Key(kPageUpKey);
  // A page is one row less than the view, so one row stays visible across the jump.
  EXPECT_EQ(list->position.v, first - (visible - 1));
  window->Update();
  EXPECT_TRUE(ShowsLabel(list->position.v));
  // The first selected row moves from kRows - 3 to kRows - 2, which is selected already, so two
  // rows are left.
  Key(kDownArrowKey);  // back into view with the selection
  EXPECT_EQ(Selected(), Range(kRows - 2, kRows - 1));
  EXPECT_EQ(list->position.v, first);
}

}  // namespace
