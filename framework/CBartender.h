// The menu manager: the menu bar from the resource file, one entry per
// managed menu, and the translation between menu items and command
// numbers. An item's command is the number after "#" at the end of its
// resource text (1..32767); an item without one stands for the derived
// number -(menu ID * 65536 + item).
#pragma once

#include "foundation/CObject.h"
#include "toolbox/menus/Menus.h"

// Dim options: what happens to a menu's items before each menu update.
enum : int32_t { dimNone = 0, dimAll = 1, dimSome = 2 };

struct MenuEntry {
  // flags
  enum : uint8_t { unchecking = 0x01, hasSubmenus = 0x02, inserted = 0x04, titleEnabled = 0x08, isSubmenu = 0x10 };

  int16_t menuID;
  MenuRef macMenu;
  int32_t dimOption;
  uint8_t flags;
  int16_t useCount;  // AddMenu calls not yet matched by RemoveMenu
  int16_t numItems;
  Handle commands;  // numItems command numbers, 0 for none; null without items
};

class CBartender : public CObject {
  DECLARE_CLASS(CBartender)

 public:
  int16_t numMenus;
  Handle theMenus;  // numMenus MenuEntry records, in the order added
  Boolean redrawPending;  // a menu-bar chore waits to run
  Boolean menuBarChanged;

  // The menus of 'MBAR' mbarID in the bar; -192 when it or a menu is missing.
  void IBartender(int16_t mbarID);
  // Takes every managed menu out of the bar and disposes it.
  void Dispose() override;

  // beforeID: the bar menu to go before, 0 for the end, hierMenu for a
  // submenu. A managed menu only counts one more use.
  virtual void AddMenu(int16_t menuID, Boolean addToBar, int16_t beforeID);
  // The last use removes the menu and its submenus.
  virtual void RemoveMenu(int16_t menuID);
  virtual void InsertInBar(int16_t menuID, int16_t beforeID) { AddMenu(menuID, true, beforeID); }
  // Menu ID 0 only asks for a redraw.
  virtual void DeleteFromBar(int16_t menuID);
  virtual void InsertHierMenu(int16_t hierID, int32_t number, int16_t parentID, int16_t afterItem);
  virtual void EnableCmd(int32_t number);
  virtual void DisableCmd(int32_t number);
  virtual void EnableMenu(int16_t menuID);
  virtual void DisableMenu(int16_t menuID);
  virtual void EnableMenuBar();
  virtual void DisableMenuBar();
  virtual void SetCmdText(int32_t number, ConstStr255Param text);
  virtual void GetCmdText(int32_t number, Str255 text);
  virtual void CheckMarkCmd(int32_t number, Boolean check);
  // Bit i enables the i-th bar menu (submenus not counted, at most 32);
  // returns the titles' previous states the same way.
  virtual int32_t SetMenuBarState(int32_t mask);
  // afterItem below 0: at the top; past the last item: at the end.
  virtual void InsertMenuCmd(int32_t number, ConstStr255Param text, int16_t menuID, int16_t afterItem);
  virtual void RemoveMenuCmd(int32_t number);
  // From 0; -1 when the menu is not managed.
  virtual int16_t FindMenuIndex(int16_t menuID) const;
  virtual MenuRef FindMacMenu(int16_t menuID) const;
  virtual int32_t FindCmdNumber(int16_t menuID, int16_t item) const;
  // 0, null and 0 when nothing is found.
  virtual void FindMenuItem(int32_t number, int16_t* menuID, MenuRef* menu, int16_t* item) const;
  // The first item with exactly that text; 0 when none.
  virtual int16_t FindItemText(int16_t menuID, ConstStr255Param text) const;
  virtual void ExtractCommands(int16_t index);
  // Cuts text before its first "#" and returns the number after it (0 for
  // none).
  virtual int32_t ParseItemString(Str255 text) const;
  virtual void ExtractHierMenus(MenuRef menu, int16_t index);
  virtual void SetDimOption(int16_t menuID, int32_t option);
  virtual void SetUnchecking(int16_t menuID, Boolean unchecking);
  // Resets the menus that ask for it, then the gopher's UpdateMenus.
  virtual void UpdateAllMenus();
  // Draws the bar when its contents or a title's state changed.
  virtual void UpdateMenuBar();

  MenuEntry& Entry(int16_t index) const { return reinterpret_cast<MenuEntry*>(*theMenus)[index]; }
  int32_t& Command(int16_t index, int16_t item) const {
    return reinterpret_cast<int32_t*>(*Entry(index).commands)[item - 1];
  }

 private:
  int16_t AppendEntry(int16_t menuID, MenuRef menu, Boolean submenu);
  void RemoveEntry(int16_t index);
  void RequestRedraw();
  // The managed menu and item of an own command number; false when none.
  bool FindOwnCommand(int32_t number, int16_t* index, int16_t* item) const;
  // The menu and item of any command number; false when it names none.
  bool FindCmdItem(int32_t number, MenuRef* menu, int16_t* item) const;
};

extern CBartender* gBartender;
