/*
 * Appends a placeholder item, then replaces its text without parsing it.
 */
#include "app/MenuItems.h"

void AppendLiteral(MenuRef menu, ConstStr255Param text) {
  InsertMenuItem(menu, reinterpret_cast<const unsigned char*>("\x01 "), CountMenuItems(menu));
  SetMenuItemText(menu, CountMenuItems(menu), text);
}
