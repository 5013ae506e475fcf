/*
 * Checks the menu calls against menus built in two ways: from item strings given to AppendMenu and
 * from stored resource bytes made by MenuBytes and MBarBytes. Each test changes a menu or the menu
 * list and reads the result back through the public getters, by item number or menu ID. The menu
 * list is shared by the whole process, so a menu passed to Keep is disposed and the list cleared
 * when the fixture is destroyed. The resource tests serve their bytes from opened files and also
 * feed in cut or inconsistent data, which must give a null result.
 */
#include <gtest/gtest.h>

#include "MenuTestSupport.h"
#include "ResFileFixture.h"
#include "toolbox/memory/MacMemory.h"

namespace {

class MenusTest : public testing::Test, protected MenuFixture {};

std::string ItemText(MenuRef menu, int16_t item) {
  Str255 text;
  GetMenuItemText(menu, item, text);
  return PText(text);
}

TEST_F(MenusTest, MetacharactersSetTheItemFields) {
  MenuRef menu = Keep(NewMenu(200, PStr("Edit")));
  // Both ';' and a return end an item, which makes six here. '/' takes the command key, '<' a
  // style, '!' the mark and '^' the icon, while '(' disables the item wherever it stands, as in
  // "(-" and "Gone(". None of these characters stay in the text, and "^3" gives icon 3, not the
  // character '3'.
  AppendMenu(menu, PStr("Undo/Z;(-;Cut<B<I!x;^3Icon\rGone(;Plain"));
  ASSERT_EQ(CountMenuItems(menu), 6);
  struct Want {
    const char* text;
    CharParameter cmd, mark;
    uint8_t style;
    int16_t icon;
    bool enabled;
  };
  const Want want[] = {
      {"Undo", 'Z', 0, normal, 0, true},     {"-", 0, 0, normal, 0, false},
      {"Cut", 0, 'x', bold | italic, 0, true}, {"Icon", 0, 0, normal, 3, true},
      {"Gone", 0, 0, normal, 0, false},      {"Plain", 0, 0, normal, 0, true},
  };
  for (int16_t i = 1; i <= 6; ++i) {
    const Want& w = want[i - 1];
    SCOPED_TRACE(w.text);
    CharParameter cmd, mark;
    uint8_t style;
    int16_t icon;
    GetItemCmd(menu, i, &cmd);
    GetItemMark(menu, i, &mark);
    GetItemStyle(menu, i, &style);
    GetItemIcon(menu, i, &icon);
    EXPECT_EQ(ItemText(menu, i), w.text);
    EXPECT_EQ(cmd, w.cmd);
    EXPECT_EQ(mark, w.mark);
    EXPECT_EQ(style, w.style);
    EXPECT_EQ(icon, w.icon);
    EXPECT_EQ(IsMenuItemEnabled(menu, MenuItemIndex(i)), w.enabled);
  }
}

TEST_F(MenusTest, ItemsAreInsertedDeletedAndChanged) {
  MenuRef menu = Keep(NewMenu(201, PStr("File")));
  // From B D, a negative position puts A first, position 2 puts C after B, and 99 is past the end,
  // so E and F are appended. Deleting item 6 then removes F and leaves A to E.
  AppendMenu(menu, PStr("B;D"));
  InsertMenuItem(menu, PStr("A"), -3);
  InsertMenuItem(menu, PStr("C"), 2);
  InsertMenuItem(menu, PStr("E;F"), 99);
  DeleteMenuItem(menu, 6);
  DeleteMenuItem(menu, 9);  // no such item
  ASSERT_EQ(CountMenuItems(menu), 5);
  for (int16_t i = 1; i <= 5; ++i) EXPECT_EQ(ItemText(menu, i), std::string(1, char('A' + i - 1)));

  // Unlike AppendMenu, setting the text parses nothing, so '/' and '(' stay as characters.
  SetMenuItemText(menu, 1, PStr("/(Literal"));
  EXPECT_EQ(ItemText(menu, 1), "/(Literal");
  // The literal is split before the 'd' because a hex escape would otherwise take it as another
  // digit. In the item's one-byte text ó becomes 0x97, its Mac Roman code, while Ł and ź, which
  // that set lacks, come back as plain L and z.
  CFStringRef unicode =
      CFStringCreateWithCString(kCFAllocatorDefault, "\xC5\x81\xC3\xB3" "d\xC5\xBA", kCFStringEncodingUTF8);
  EXPECT_EQ(SetMenuItemTextWithCFString(menu, 3, unicode), noErr);
  EXPECT_EQ(ItemText(menu, 3), "L\x97" "dz");
  EXPECT_EQ(SetMenuItemTextWithCFString(menu, 6, unicode), menuItemNotFoundErr);
  SetMenuItemText(menu, 3, PStr("C"));
  CFRelease(unicode);
  CheckMenuItem(menu, 2, true);
  CharParameter mark;
  GetItemMark(menu, 2, &mark);
  EXPECT_EQ(mark, checkMark);
  CheckMenuItem(menu, 2, false);
  GetItemMark(menu, 2, &mark);
  EXPECT_EQ(mark, noMark);

  // Item 0 stands for the menu as a whole. Disabling it leaves the items' own states alone, so
  // item 4 still reads as enabled.
  DisableMenuItem(menu, 3);
  DisableMenuItem(menu, 0);
  EXPECT_FALSE(IsMenuItemEnabled(menu, 3));
  EXPECT_FALSE(IsMenuItemEnabled(menu, 0));
  EXPECT_TRUE(IsMenuItemEnabled(menu, 4));
  EnableMenuItem(menu, 0);
  EnableMenuItem(menu, 3);
  EXPECT_TRUE(IsMenuItemEnabled(menu, 3));
  EXPECT_TRUE(IsMenuItemEnabled(menu, 0));
}

TEST_F(MenusTest, ItemPropertiesAreKeptPerCreatorAndTag) {
  MenuRef menu = Keep(NewMenu(202, PStr("P")));
  AppendMenu(menu, PStr("One;Two"));
  int32_t value = 1234;
  EXPECT_EQ(SetMenuItemProperty(menu, 1, 'Vyxb', 'cmdn', sizeof value, &value), noErr);
  EXPECT_EQ(SetMenuItemProperty(menu, 5, 'Vyxb', 'cmdn', sizeof value, &value), menuItemNotFoundErr);

  int32_t read = 0;
  uint32_t size = 0;
  EXPECT_EQ(GetMenuItemProperty(menu, 1, 'Vyxb', 'cmdn', sizeof read, &size, &read), noErr);
  EXPECT_EQ(read, 1234);
  EXPECT_EQ(size, sizeof read);
  // The value takes four bytes, so a two-byte buffer is refused with paramErr. Another item or
  // another creator with the same tag counts as not found.
  EXPECT_EQ(GetMenuItemProperty(menu, 1, 'Vyxb', 'cmdn', 2, &size, &read), paramErr);
  EXPECT_EQ(GetMenuItemProperty(menu, 2, 'Vyxb', 'cmdn', sizeof read, &size, &read), menuPropertyNotFoundErr);
  EXPECT_EQ(GetMenuItemProperty(menu, 1, 'othr', 'cmdn', sizeof read, &size, &read), menuPropertyNotFoundErr);
  EXPECT_EQ(GetMenuItemPropertySize(menu, 1, 'Vyxb', 'cmdn', &size), noErr);
  EXPECT_EQ(size, sizeof read);

  // Inserting above the item keeps its properties with it.
  InsertMenuItem(menu, PStr("Zero"), 0);
  EXPECT_EQ(GetMenuItemProperty(menu, 2, 'Vyxb', 'cmdn', sizeof read, &size, &read), noErr);
  EXPECT_EQ(RemoveMenuItemProperty(menu, 2, 'Vyxb', 'cmdn'), noErr);
  EXPECT_EQ(RemoveMenuItemProperty(menu, 2, 'Vyxb', 'cmdn'), menuPropertyNotFoundErr);
}

TEST_F(MenusTest, MenuListKeepsBarOrderAndSubmenus) {
  MenuRef a = Keep(NewMenu(1, PStr("A")));
  MenuRef b = Keep(NewMenu(2, PStr("B")));
  MenuRef c = Keep(NewMenu(3, PStr("C")));
  MenuRef sub = Keep(NewMenu(100, PStr("Sub")));
  // The second argument is the ID of the menu to insert before, and 0 means at the end: A, then A
  // C, then A B C. hierMenu adds a submenu, which is found by its ID but has no title in the bar.
  InsertMenu(a, 0);
  InsertMenu(c, 0);
  InsertMenu(b, 3);
  InsertMenu(sub, hierMenu);
  InsertMenu(a, 0);  // already there
  EXPECT_EQ(GetMenuHandle(2), b);
  EXPECT_EQ(GetMenuHandle(100), sub);
  EXPECT_EQ(GetMenuHandle(7), nullptr);
  DeleteMenu(2);
  DeleteMenu(100);
  EXPECT_EQ(GetMenuHandle(2), nullptr);
  EXPECT_EQ(GetMenuHandle(100), nullptr);
  EXPECT_EQ(GetMenuHandle(3), c);
  // The menu is still in the list when it is disposed, and its ID must no longer be found. Keep
  // stored the menus as a, b, c, sub, so index 2 is c; without the erase the fixture would dispose
  // it a second time.
  DisposeMenu(c);
  made_.erase(made_.begin() + 2);
  EXPECT_EQ(GetMenuHandle(3), nullptr);
}

TEST_F(MenusTest, MenuResourceIsRead) {
  // Bit 0 of the enable flags belongs to the menu and bit n to item n, so clearing bit 4 disables
  // Quit. The divider's bit 2 is set, yet it reads as disabled. With hMenuCmd as its command,
  // Recent holds the submenu's ID, 130, in its mark byte.
  std::vector<uint8_t> bytes = MenuBytes(128, "File",
                                         {{"New", 0, 'N', 0, bold},
                                          {"-"},
                                          {"Recent", 0, hMenuCmd, 130, 0},
                                          {"Quit", 2, 'Q', checkMark, 0}},
                                         0xFFFFFFFF & ~(1u << 4));
  MenuRef menu = Keep(MenuFromData(bytes.data(), bytes.size()));
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(GetMenuID(menu), 128);
  Str255 title;
  GetMenuTitle(menu, title);
  EXPECT_EQ(PText(title), "File");
  ASSERT_EQ(CountMenuItems(menu), 4);
  EXPECT_EQ(ItemText(menu, 3), "Recent");
  CharParameter cmd, mark;
  GetItemCmd(menu, 3, &cmd);
  GetItemMark(menu, 3, &mark);
  EXPECT_EQ(cmd, hMenuCmd);
  EXPECT_EQ(mark, 130);
  EXPECT_TRUE(IsMenuItemEnabled(menu, 1));
  EXPECT_FALSE(IsMenuItemEnabled(menu, 2));  // a divider
  EXPECT_FALSE(IsMenuItemEnabled(menu, 4));  // its enable bit is clear
  EXPECT_TRUE(IsMenuItemEnabled(menu, 0));
}

TEST_F(MenusTest, DamagedMenuResourceIsRefused) {
  // The layout is ID and four words (10 bytes), flags (4), title (5), item (8) and a closing 0, 28
  // bytes in all. Cutting at 10 loses the flags, and cutting at 16 leaves a title length of 4 with
  // one letter after it. Dropping 3 bytes loses the item's mark and style, and dropping 1 loses
  // the closing 0.
  const std::vector<uint8_t> good = MenuBytes(128, "File", {{"New", 0, 'N', 0, 0}});
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  std::vector<Case> cases = {
      {"empty", {}},
      {"header cut", std::vector<uint8_t>(good.begin(), good.begin() + 10)},
      {"title length past the end", std::vector<uint8_t>(good.begin(), good.begin() + 16)},
      {"item fields cut", std::vector<uint8_t>(good.begin(), good.end() - 3)},
      {"no end of items", std::vector<uint8_t>(good.begin(), good.end() - 1)},
  };
  std::vector<uint8_t> longItem = good;
  // The title's length byte is at 14 and its four letters follow, so the first item's length byte
  // is at 19.
  longItem[14 + 5] = 200;  // the item text's length runs past the end
  cases.push_back({"item length past the end", longItem});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(MenuFromData(c.bytes.data(), c.bytes.size()), nullptr);
  }
}

class MenuBarResourceTest : public MenusTest {
 protected:
  // A derived member is destroyed before the bases, so the kept menus are disposed after this.
  ResFiles files_;
};

TEST_F(MenuBarResourceTest, MBarLoadsItsMenusInOrder) {
  files_.Open("bar.rsrc", {{'MBAR', 1, MBarBytes({129, 128})},
                           {'MENU', 128, MenuBytes(128, "File", {{"Quit", 0, 'Q', 0, 0}})},
                           {'MENU', 129, MenuBytes(129, "Apple", {{"About"}})}});
  MenuBarHandle list = GetNewMBar(1);
  ASSERT_NE(list, nullptr);
  SetMenuBar(list);
  ASSERT_NE(GetMenuHandle(128), nullptr);
  ASSERT_NE(GetMenuHandle(129), nullptr);
  EXPECT_EQ(ItemText(GetMenuHandle(128), 1), "Quit");
  EXPECT_EQ(ItemText(GetMenuHandle(129), 1), "About");
  // Disposing the list also takes its menus out of the current bar, so they are not passed to
  // Keep.
  DisposeMenuBar(list);
  EXPECT_EQ(GetMenuHandle(128), nullptr);

  // A resource looked up without loading is loaded first.
  SetResLoad(false);
  MenuRef menu = GetMenu(128);
  // Loading is switched back on before the first assertion, so a failure cannot leave it off for
  // later tests.
  SetResLoad(true);
  ASSERT_NE(Keep(menu), nullptr);
  EXPECT_EQ(ItemText(menu, 1), "Quit");
}

TEST_F(MenuBarResourceTest, DamagedOrIncompleteMBarIsRefused) {
  std::vector<uint8_t> cut = MBarBytes({128, 129});
  cut.pop_back();
  // Bar 1 is too short for its count, bar 2 has half of its second ID, and bar 3 names a sound
  // menu and a three-byte one. ID 4 does not exist. One bad menu refuses the whole bar, but menu
  // 128 can still be loaded by itself afterwards.
  files_.Open("bad.rsrc", {{'MBAR', 1, {0}},
                           {'MBAR', 2, cut},
                           {'MBAR', 3, MBarBytes({128, 131})},
                           {'MENU', 128, MenuBytes(128, "File", {{"Quit"}})},
                           {'MENU', 131, {0, 131, 0}}});
  for (int16_t id : {1, 2, 3, 4}) {
    SCOPED_TRACE(id);
    EXPECT_EQ(GetNewMBar(id), nullptr);
  }
  EXPECT_EQ(GetMenu(131), nullptr);
  MenuRef menu = Keep(GetMenu(128));
  EXPECT_EQ(CountMenuItems(menu), 1);
}

}  // namespace
