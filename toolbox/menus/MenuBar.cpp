// The bar on the screen and the Command keys of its menus.
#include <algorithm>
#include <cctype>

#include "toolbox/menus/MenuDrawing.h"

int16_t GetMBarHeight() { return kMenuBarHeight; }

void HiliteMenu(MenuID menuID) {
  MenuList& list = TheMenuList();
  if (list.hilited == menuID) return;
  MenuPort port;
  MenuID shown = 0;
  for (size_t i = 0; i < list.bar.size(); ++i) {
    MenuID id = list.bar[i]->id;
    if (id == menuID) shown = id;
    if (id == list.hilited || id == menuID) DrawTitle(i, id == menuID);
  }
  list.hilited = shown;
}

namespace {

// The menu whose item opens `menu` as its submenu; null when none.
MenuRef ParentOf(MenuRef menu) {
  MenuList& list = TheMenuList();
  for (auto* menus : {&list.bar, &list.submenus})
    for (MenuRef parent : *menus)
      for (const MenuItem& item : parent->items)
        if (item.SubmenuID() == menu->id) return parent;
  return nullptr;
}

// The bar menu from which `menu` is reached, itself or through submenu
// items; 0 when none. A cycle of submenus ends after one step per submenu.
MenuID BarMenuOf(MenuRef menu) {
  MenuList& list = TheMenuList();
  for (size_t step = 0; menu && step <= list.submenus.size(); ++step) {
    if (std::find(list.bar.begin(), list.bar.end(), menu) != list.bar.end()) return menu->id;
    menu = ParentOf(menu);
  }
  return 0;
}

}  // namespace

int32_t MenuKey(CharParameter ch) {
  int key = std::toupper(uint8_t(ch));
  MenuList& list = TheMenuList();
  for (auto* menus : {&list.bar, &list.submenus}) {
    for (MenuRef menu : *menus) {
      for (size_t i = 0; i < menu->items.size(); ++i) {
        const MenuItem& item = menu->items[i];
        if (item.cmd <= 0x20 || std::toupper(item.cmd) != key) continue;
        if (!menu->Choosable(int(i) + 1)) return 0;
        if (MenuID title = BarMenuOf(menu)) HiliteMenu(title);
        return int32_t(uint32_t(uint16_t(menu->id)) << 16 | uint32_t(i + 1));
      }
    }
  }
  return 0;
}

uint32_t MenuEvent(const EventRecord* event) {
  if ((event->what != keyDown && event->what != autoKey) || !(event->modifiers & cmdKey)) return 0;
  return uint32_t(MenuKey(CharParameter(event->message & charCodeMask)));
}
