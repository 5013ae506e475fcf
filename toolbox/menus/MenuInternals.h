// The records behind MenuRef and the menu list, shared by the Menu Manager's
// files.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "toolbox/menus/Menus.h"

struct MenuItem {
  std::string text;  // Mac Roman
  uint8_t icon = 0;
  uint8_t cmd = 0;
  uint8_t mark = 0;
  uint8_t style = 0;
  bool enabled = true;
  std::map<std::pair<OSType, MenuItemPropertyTag>, std::vector<uint8_t>> properties;

  bool IsDivider() const { return !text.empty() && text[0] == '-'; }
  MenuID SubmenuID() const { return cmd == hMenuCmd ? MenuID(mark) : 0; }
};

struct OpaqueMenuRef {
  MenuID id = 0;
  std::string title;
  bool titleEnabled = true;
  int16_t fontID = 0;  // the items' font; 0 and 0: the menu font
  uint16_t fontSize = 0;
  std::vector<MenuItem> items;

  // The item numbered from 1, or null outside 1..count.
  MenuItem* Item(int item) { return item >= 1 && size_t(item) <= items.size() ? &items[item - 1] : nullptr; }
  // The item can be chosen: it, and the whole menu, are enabled.
  bool Choosable(int item) {
    MenuItem* it = Item(item);
    return titleEnabled && it && it->enabled && !it->IsDivider();
  }
};

struct MenuList {
  std::vector<MenuRef> bar;       // left to right
  std::vector<MenuRef> submenus;
  MenuID hilited = 0;             // the bar title shown highlighted
};
MenuList& TheMenuList();
// A menu-bar list handle holding these menus' references.
MenuBarHandle NewMenuBarList(const std::vector<MenuRef>& menus);

std::string FromPascal(ConstStr255Param s);
void ToPascal(const std::string& s, Str255 out);
