/*
 * Checks how the menu bar is drawn and highlighted, and how command keys find their items. The
 * fixture supplies a bar with File at index 0, Edit at 1 and a disabled menu at 2, and Edit leads
 * to the submenu Recent. Highlighting is read from a pixel just inside a title's left edge, near
 * the top of the bar.
 */
#include "MenuTestSupport.h"

namespace {

TEST_F(MenuBarTest, BarIsDrawnInTheTopStrip) {
  EXPECT_EQ(GetMBarHeight(), 22);
  EXPECT_EQ(Probe(2, 10), kBarFill);
  EXPECT_EQ(Probe(300, 10), kBarFill);
  // The bar takes rows 0 to 21 and its last row is the rule, so row 22 already belongs to the
  // screen below.
  EXPECT_EQ(Probe(300, 21), kRule);
  EXPECT_EQ(Probe(300, 22), kWhite);
  Rect file = Title(0), extra = Title(2);
  // The + 1 lets the two titles touch but not overlap.
  EXPECT_LT(file.right, Title(1).left + 1);
  EXPECT_LT(Shot::Take().Darkest(file), 0x40);  // black text
  int grey = Shot::Take().Darkest(extra);      // a disabled title is grey
  EXPECT_GT(grey, 0x60);
  EXPECT_LT(grey, 0xC0);
}

TEST_F(MenuBarTest, HiliteMenuHighlightsOneTitle) {
  Rect file = Title(0), edit = Title(1);
  HiliteMenu(kFile);
  EXPECT_EQ(Probe(int16_t(file.left + 1), 2), kSelection);
  HiliteMenu(kEdit);
  EXPECT_EQ(Probe(int16_t(file.left + 1), 2), kBarFill);
  EXPECT_EQ(Probe(int16_t(edit.left + 1), 2), kSelection);
  HiliteMenu(0);
  EXPECT_EQ(Probe(int16_t(edit.left + 1), 2), kBarFill);
}

TEST_F(MenuBarTest, MenuKeyAnswersOnlyForChoosableItems) {
  struct Case {
    CharParameter key;
    int32_t choice;
  };
  const Case cases[] = {
      {'n', Choice(kFile, 1)}, {'N', Choice(kFile, 1)}, {'x', Choice(kEdit, 2)}, {'2', Choice(kRecent, 2)},
      {'w', 0},  // the item is disabled
      {'t', 0},  // its menu's title is disabled
      {'k', 0},  // no item has it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(char(c.key));
    EXPECT_EQ(MenuKey(c.key), c.choice);
  }
  MenuKey('q');
  // A choice made by key leaves its menu's title highlighted, just as one made with the mouse
  // does.
  EXPECT_EQ(Probe(int16_t(Title(0).left + 1), 2), kSelection);

  // Item 0 stands for the menu as a whole, so its items stop answering although they are enabled
  // themselves.
  DisableMenuItem(GetMenuHandle(kFile), 0);
  EXPECT_EQ(MenuKey('n'), 0);
}

TEST_F(MenuBarTest, MenuKeyOnASubmenuItemHighlightsTheBarMenuLeadingToIt) {
  constexpr MenuID kOlder = 132, kLoopA = 133, kLoopB = 134;
  Install(MenuBytes(kOlder, "Older", {{"Three", 0, '3'}}), hierMenu);
  // An item with hMenuCmd as its command opens a submenu, and its mark then holds that submenu's
  // ID.
  SetItemCmd(GetMenuHandle(kRecent), 1, hMenuCmd);  // Edit > Recent > Older
  SetItemMark(GetMenuHandle(kRecent), 1, kOlder);
  // Two submenus that open each other, reached from no bar menu.
  Install(MenuBytes(kLoopA, "A", {{"B", 0, hMenuCmd, kLoopB}, {"Four", 0, '4'}}), hierMenu);
  Install(MenuBytes(kLoopB, "B", {{"A", 0, hMenuCmd, kLoopA}}), hierMenu);
  struct Case {
    CharParameter key;
    int32_t choice;
    size_t shown;  // the bar title highlighted afterwards
  };
  const Case cases[] = {
      {'2', Choice(kRecent, 2), 1},
      {'3', Choice(kOlder, 1), 1},
      {'4', Choice(kLoopA, 2), 0},  // no bar menu leads there: File stays
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(char(c.key));
    // File is highlighted first, so that the last case can tell a bar left alone from one that was
    // cleared. That case also needs the search for a parent menu to end despite the loop.
    MenuKey('n');
    EXPECT_EQ(MenuKey(c.key), c.choice);
    for (size_t title : {0, 1})
      EXPECT_EQ(Probe(int16_t(Title(title).left + 1), 2), title == c.shown ? kSelection : kBarFill);
  }
}

TEST_F(MenuBarTest, MenuEventTakesCommandKeyDowns) {
  EventRecord e{keyDown, 'z', 0, Point{}, cmdKey};
  EXPECT_EQ(MenuEvent(&e), uint32_t(Choice(kEdit, 1)));
  e.modifiers = 0;
  EXPECT_EQ(MenuEvent(&e), 0u);
  e = EventRecord{mouseDown, 'z', 0, Point{}, cmdKey};
  EXPECT_EQ(MenuEvent(&e), 0u);
}

}  // namespace
