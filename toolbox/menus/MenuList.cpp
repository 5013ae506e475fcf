// The menu list: the menus of the bar, left to right, and the submenus.
#include <algorithm>
#include <cstring>

#include "toolbox/memory/MacMemory.h"
#include "toolbox/menus/MenuInternals.h"

MenuList& TheMenuList() {
  static MenuList list;
  return list;
}

// A menu already in either list is left where it is. A beforeID of 0, or one not found in the bar,
// appends at the right end.
void InsertMenu(MenuRef menu, MenuID beforeID) {
  MenuList& list = TheMenuList();
  for (auto* v : {&list.bar, &list.submenus})
    if (std::find(v->begin(), v->end(), menu) != v->end()) return;
  if (beforeID == hierMenu) {
    list.submenus.push_back(menu);
    return;
  }
  auto before = std::find_if(list.bar.begin(), list.bar.end(), [&](MenuRef m) { return m->id == beforeID; });
  list.bar.insert(beforeID == 0 ? list.bar.end() : before, menu);
}

// Only takes the menu off the list, looking in the bar first; the record itself is not disposed.
void DeleteMenu(MenuID menuID) {
  MenuList& list = TheMenuList();
  for (auto* v : {&list.bar, &list.submenus}) {
    auto found = std::find_if(v->begin(), v->end(), [&](MenuRef m) { return m->id == menuID; });
    if (found != v->end()) {
      v->erase(found);
      break;
    }
  }
  if (list.hilited == menuID) list.hilited = 0;
}

MenuRef GetMenuHandle(MenuID menuID) {
  MenuList& list = TheMenuList();
  for (auto* v : {&list.bar, &list.submenus})
    for (MenuRef m : *v)
      if (m->id == menuID) return m;
  return nullptr;
}

void ClearMenuBar() { TheMenuList() = MenuList(); }

namespace {

size_t ListCount(MenuBarHandle list) { return size_t(GetHandleSize(list)) / sizeof(MenuRef); }

// The master pointer is read afresh on each call, as the block can move when resized. The index
// must be below ListCount.
MenuRef ListMenu(MenuBarHandle list, size_t i) {
  MenuRef menu;
  std::memcpy(&menu, *list + i * sizeof(MenuRef), sizeof menu);
  return menu;
}

}  // namespace

// No menus still give a valid handle of size 0; null means the allocation failed.
MenuBarHandle NewMenuBarList(const std::vector<MenuRef>& menus) {
  Handle list = NewHandle(Size(menus.size() * sizeof(MenuRef)));
  if (list && !menus.empty()) std::memcpy(*list, menus.data(), menus.size() * sizeof(MenuRef));
  return list;
}

// Submenus stay installed. A null list has size 0, so it just empties the bar.
void SetMenuBar(MenuBarHandle list) {
  MenuList& bar = TheMenuList();
  bar.bar.clear();
  bar.hilited = 0;
  for (size_t i = 0; i < ListCount(list); ++i) InsertMenu(ListMenu(list, i), 0);
}

// The menus go first, because their references are read from the handle's block.
void DisposeMenuBar(MenuBarHandle list) {
  if (!list) return;
  for (size_t i = 0; i < ListCount(list); ++i) DisposeMenu(ListMenu(list, i));
  DisposeHandle(list);
}
