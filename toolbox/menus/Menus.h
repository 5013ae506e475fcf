// The Menu Manager: menus and their items, the menu list (the bar and the
// submenus), the bar drawn in the screen's top strip, Command-key lookup and
// pull-down and pop-up tracking with the mouse.
//
// A menu belongs to whoever made it (NewMenu, GetMenu, GetNewMBar) and is
// freed with DisposeMenu (or DisposeMenuBar for a whole list); the menu list
// only refers to menus. Items are numbered from 1; item 0 of the enable
// calls stands for the menu's title, which governs the whole menu. A choice
// is reported as (menu ID << 16) | item, 0 for none.
#pragma once

#include "toolbox/events/Events.h"
#include "toolbox/hosts/Screen.h"
#include "toolbox/memory/MacTypes.h"
#include "toolbox/text/StringObjects.h"

typedef struct OpaqueMenuRef* MenuRef;
typedef MenuRef MenuHandle;
typedef int16_t MenuID;
typedef uint16_t MenuItemIndex;
typedef int16_t CharParameter;
typedef Handle MenuBarHandle;
typedef uint32_t MenuItemPropertyTag;

enum : int16_t { hierMenu = -1 };
enum : CharParameter { noMark = 0, checkMark = 0x12 };
// Command characters with a meaning of their own: 0x1B marks an item that
// opens the submenu whose ID is the item's mark.
enum : CharParameter { hMenuCmd = 0x1B };
enum : OSStatus { menuPropertyNotFoundErr = -5604, menuItemNotFoundErr = -5622 };

// ---- Menus ----

MenuRef NewMenu(MenuID menuID, ConstStr255Param title);
// Menu from 'MENU' resource resID; null when it is missing or damaged.
MenuRef GetMenu(int16_t resID);
// A menu from the stored form of a 'MENU' resource; null when damaged.
MenuRef MenuFromData(const void* data, size_t size);
// Takes the menu out of the menu list too.
void DisposeMenu(MenuRef menu);

MenuID GetMenuID(MenuRef menu);
void GetMenuTitle(MenuRef menu, Str255 title);
void SetMenuTitle(MenuRef menu, ConstStr255Param title);
// The font the open menu's items are drawn in; 0 and 0 (the default) for
// the menu font. A size of 0 keeps the menu font's size.
void SetMenuFont(MenuRef menu, int16_t fontID, uint16_t fontSize);
void GetMenuFont(MenuRef menu, int16_t* fontID, uint16_t* fontSize);
int16_t CountMenuItems(MenuRef menu);

// Items from text with metacharacters: ';' or CR ends an item, "^c" an icon
// (number c - '0'), "!c" a mark, "<c" a style (B I U O S C E), "/c" a
// Command key, '(' disables the item; a text starting with '-' is a divider.
void AppendMenu(MenuRef menu, ConstStr255Param data);
// As AppendMenu, after item afterItem (0 or less: at the top; past the last
// item: at the end).
void InsertMenuItem(MenuRef menu, ConstStr255Param data, int16_t afterItem);
void DeleteMenuItem(MenuRef menu, int16_t item);

// Item text, taken as it is (no metacharacters).
void SetMenuItemText(MenuRef menu, int16_t item, ConstStr255Param text);
void GetMenuItemText(MenuRef menu, int16_t item, Str255 text);
// The text in Mac Roman; menuItemNotFoundErr for an item not in the menu.
OSStatus SetMenuItemTextWithCFString(MenuRef menu, MenuItemIndex item, CFStringRef text);
void SetItemMark(MenuRef menu, int16_t item, CharParameter mark);
void GetItemMark(MenuRef menu, int16_t item, CharParameter* mark);
void CheckMenuItem(MenuRef menu, int16_t item, Boolean checked);
void SetItemCmd(MenuRef menu, int16_t item, CharParameter cmd);
void GetItemCmd(MenuRef menu, int16_t item, CharParameter* cmd);
void SetItemStyle(MenuRef menu, int16_t item, int16_t style);
void GetItemStyle(MenuRef menu, int16_t item, uint8_t* style);
// The icon is 'ICN#' family number icon + 256; 0 for none.
void SetItemIcon(MenuRef menu, int16_t item, int16_t icon);
void GetItemIcon(MenuRef menu, int16_t item, int16_t* icon);
void EnableMenuItem(MenuRef menu, MenuItemIndex item);
void DisableMenuItem(MenuRef menu, MenuItemIndex item);
// The item's own state; item 0: the title's.
Boolean IsMenuItemEnabled(MenuRef menu, MenuItemIndex item);

// Data the program attaches to an item, by creator and tag.
OSStatus SetMenuItemProperty(MenuRef menu, MenuItemIndex item, OSType creator, MenuItemPropertyTag tag,
                             uint32_t size, const void* data);
// menuPropertyNotFoundErr when absent, paramErr when the buffer is smaller
// than the property.
OSStatus GetMenuItemProperty(MenuRef menu, MenuItemIndex item, OSType creator, MenuItemPropertyTag tag,
                             uint32_t bufferSize, uint32_t* actualSize, void* buffer);
OSStatus GetMenuItemPropertySize(MenuRef menu, MenuItemIndex item, OSType creator, MenuItemPropertyTag tag,
                                 uint32_t* size);
OSStatus RemoveMenuItemProperty(MenuRef menu, MenuItemIndex item, OSType creator, MenuItemPropertyTag tag);

// ---- The menu list ----

// Puts the menu in the bar before the menu beforeID (0 or an ID not in the
// bar: at the end), or among the submenus for hierMenu. Nothing happens
// for a menu already in the list.
void InsertMenu(MenuRef menu, MenuID beforeID);
void DeleteMenu(MenuID menuID);
// The menu of that ID in the bar or among the submenus; null when none.
MenuRef GetMenuHandle(MenuID menuID);
// Empties the menu list (the menus stay).
void ClearMenuBar();

// The menus of 'MBAR' resource id (a count, then that many 'MENU' IDs),
// loaded; null when the bar or one of its menus is missing or damaged.
MenuBarHandle GetNewMBar(int16_t menuBarID);
// The bar's menus become those of the list.
void SetMenuBar(MenuBarHandle list);
// Frees the list and its menus.
void DisposeMenuBar(MenuBarHandle list);

// ---- The bar on the screen ----

int16_t GetMBarHeight();
// Draws the bar's titles in the screen's top strip.
void DrawMenuBar();
// Shows the title of bar menu menuID highlighted and any other title plain;
// 0 unhighlights.
void HiliteMenu(MenuID menuID);

// ---- Choosing ----

// The item whose Command key is ch (letters in either case), in the bar's
// menus and then the submenus; the title of its menu, or for a submenu item
// of the bar menu that leads to the submenu, is highlighted. 0 when no
// item has that key, or the item or its menu is disabled.
int32_t MenuKey(CharParameter ch);
// MenuKey for a key-down event with the Command modifier; 0 otherwise.
uint32_t MenuEvent(const EventRecord* event);

// Pulls down the bar menu under the mouse and follows the mouse, which is
// down at start (global), through the bar and into submenus until the
// button is released. After a click on a title, the menu stays open until
// the next press, which is followed in the same way, or a key, which
// closes it, as do a quit event (left in the queue) and the end of the
// host's input. The chosen menu's title stays highlighted; the screen under
// the menus is put back.
int32_t MenuSelect(Point start);
// Shows menu with item popUpItem at (left, top), global, and follows the
// mouse as MenuSelect does.
int32_t PopUpMenuSelect(MenuRef menu, int16_t top, int16_t left, int16_t popUpItem);
