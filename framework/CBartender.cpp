/*
 * Keeps a table of menus with a command number for their items, and turns commands into menu items
 * and back. IBartender fills the table from an 'MBAR' resource; AddMenu and RemoveMenu change it
 * later under a use count, submenus included. A command is either the item's own number, 1 to
 * 32767, usually cut from its text by ExtractCommands, or one derived from menu ID and item;
 * FindMenuItem tells them apart by range. UpdateAllMenus dims items first and lets the gopher
 * enable them again. Later changes to titles or the bar ask for a redraw, which CMBarChore makes
 * after the event.
 */
#include "framework/CBartender.h"

#include <cstring>

#include "foundation/Failure.h"
#include "foundation/MemoryUtils.h"
#include "framework/CApplication.h"
#include "framework/CChore.h"
#include "framework/StoredRecord.h"
#include "toolbox/files/Resources.h"
#include "toolbox/memory/MacMemory.h"
#include "toolbox/text/TextUtils.h"

REGISTER_CLASS(CBartender, CObject);

CBartender* gBartender = nullptr;

namespace {

constexpr int32_t kLastOwnCommand = 0x7FFF;
constexpr int kMaxBarStateMenus = 32;

// Packs menu and item into one number outside 1..32767. Menu 128, item 3 gives -8388611; a
// negative ID lands above the range, so menu -1, item 3 gives 65533. FindMenuItem undoes it.
int32_t DerivedNumber(int16_t menuID, int16_t item) { return -(int32_t(menuID) * 65536 + item); }

bool TitleEnabled(MenuRef menu) { return IsMenuItemEnabled(menu, 0); }

// Redraws the menu bar once after the event in which it was asked for.
class CMBarChore : public CChore {
  DECLARE_CLASS(CMBarChore)

 public:
  // The mark goes first, so that a failed redraw leaves later requests
  // their own chore.
  void Perform(int32_t*) override {
    gBartender->redrawPending = false;
    HiliteMenu(0);
    gBartender->UpdateMenuBar();
  }
};

}  // namespace

REGISTER_CLASS(CMBarChore, CChore);

void CBartender::IBartender(int16_t mbarID) {
  theMenus = NewHandle(0);
  FailMemError();
  Handle mbar = GetResource('MBAR', mbarID);
  if (!mbar) Failure(resNotFound, 0);
  // Locked while the menus load, since allocating them could move the block being read. A count
  // word is followed by the menu IDs, so the ID for i = 2 lies at byte 6.
  HLock(mbar);
  StoredRecord record(mbar);
  int16_t count = record.Word(0);
  for (int16_t i = 0; i < count; ++i) {
    int16_t menuID = record.Word(2 + 2 * i);
    MenuRef menu = GetMenu(menuID);
    if (!menu) {
      ReleaseResource(mbar);
      Failure(resNotFound, 0);
    }
    int16_t index = AppendEntry(menuID, menu, false);
    ExtractHierMenus(menu, index);
    Entry(index).flags |= MenuEntry::inserted;
    InsertMenu(menu, 0);
  }
  ReleaseResource(mbar);
  DrawMenuBar();
  redrawPending = menuBarChanged = false;
}

void CBartender::Dispose() {
  // Taken from the end, so that RemoveEntry has no entries to move, and without regard to use
  // counts.
  while (numMenus > 0) {
    MenuEntry& last = Entry(int16_t(numMenus - 1));
    DeleteMenu(last.menuID);
    DisposeMenu(last.macMenu);
    RemoveEntry(int16_t(numMenus - 1));
  }
  if (theMenus) DisposeHandle(theMenus);
  theMenus = nullptr;
  if (gBartender == this) gBartender = nullptr;
  CObject::Dispose();
}

// A new entry at the end, with its commands taken from the item texts.
int16_t CBartender::AppendEntry(int16_t menuID, MenuRef menu, Boolean submenu) {
  SetHandleSize(theMenus, Size(numMenus + 1) * Size(sizeof(MenuEntry)));
  if (MemError() != noErr) {
    DisposeMenu(menu);
    FailMemError();
  }
  int16_t index = numMenus++;
  MenuEntry& entry = Entry(index);
  entry = MenuEntry{};
  entry.menuID = menuID;
  entry.macMenu = menu;
  entry.dimOption = dimSome;
  entry.flags = uint8_t((submenu ? MenuEntry::isSubmenu : 0) | (TitleEnabled(menu) ? MenuEntry::titleEnabled : 0));
  entry.useCount = 1;
  ExtractCommands(index);
  return index;
}

void CBartender::RemoveEntry(int16_t index) {
  if (Entry(index).commands) DisposeHandle(Entry(index).commands);
  auto* entries = reinterpret_cast<MenuEntry*>(*theMenus);
  // With five entries, removing index 1 moves three down. The indexes above it drop by one, so a
  // caller holding one must look it up again.
  std::memmove(entries + index, entries + index + 1, size_t(numMenus - index - 1) * sizeof(MenuEntry));
  --numMenus;
  SetHandleSize(theMenus, Size(numMenus) * Size(sizeof(MenuEntry)));
}

void CBartender::AddMenu(int16_t menuID, Boolean addToBar, int16_t beforeID) {
  int16_t index = FindMenuIndex(menuID);
  if (index >= 0) {
    ++Entry(index).useCount;
  } else {
    // GetMenu may come back empty here without raising, because the fallback below still has to be
    // tried. The former mode is restored straight after the call.
    Boolean previous = SetAllocation(true);
    MenuRef menu = GetMenu(menuID);
    SetAllocation(previous);
    if (!menu) {
      // A menu the system already knows stays where it is.
      menu = GetMenuHandle(menuID);
      if (!menu) Failure(resNotFound, 0);
      addToBar = false;
    }
    index = AppendEntry(menuID, menu, beforeID == hierMenu);
    ExtractHierMenus(menu, index);
  }
  // Fetched only now, because ExtractHierMenus may have added submenus and so resized the table.
  MenuEntry& entry = Entry(index);
  if (!addToBar || (entry.flags & MenuEntry::inserted)) return;
  entry.flags |= MenuEntry::inserted;
  InsertMenu(entry.macMenu, beforeID);
  if (beforeID != hierMenu) {
    menuBarChanged = true;
    RequestRedraw();
  }
}

void CBartender::RemoveMenu(int16_t menuID) {
  int16_t index = FindMenuIndex(menuID);
  // While others still use the menu, only the count drops. An ID that isn't in the table goes on,
  // so that DeleteFromBar can still take it off the bar.
  if (index >= 0 && --Entry(index).useCount > 0) return;
  DeleteFromBar(menuID);
  if (index < 0) return;
  MenuRef menu = Entry(index).macMenu;
  // A submenu item carries hMenuCmd as its key and the submenu's ID as its mark. Removing it here
  // gives back the use that ExtractHierMenus or InsertHierMenu took.
  for (int16_t item = CountMenuItems(menu); item >= 1; --item) {
    CharParameter cmd = 0, mark = 0;
    GetItemCmd(menu, item, &cmd);
    GetItemMark(menu, item, &mark);
    if (cmd == hMenuCmd && mark != 0) RemoveMenu(int16_t(mark));
  }
  // The submenus' removal may have moved this entry.
  index = FindMenuIndex(menuID);
  DisposeMenu(menu);
  RemoveEntry(index);
}

void CBartender::DeleteFromBar(int16_t menuID) {
  // ID 0 deletes nothing: EnableMenu and DisableMenu pass it only to ask for a redraw, and
  // UpdateMenuBar finds the changed title by comparing states.
  if (menuID != 0) {
    DeleteMenu(menuID);
    menuBarChanged = true;
  }
  int16_t index = menuID != 0 ? FindMenuIndex(menuID) : -1;
  if (index >= 0) {
    MenuEntry& entry = Entry(index);
    Boolean wasBarMenu = (entry.flags & MenuEntry::inserted) && !(entry.flags & MenuEntry::isSubmenu);
    entry.flags &= uint8_t(~MenuEntry::inserted);
    menuBarChanged = wasBarMenu;
    if (!wasBarMenu) return;
  }
  RequestRedraw();
}

void CBartender::InsertHierMenu(int16_t hierID, int32_t number, int16_t parentID, int16_t afterItem) {
  // Checked before AddMenu, so that an unknown parent doesn't leave a submenu with a use that no
  // item accounts for.
  int16_t parent = FindMenuIndex(parentID);
  if (parent < 0) return;
  AddMenu(hierID, true, hierMenu);
  Str255 title;
  GetMenuTitle(FindMacMenu(hierID), title);
  InsertMenuCmd(number, title, parentID, afterItem);
  MenuRef parentMenu = FindMacMenu(parentID);
  // Finds the item just inserted by the same limits InsertMenuCmd applied. In a menu of four,
  // afterItem 9 made it the fifth, and min(10, 5) is 5.
  int16_t item = afterItem < 0 ? 1 : std::min<int16_t>(int16_t(afterItem + 1), CountMenuItems(parentMenu));
  SetItemMark(parentMenu, item, hierID);
  SetItemCmd(parentMenu, item, hMenuCmd);
  Entry(FindMenuIndex(parentID)).flags |= MenuEntry::hasSubmenus;
}

void CBartender::EnableCmd(int32_t number) {
  MenuRef menu;
  int16_t item;
  // FindCmdItem turns down item 0, which in this call would mean the menu's title, so a number
  // without an item leaves the title alone.
  if (FindCmdItem(number, &menu, &item)) EnableMenuItem(menu, MenuItemIndex(item));
}

void CBartender::DisableCmd(int32_t number) {
  MenuRef menu;
  int16_t item;
  if (FindCmdItem(number, &menu, &item)) DisableMenuItem(menu, MenuItemIndex(item));
}

void CBartender::EnableMenu(int16_t menuID) {
  MenuRef menu = FindMacMenu(menuID);
  if (!menu || TitleEnabled(menu)) return;
  EnableMenuItem(menu, 0);
  DeleteFromBar(0);
}

void CBartender::DisableMenu(int16_t menuID) {
  MenuRef menu = GetMenuHandle(menuID);
  if (!menu) menu = FindMacMenu(menuID);
  if (!menu || !TitleEnabled(menu)) return;
  DisableMenuItem(menu, 0);
  DeleteFromBar(0);
}

void CBartender::EnableMenuBar() {
  for (int16_t i = 0; i < numMenus; ++i)
    if (Entry(i).flags & MenuEntry::inserted) EnableMenu(Entry(i).menuID);
}

void CBartender::DisableMenuBar() {
  for (int16_t i = 0; i < numMenus; ++i)
    if (Entry(i).flags & MenuEntry::inserted) DisableMenu(Entry(i).menuID);
}

void CBartender::SetCmdText(int32_t number, ConstStr255Param text) {
  MenuRef menu;
  int16_t item;
  if (FindCmdItem(number, &menu, &item)) SetMenuItemText(menu, item, text);
}

void CBartender::GetCmdText(int32_t number, Str255 text) {
  MenuRef menu;
  int16_t item;
  if (FindCmdItem(number, &menu, &item)) GetMenuItemText(menu, item, text);
}

void CBartender::CheckMarkCmd(int32_t number, Boolean check) {
  MenuRef menu;
  int16_t item;
  if (FindCmdItem(number, &menu, &item)) CheckMenuItem(menu, item, check);
}

// Bits go from the lowest up to the menus in the bar, in table order; submenus and menus not
// inserted take none. With three menus and the second disabled it returns 5, and a mask of 3
// enables the first two and disables the third. Passing the result back restores the titles as
// long as the same menus are there.
int32_t CBartender::SetMenuBarState(int32_t mask) {
  uint32_t previous = 0, bits = uint32_t(mask);
  int counted = 0;
  for (int16_t i = 0; i < numMenus && counted < kMaxBarStateMenus; ++i) {
    const MenuEntry& entry = Entry(i);
    if (!(entry.flags & MenuEntry::inserted) || (entry.flags & MenuEntry::isSubmenu)) continue;
    if (TitleEnabled(entry.macMenu)) previous |= 1u << counted;
    if (bits & 1)
      EnableMenu(entry.menuID);
    else
      DisableMenu(entry.menuID);
    bits >>= 1;
    ++counted;
  }
  return int32_t(previous);
}

void CBartender::InsertMenuCmd(int32_t number, ConstStr255Param text, int16_t menuID, int16_t afterItem) {
  int16_t index = FindMenuIndex(menuID);
  if (index < 0) return;
  MenuRef menu = Entry(index).macMenu;
  int16_t count = CountMenuItems(menu);
  int16_t after = afterItem < 0 ? 0 : std::min(afterItem, count);
  Handle commands = Entry(index).commands;
  if (!commands) {
    commands = NewHandle(0);
    FailMemError();
    Entry(index).commands = commands;
  }
  // The number array grows before the menu does, so running out of memory here leaves the menu
  // without a new item.
  SetHandleSize(commands, Size(count + 1) * 4);
  FailMemError();
  // A placeholder, so that the text's own characters make no second item.
  static const unsigned char kPlaceholder[2] = {1, ' '};
  InsertMenuItem(menu, kPlaceholder, after);
  SetMenuItemText(menu, int16_t(after + 1), text);
  auto* numbers = reinterpret_cast<int32_t*>(*commands);
  // Inserting after item 2 of four moves the numbers at indexes 2 and 3 up by one and puts the new
  // number at index 2, which is item 3.
  std::memmove(numbers + after + 1, numbers + after, size_t(count - after) * 4);
  numbers[after] = number;
  Entry(index).numItems = int16_t(count + 1);
}

void CBartender::RemoveMenuCmd(int32_t number) {
  int16_t menuID, item;
  MenuRef menu;
  FindMenuItem(number, &menuID, &menu, &item);
  int16_t index = FindMenuIndex(menuID);
  if (!menu || !item || index < 0) return;
  MenuEntry& entry = Entry(index);
  DeleteMenuItem(menu, item);
  if (entry.commands && item <= entry.numItems) {
    auto* numbers = reinterpret_cast<int32_t*>(*entry.commands);
    // Removing item 2 of five moves three numbers down. The later items change position, so their
    // derived numbers change as well.
    std::memmove(numbers + item - 1, numbers + item, size_t(entry.numItems - item) * 4);
    --entry.numItems;
    SetHandleSize(entry.commands, Size(entry.numItems) * 4);
  }
}

int16_t CBartender::FindMenuIndex(int16_t menuID) const {
  for (int16_t i = 0; i < numMenus; ++i)
    if (Entry(i).menuID == menuID) return i;
  return -1;
}

MenuRef CBartender::FindMacMenu(int16_t menuID) const {
  int16_t index = FindMenuIndex(menuID);
  return index >= 0 ? Entry(index).macMenu : nullptr;
}

int32_t CBartender::FindCmdNumber(int16_t menuID, int16_t item) const {
  int16_t index = FindMenuIndex(menuID);
  if (index >= 0 && item >= 1 && item <= Entry(index).numItems && Entry(index).commands) {
    // A stored 0 marks an item without a usable number of its own; it gets the derived one below.
    int32_t number = Command(index, item);
    if (number > 0) return number;
  }
  return DerivedNumber(menuID, item);
}

bool CBartender::FindOwnCommand(int32_t number, int16_t* index, int16_t* item) const {
  for (int16_t i = 0; i < numMenus; ++i) {
    if (!Entry(i).commands) continue;
    for (int16_t j = 1; j <= Entry(i).numItems; ++j) {
      if (Command(i, j) == number) {
        *index = i;
        *item = j;
        return true;
      }
    }
  }
  return false;
}

bool CBartender::FindCmdItem(int32_t number, MenuRef* menu, int16_t* item) const {
  int16_t menuID;
  FindMenuItem(number, &menuID, menu, item);
  return *menu && *item;
}

void CBartender::FindMenuItem(int32_t number, int16_t* menuID, MenuRef* menu, int16_t* item) const {
  *menuID = 0;
  *menu = nullptr;
  *item = 0;
  if (number == 0) return;
  if (number < 0 || number > kLastOwnCommand) {
    // Unsigned negation reverses DerivedNumber: -8388611 becomes 8388611, whose high half is 128
    // and low half 3.
    uint32_t derived = 0u - uint32_t(number);
    *menuID = int16_t(derived >> 16);
    *item = int16_t(derived & 0xFFFF);
    *menu = GetMenuHandle(*menuID);
    // The Menu Manager finds only menus that have been inserted; one held back from the bar is
    // looked up in the table.
    if (!*menu) *menu = FindMacMenu(*menuID);
    return;
  }
  int16_t index, found;
  if (!FindOwnCommand(number, &index, &found)) return;
  *menuID = Entry(index).menuID;
  *menu = Entry(index).macMenu;
  *item = found;
}

int16_t CBartender::FindItemText(int16_t menuID, ConstStr255Param text) const {
  MenuRef menu = FindMacMenu(menuID);
  if (!menu) return 0;
  for (int16_t item = 1; item <= CountMenuItems(menu); ++item) {
    Str255 itemText;
    GetMenuItemText(menu, item, itemText);
    // Length byte and characters are compared together, so the match is exact: "Cut" compares four
    // bytes and doesn't match "Cut " with a space.
    if (std::memcmp(itemText, text, size_t(text[0]) + 1) == 0) return item;
  }
  return 0;
}

int32_t CBartender::ParseItemString(Str255 text) const {
  const unsigned char* hash = static_cast<const unsigned char*>(std::memchr(text + 1, '#', text[0]));
  if (!hash) return 0;
  Str255 digits;
  int cut = int(hash - text) - 1;  // characters before the "#"
  // For "Open#3" cut is 4, digits takes the one character "3", and shortening text[0] to 4 leaves
  // "Open".
  digits[0] = uint8_t(text[0] - cut - 1);
  std::memcpy(digits + 1, hash + 1, digits[0]);
  text[0] = uint8_t(cut);
  int32_t number;
  StringToNum(digits, &number);
  return number;
}

// Numbers outside 1..32767 could not be told from derived numbers, so the
// item keeps its derived number.
void CBartender::ExtractCommands(int16_t index) {
  MenuRef menu = Entry(index).macMenu;
  int16_t count = CountMenuItems(menu);
  Entry(index).numItems = count;
  if (count == 0) return;
  Handle commands = NewHandleClear(Size(count) * 4);
  FailMemError();
  Entry(index).commands = commands;
  for (int16_t item = 1; item <= count; ++item) {
    Str255 text;
    GetMenuItemText(menu, item, text);
    int32_t number = ParseItemString(text);
    Command(index, item) = number >= 1 && number <= kLastOwnCommand ? number : 0;
    SetMenuItemText(menu, item, text);
  }
}

void CBartender::ExtractHierMenus(MenuRef menu, int16_t index) {
  for (int16_t item = CountMenuItems(menu); item >= 1; --item) {
    CharParameter cmd = 0, mark = 0;
    GetItemCmd(menu, item, &cmd);
    if (cmd != hMenuCmd) continue;
    Entry(index).flags |= MenuEntry::hasSubmenus;
    GetItemMark(menu, item, &mark);
    // The menu's own entry is in the table by now, so a submenu that refers back to it only raises
    // its use count, and the recursion ends.
    if (mark != 0) AddMenu(int16_t(mark), true, hierMenu);
  }
}

void CBartender::SetDimOption(int16_t menuID, int32_t option) {
  int16_t index = FindMenuIndex(menuID);
  if (index >= 0) Entry(index).dimOption = option;
}

void CBartender::SetUnchecking(int16_t menuID, Boolean flag) {
  int16_t index = FindMenuIndex(menuID);
  if (index < 0) return;
  if (flag)
    Entry(index).flags |= MenuEntry::unchecking;
  else
    Entry(index).flags &= uint8_t(~MenuEntry::unchecking);
}

void CBartender::UpdateAllMenus() {
  for (int16_t i = 0; i < numMenus; ++i) {
    const MenuEntry& entry = Entry(i);
    int16_t count = CountMenuItems(entry.macMenu);
    // Dimming has to come before the gopher's UpdateMenus at the end, which enables what applies
    // at the moment; the other way round its work would be lost. Menus set to dimNone keep their
    // items as they are.
    if (entry.dimOption == dimAll || entry.dimOption == dimSome)
      for (int16_t item = 1; item <= count; ++item) DisableMenuItem(entry.macMenu, MenuItemIndex(item));
    if (!(entry.flags & MenuEntry::unchecking)) continue;
    for (int16_t item = 1; item <= count; ++item) {
      CharParameter cmd = 0;
      GetItemCmd(entry.macMenu, item, &cmd);
      // A submenu item's mark is its submenu's ID.
      if (!(entry.flags & MenuEntry::hasSubmenus) || cmd != hMenuCmd) SetItemMark(entry.macMenu, item, noMark);
    }
  }
  if (gGopher) gGopher->UpdateMenus();
}

void CBartender::UpdateMenuBar() {
  // The titleEnabled flag holds the title's state at the last check, so a menu disabled and
  // enabled again within one event causes no drawing by itself.
  Boolean draw = menuBarChanged;
  menuBarChanged = false;
  for (int16_t i = 0; i < numMenus; ++i) {
    MenuEntry& entry = Entry(i);
    Boolean enabled = TitleEnabled(entry.macMenu);
    if (enabled == Boolean((entry.flags & MenuEntry::titleEnabled) != 0)) continue;
    entry.flags ^= MenuEntry::titleEnabled;
    draw = true;
  }
  if (draw) DrawMenuBar();
}

// One redraw after the current event, however many requests it made.
void CBartender::RequestRedraw() {
  if (redrawPending) return;
  if (!gApplication) {
    // Without an application there is no urgent chore list to run the redraw later.
    UpdateMenuBar();
    return;
  }
  redrawPending = true;
  auto* chore = new CMBarChore;
  gApplication->AssignUrgentChore(chore);
}
