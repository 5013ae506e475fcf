/*
 * Plays scripted mouse and key input through MenuSelect and PopUpMenuSelect and checks both the
 * choice and the pixels. A test first lays the menus out itself to learn where their items will
 * be, then queues the whole script on the headless host, takes the mouse-down with WaitNextEvent
 * and hands its place to the tracking call, which uses up the rest. RelayHost stands between the
 * toolbox and that host, so that Drag can take a picture of the screen while a menu is open.
 */
#include <functional>
#include <vector>

#include "MenuTestSupport.h"

namespace {

// Passes everything to the test's headless host and runs a hook at every
// poll of the mouse, so that a test can look at the screen mid-tracking.
class RelayHost : public Host {
 public:
  explicit RelayHost(HeadlessHost& to) : to_(to) {}
  std::function<void()> onSpin;

  Point ScreenSize() const override { return to_.ScreenSize(); }
  void Present(const PixMap& screen, const Rect* changed, int count) override {
    to_.Present(screen, changed, count);
  }
  bool WaitEvent(HostEvent* event, uint32_t timeout) override { return to_.WaitEvent(event, timeout); }
  uint32_t Ticks() override { return to_.Ticks(); }
  void Spin() override {
    // The headless host goes first, so the hook sees the script as it stands after this poll.
    to_.Spin();
    if (onSpin) onSpin();
  }
  void SetCursor(const Cursor* cursor) override { to_.SetCursor(cursor); }
  std::string ClipboardText() override { return to_.ClipboardText(); }
  void SetClipboardText(const std::string& utf8) override { to_.SetClipboardText(utf8); }
  void Beep() override { to_.Beep(); }
  bool InputPending() override { return to_.InputPending(); }

 private:
  // Held by reference, so the headless host has to outlive the relay.
  HeadlessHost& to_;
};

Point Center(const Rect& r) { return Point{int16_t((r.top + r.bottom) / 2), int16_t((r.left + r.right) / 2)}; }

class MenuSelectTest : public MenuBarTest {
 protected:
  RelayHost relay{host};

  void SetUp() override {
    MenuBarTest::SetUp();
    // From here on the toolbox's calls to its host pass through the relay and still reach the
    // headless host, on which the tests queue their input.
    SetHost(&relay);
    DrawMenuBar();
  }

  // Where the bar menu at index opens.
  MenuLayout Pulled(size_t index) {
    // The MenuPort stays in scope while LayOutMenu measures, so that the menu font's port is the
    // current one.
    MenuPort port;
    return LayOutMenu(TheMenuList().bar[index], Point{kMenuBarHeight, TitleRect(index).left});
  }

  // Where the submenu of item `item` of an open menu opens.
  MenuLayout Sub(const MenuLayout& parent, int item, MenuID id) {
    MenuPort port;
    // The submenu's first item lines up with the item that opens it, and its left edge overlaps
    // the parent by 2 pixels. This has to agree with where MenuSelect opens it, or the scripted
    // points would miss their items.
    Point topLeft{int16_t(parent.items[size_t(item - 1)].top - ItemOffset(GetMenuHandle(id), 1)),
                  int16_t(parent.bounds.right - 2)};
    return LayOutMenu(GetMenuHandle(id), topLeft, &parent.bounds.left);
  }

  // Items are numbered from 1, as the Menu Manager does, but stored from 0.
  Point ItemPoint(const MenuLayout& layout, int item) { return Center(layout.items[size_t(item - 1)]); }

  // Presses the mouse at the first point, moves it through the others and
  // lets go at the last one; the choice MenuSelect makes of that. The
  // screen is taken while the mouse rests before it is let go.
  int32_t Drag(const std::vector<Point>& path, Shot* shot = nullptr) {
    auto p = path.begin();
    host.MouseDown(*p);
    for (++p; p != path.end(); ++p) {
      // The wait before each move lets the tracking see the mouse rest at the point before,
      // instead of jumping to the end of the path.
      host.ScriptWait(3);
      host.MouseMove(*p);
    }
    host.ScriptWait(4);
    host.MouseUp(path.back());
    // One pending input means that the release alone is left, so the mouse is resting at its last
    // point. Each poll until then replaces the picture, and the last one stays.
    if (shot) relay.onSpin = [&] { if (host.PendingInput() == 1) *shot = Shot::Take(); };
    EventRecord e;
    EXPECT_TRUE(WaitNextEvent(mDownMask, &e, 0, nullptr));
    int32_t choice = MenuSelect(e.where);
    // The hook refers to this call's own variables and must not outlive it.
    relay.onSpin = nullptr;
    return choice;
  }
};

TEST_F(MenuSelectTest, DragsThroughTheBarAndSubmenusChoose) {
  MenuLayout file = Pulled(0), edit = Pulled(1), extra = Pulled(2);
  MenuLayout recent = Sub(edit, 3, kRecent);
  Point fileTitle = Center(Title(0)), editTitle = Center(Title(1)), extraTitle = Center(Title(2));
  struct Case {
    const char* what;
    std::vector<Point> path;
    int32_t choice;
  };
  // A choice of 0 means that nothing was chosen. That includes letting go on the item that opens a
  // submenu: such an item only leads on and is no choice itself.
  const std::vector<Case> cases = {
      {"item", {fileTitle, ItemPoint(file, 2), ItemPoint(file, 1)}, Choice(kFile, 1)},
      {"across the bar", {fileTitle, ItemPoint(file, 2), editTitle, ItemPoint(edit, 1)}, Choice(kEdit, 1)},
      {"submenu", {editTitle, ItemPoint(edit, 3), ItemPoint(recent, 1), ItemPoint(recent, 2)}, Choice(kRecent, 2)},
      {"submenu item", {editTitle, ItemPoint(edit, 3)}, 0},
      {"disabled item", {fileTitle, ItemPoint(file, 3)}, 0},
      {"divider", {fileTitle, ItemPoint(file, 4)}, 0},
      {"disabled title", {extraTitle, ItemPoint(extra, 1)}, 0},
      {"released outside", {fileTitle, ItemPoint(file, 1), Point{200, 300}}, 0},
      {"back on the bar", {fileTitle, ItemPoint(file, 1), fileTitle}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Drag(c.path), c.choice);
    // The chosen menu's title stays highlighted until the program is done.
    EXPECT_EQ(Probe(int16_t(Title(0).left + 1), 2) == kSelection || Probe(int16_t(Title(1).left + 1), 2) == kSelection,
              c.choice != 0);
    // Otherwise the highlight of one case would still be there in the next, which may expect none.
    HiliteMenu(0);
  }
}

// A mouse that moves on the moment it is let go chooses where it was let go.
TEST_F(MenuSelectTest, TheChoiceIsWhereTheButtonWentUp) {
  const Point item = ItemPoint(Pulled(0), 1);
  host.MouseDown(Center(Title(0)));
  host.ScriptWait(3);
  host.MouseMove(item);
  host.ScriptWait(4);
  host.MouseUp(item);
  // No wait comes before this move, so the mouse may already be on the Edit title when the release
  // is handled. Reading the current position instead of the release's own would lose the choice.
  host.MouseMove(Center(Title(1)));
  EventRecord e;
  ASSERT_TRUE(WaitNextEvent(mDownMask, &e, 0, nullptr));
  EXPECT_EQ(MenuSelect(e.where), Choice(kFile, 1));
}

TEST_F(MenuSelectTest, ClickOnATitleKeepsItsMenuOpenUntilTheNextClick) {
  MenuLayout file = Pulled(0), edit = Pulled(1);
  MenuLayout recent = Sub(edit, 3, kRecent);
  Point fileTitle = Center(Title(0)), editTitle = Center(Title(1));
  // Lies off the screen, so no real second click can equal it.
  constexpr Point kKey{-1, -1};  // a key instead of the second click
  struct Case {
    const char* what;
    Point title;
    std::vector<Point> moves;
    Point second;
    int32_t choice;
  };
  const std::vector<Case> cases = {
      {"item", fileTitle, {}, ItemPoint(file, 1), Choice(kFile, 1)},
      {"over to another menu", fileTitle, {editTitle}, ItemPoint(edit, 1), Choice(kEdit, 1)},
      {"submenu", editTitle, {ItemPoint(edit, 3), ItemPoint(recent, 1)}, ItemPoint(recent, 2), Choice(kRecent, 2)},
      {"disabled item", fileTitle, {}, ItemPoint(file, 3), 0},
      {"outside", fileTitle, {}, Point{200, 300}, 0},
      {"the title again", fileTitle, {}, fileTitle, 0},
      {"a key", fileTitle, {ItemPoint(file, 1)}, kKey, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Press and release come at the same place with no movement between them, which leaves the
    // menu open instead of ending the tracking.
    host.Click(c.title);
    for (const Point& p : c.moves) {
      host.ScriptWait(3);
      host.MouseMove(p);
    }
    host.ScriptWait(3);
    if (c.second.v == kKey.v) host.TypeChar('a');
    else host.Click(c.second);
    EventRecord e;
    ASSERT_TRUE(WaitNextEvent(mDownMask, &e, 0, nullptr));
    EXPECT_EQ(MenuSelect(e.where), c.choice);
    // File's frame would cross this pixel if the menu were still on the screen.
    EXPECT_EQ(Probe(file.bounds.left, ItemPoint(file, 1).v), kWhite);  // closed
    HiliteMenu(0);
    // Drops what the case left in the queue, so that the next one starts with its own mouse-down.
    FlushEvents(everyEvent, 0);
  }
}

TEST_F(MenuSelectTest, MenuOpenedByAClickClosesOnQuitOrWhenInputRunsOut) {
  MenuLayout file = Pulled(0);
  for (bool quit : {false, true}) {
    SCOPED_TRACE(quit ? "quit" : "input runs out");
    // Without the quit this click is the whole script. The menu then has to close by itself, since
    // waiting for a second click would never end.
    host.Click(Center(Title(0)));
    if (quit) {
      host.ScriptWait(3);
      host.RequestQuit();
      host.ScriptWait(3);
      // Taken as the second click, this would choose the first item; the expected 0 shows that the
      // quit closed the menu before it.
      host.Click(ItemPoint(file, 1));  // comes after the quit
    }
    EventRecord e;
    ASSERT_TRUE(WaitNextEvent(mDownMask, &e, 0, nullptr));
    EXPECT_EQ(MenuSelect(e.where), 0);
    EXPECT_EQ(Probe(file.bounds.left, ItemPoint(file, 1).v), kWhite);  // closed
    EXPECT_EQ(QuitEventPending(), quit);  // left for the application
    FlushEvents(everyEvent, 0);
  }
}

TEST_F(MenuSelectTest, OpenMenuIsDrawnOverTheScreenAndTakenAway) {
  Rect below{kMenuBarHeight, 0, 240, 320};
  // Red instead of the usual white, so that a menu taken away by painting white, and not by
  // putting the old pixels back, would show.
  RGBColor red = RGB(0xD02020);
  RGBForeColor(&red);
  PaintRect(&below);
  MenuLayout edit = Pulled(1);
  MenuLayout file = Pulled(0);
  MenuLayout recent = Sub(edit, 3, kRecent);

  Shot open;
  EXPECT_EQ(Drag({Center(Title(0)), ItemPoint(file, 1)}, &open), Choice(kFile, 1));
  EXPECT_EQ(open.At(file.bounds.left, ItemPoint(file, 2).v), kFrame);
  EXPECT_EQ(open.At(int16_t(file.items[0].left + 2), ItemPoint(file, 1).v), kSelection);
  EXPECT_EQ(open.At(int16_t(file.items[1].left + 2), ItemPoint(file, 2).v), kWhite);
  EXPECT_EQ(open.At(int16_t(file.items[3].left + 10), ItemPoint(file, 4).v), kRule);
  EXPECT_EQ(open.At(int16_t(Title(0).left + 1), 2), kSelection);
  EXPECT_LT(open.Darkest(file.items[1]), 0x40);  // Open: black text
  int grey = open.Darkest(file.items[2]);         // Close: disabled
  EXPECT_GT(grey, 0x60);
  EXPECT_LT(grey, 0xC0);

  // The check mark of Cut, none beside Undo; the submenu open beside Recent.
  auto markColumn = [](const Rect& item) { return Rect{item.top, item.left, item.bottom, int16_t(item.left + 18)}; };
  // The path ends outside the menus, so no item is highlighted in the picture, yet Edit and Recent
  // are both still open.
  EXPECT_EQ(Drag({Center(Title(1)), ItemPoint(edit, 3), Point{200, 300}}, &open), 0);
  EXPECT_LT(open.Darkest(markColumn(edit.items[1])), 0x40);
  // 255 means that the whole column is white, with no trace of a mark.
  EXPECT_EQ(open.Darkest(markColumn(edit.items[0])), 255);
  EXPECT_EQ(open.At(int16_t(recent.bounds.right - 1), ItemPoint(recent, 1).v), kFrame);
  EXPECT_LT(open.Darkest(recent.items[0]), 0x40);

  Shot after = Shot::Take();
  for (int16_t v = below.top; v < below.bottom; ++v)
    for (int16_t h = below.left; h < below.right; ++h) ASSERT_EQ(after.At(h, v), 0xD02020u) << h << "," << v;
  // Nothing was chosen in the second drag, so its title does not stay highlighted.
  EXPECT_EQ(after.At(int16_t(Title(1).left + 1), 2), kBarFill);
}

TEST_F(MenuSelectTest, PopUpMenuShowsTheItemAtThePlaceAndChooses) {
  MenuRef menu = Keep(NewMenu(140, PStr("Pop")));
  // Semicolons part the items and a leading parenthesis disables one, so Gamma is item 3 and
  // cannot be chosen.
  AppendMenu(menu, PStr("Alpha;Beta;(Gamma;Delta"));
  const int16_t top = 100, left = 60;
  MenuLayout layout;
  {
    MenuPort port;
    // The menu starts above the given place by the offset of item 2, which puts that item's top at
    // exactly 100.
    layout = LayOutMenu(menu, Point{int16_t(top - ItemOffset(menu, 2)), left});
  }
  EXPECT_EQ(layout.items[1].top, top);
  struct Case {
    const char* what;
    std::vector<Point> path;
    int32_t choice;
  };
  const std::vector<Case> cases = {
      {"item under the press", {ItemPoint(layout, 2)}, Choice(140, 2)},
      {"moved to another", {ItemPoint(layout, 2), ItemPoint(layout, 4)}, Choice(140, 4)},
      {"disabled", {ItemPoint(layout, 2), ItemPoint(layout, 3)}, 0},
      {"outside", {ItemPoint(layout, 2), Point{10, 300}}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    host.MouseDown(c.path.front());
    // The path's first point is also the press, so the first move goes nowhere; a path of one
    // point is a press and release on the same item.
    for (const Point& p : c.path) {
      host.ScriptWait(3);
      host.MouseMove(p);
    }
    host.ScriptWait(3);
    host.MouseUp(c.path.back());
    EventRecord e;
    ASSERT_TRUE(WaitNextEvent(mDownMask, &e, 0, nullptr));
    // The place is given as top, then left, and the last argument names the item that appears
    // there, here Beta.
    EXPECT_EQ(PopUpMenuSelect(menu, top, left, 2), c.choice);
    EXPECT_EQ(Probe(ItemPoint(layout, 1).h, ItemPoint(layout, 1).v), kWhite);  // taken away
  }
}

// A menu given a font of its own lays out and draws its items in it; the
// port keeps the menu font.
TEST_F(MenuSelectTest, AMenuWithItsOwnFontLaysOutInIt) {
  MenuRef menu = Keep(NewMenu(141, PStr("Sizes")));
  AppendMenu(menu, PStr("A rather long item that sets the width;Short"));
  // Each call lays the menu out afresh in a new MenuPort, so a change of the menu's font shows in
  // the next width. The text size is checked after the layout, when a font set for measuring has
  // to be undone again.
  auto width = [&] {
    MenuPort port;
    MenuLayout layout = LayOutMenu(menu, Point{100, 60});
    EXPECT_EQ(GetPortTextSize(GetQDGlobalsThePort()), 13) << "the port keeps the menu font";
    return layout.bounds.right - layout.bounds.left;
  };
  const int wide = width();
  // Font 0 at size 9 is smaller than the menu font's 13, so the same text comes out narrower.
  SetMenuFont(menu, 0, 9);
  int16_t font = -1;
  uint16_t size = 0;
  GetMenuFont(menu, &font, &size);
  EXPECT_EQ(font, 0);
  EXPECT_EQ(size, 9u);
  EXPECT_LT(width(), wide);
  // Zero for both takes the menu's own font away, and the width returns to exactly what it was.
  SetMenuFont(menu, 0, 0);
  EXPECT_EQ(width(), wide);
}

}  // namespace
