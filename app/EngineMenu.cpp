/*
 * Translates between engine menu positions, engine names and pop-up entries. The menu in the bar
 * is the source; the pop-ups copy its items, and the two counters, which must match that menu,
 * give the offset between item and entry.
 */
#include "app/EngineMenu.h"

#include "app/AppCommands.h"
#include "foundation/Strings.h"
#include "framework/CBartender.h"
#include "framework/widgets/CPopMenu.h"
#include "toolbox/menus/Menus.h"

int16_t gPlayMenuItems = 0;
int16_t gPlayMenuUserItems = 0;

namespace {

MenuRef BarMenu(int16_t id) { return gBartender ? gBartender->FindMacMenu(id) : nullptr; }

// The pop-up's menu holds the source menu's items from `first` on.
void FillPopup(CPopMenu* popup, MenuRef source, int16_t first) {
  MenuRef menu = popup->popupMenu;
  while (CountMenuItems(menu) > 0) DeleteMenuItem(menu, 1);
  for (int16_t item = first; source && item <= CountMenuItems(source); ++item) {
    Str255 text;
    GetMenuItemText(source, item, text);
    // AppendMenu would interpret characters such as / or ( in a name, so a plain x is appended
    // first and then given the real text.
    AppendMenu(menu, reinterpret_cast<const unsigned char*>("\x01x"));
    SetMenuItemText(menu, CountMenuItems(menu), text);
  }
}

}  // namespace

void EngineItemName(int16_t item, Str255 name) {
  name[0] = 0;
  if (MenuRef menu = BarMenu(kEngineMenu)) GetMenuItemText(menu, item, name);
  if (item > gPlayMenuItems && item <= gPlayMenuUserItems) pstrcat(name, reinterpret_cast<const unsigned char*>("\x01%"));
}

int16_t EngineItemOf(ConstStr255Param engine) {
  Str255 name;
  pstrcpy(name, engine);
  // Undoes the mark that EngineItemName adds; the byte at index name[0] is the last character.
  if (name[0] && name[name[0]] == '%') --name[0];
  MenuRef menu = BarMenu(kEngineMenu);
  for (int16_t item = gPlayMenuItems; menu && item <= CountMenuItems(menu); ++item) {
    Str255 text;
    GetMenuItemText(menu, item, text);
    if (pstrcmp(text, name) == 0) return item;
  }
  return 0;
}

void FillEnginePopup(CPopMenu* popup, ConstStr255Param name) {
  FillPopup(popup, BarMenu(kEngineMenu), int16_t(gPlayMenuItems + 1));
  const int16_t item = EngineItemOf(name);
  // With 4 fixed items, item 6 is entry 2. Not found (0) and the built-in engine (4) both fall
  // back to entry 1.
  popup->SetValue(item > gPlayMenuItems ? int16_t(item - gPlayMenuItems) : 1);
}

int16_t EngineItemOfEntry(int16_t entry) { return int16_t(entry + gPlayMenuItems); }

void FillTimePopup(CPopMenu* popup, int16_t item) {
  FillPopup(popup, BarMenu(kTimeControlMenu), 1);
  popup->SetValue(item);
}
