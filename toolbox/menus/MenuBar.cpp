// The bar on the screen and the Command keys of its menus.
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

int32_t MenuKey(CharParameter ch) {
  int key = std::toupper(uint8_t(ch));
  MenuList& list = TheMenuList();
  for (auto* menus : {&list.bar, &list.submenus}) {
    for (MenuRef menu : *menus) {
      for (size_t i = 0; i < menu->items.size(); ++i) {
        const MenuItem& item = menu->items[i];
        if (item.cmd <= 0x20 || std::toupper(item.cmd) != key) continue;
        if (!menu->Choosable(int(i) + 1)) return 0;
        if (menus == &list.bar) HiliteMenu(menu->id);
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
