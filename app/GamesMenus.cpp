/*
 * Builds the list part of two parallel menus in one pass over gDBList, with a matching submenu in
 * each for a folder row. Each file or folder item stores its volume and folder as properties, and
 * lookups rebuild a file spec from these and the item's text instead of going back to the list.
 * gGamesSub holds the submenu IDs of the last build: the next build removes those menus, and the
 * lookups use it to tell the two sides apart. When the menus themselves are remade,
 * ForgetGamesMenus has to run first, or the next build would remove stale IDs.
 */
#include "app/GamesMenus.h"

#include <vector>

#include "app/AppCommands.h"
#include "app/AppGlobals.h"
#include "app/Classify.h"
#include "app/Prefs.h"
#include "database/DBInfo.h"
#include "foundation/AppFolders.h"
#include "framework/CBartender.h"
#include "toolbox/files/Resources.h"
#include "toolbox/menus/Menus.h"
#include "toolbox/quickdraw/QuickDrawTypes.h"

namespace {

constexpr OSType kFolderType = 'FOLD', kDividerType = 'DIVL', kViewType = 'VIEW';
constexpr MenuItemPropertyTag kVolumeTag = 'VREF', kFolderTag = 'PARD';
constexpr int16_t kGamesFixedItems = 3, kSaveInFixedItems = 2;
constexpr int16_t kFrontDatabaseItem = 2;
// A mark is one byte, so a higher ID could not be attached to its parent item.
constexpr int16_t kLastSubmenuID = 255;  // a submenu's ID is its parent item's mark
constexpr int16_t kFolderIcon = 58, kGameIcon = 55, kDatabaseIcon = 56, kViewIcon = 57, kHTMLIcon = 59,
                  kPDFIcon = 60;

// Either ID may be 0 when none was free; the folder's files then go to the top level on that side.
struct SubmenuPair {
  int16_t games;
  int16_t saveIn;
};
std::vector<SubmenuPair> gGamesSub;
bool sBuilt = false;  // the menus hold the list

MenuRef Menu(int16_t id) { return gBartender ? gBartender->FindMacMenu(id) : nullptr; }

bool IsDocumentType(OSType type) {
  return type == kGameType || type == kTextDocType || type == kRTFType || type == kHTMLType || type == kPDFType;
}

int16_t ItemIcon(OSType type) {
  switch (type) {
    case kGameType: return kGameIcon;
    case kViewType: return kViewIcon;
    case kHTMLType: return kHTMLIcon;
    case kPDFType: return kPDFIcon;
    case kRTFType:
    case kTextDocType: return 0;
    default: return kDatabaseIcon;
  }
}

// A menu ID that no menu of the list and no 'MENU' resource has.
int16_t FreeMenuID() {
  for (int16_t id = kLastSubmenuID; id > 0; --id) {
    if (GetMenuHandle(id)) continue;
    // With loading off, GetResource shows that the ID is taken without reading the menu in. The
    // setting is global, so it is restored at once.
    SetResLoad(false);
    Handle stored = GetResource('MENU', id);
    SetResLoad(true);
    if (stored) {
      ReleaseResource(stored);
      continue;
    }
    return id;
  }
  return 0;
}

// A new managed submenu titled by the folder's name; 0 when none is free.
int16_t NewSubmenu(ConstStr255Param title) {
  const int16_t id = FreeMenuID();
  if (!id) return 0;
  // The menu has to be in the menu list before the next FreeMenuID call, since GetMenuHandle finds
  // inserted menus only; otherwise both halves of a pair would get the same ID.
  InsertMenu(NewMenu(id, title), hierMenu);
  gBartender->AddMenu(id, false, hierMenu);
  return id;
}

// Appends the row's item: its name, taken literally, and its address.
int16_t AppendRowItem(MenuRef menu, const DBInfo& row) {
  const int16_t item = int16_t(CountMenuItems(menu) + 1);
  // InsertMenuItem parses characters such as / and ; so a blank goes in first and SetMenuItemText
  // then sets the name: "A/B" keeps its slash.
  InsertMenuItem(menu, reinterpret_cast<const unsigned char*>("\x01 "), CountMenuItems(menu));
  SetMenuItemText(menu, item, row.spec.name);
  SetMenuItemProperty(menu, MenuItemIndex(item), gSignature, kVolumeTag, sizeof row.spec.vRefNum, &row.spec.vRefNum);
  SetMenuItemProperty(menu, MenuItemIndex(item), gSignature, kFolderTag, sizeof row.spec.parID, &row.spec.parID);
  return item;
}

void AppendFolder(MenuRef menu, const DBInfo& row, int16_t submenu) {
  const int16_t item = AppendRowItem(menu, row);
  SetItemIcon(menu, item, kFolderIcon);
  if (!submenu) return;
  // The hMenuCmd command key makes the item hierarchical, and its mark is then read as the
  // submenu's ID, not as a character.
  SetItemCmd(menu, item, hMenuCmd);
  SetItemMark(menu, item, CharParameter(submenu));
  gBartender->Entry(gBartender->FindMenuIndex(GetMenuID(menu))).flags |= MenuEntry::hasSubmenus;
}

void AppendFile(MenuRef menu, const DBInfo& row, bool saveIn) {
  // A divider gets no properties, so GamesItemSpec rejects it.
  if (row.type == kDividerType) {
    AppendMenu(menu, reinterpret_cast<const unsigned char*>("\x01-"));
    return;
  }
  const int16_t item = AppendRowItem(menu, row);
  SetItemIcon(menu, item, ItemIcon(row.type));
  // Types outside the document set, views included, stay plain and enabled on both sides.
  if (!IsDocumentType(row.type)) return;
  SetItemStyle(menu, item, italic);
  if (saveIn) DisableMenuItem(menu, MenuItemIndex(item));
}

void DeleteItemsAfter(MenuRef menu, int16_t fixedItems) {
  while (CountMenuItems(menu) > fixedItems) DeleteMenuItem(menu, CountMenuItems(menu));
}

}  // namespace

void UpdateGamesMenu() {
  MenuRef games = Menu(kGamesMenu), saveIn = Menu(kSaveInMenu);
  if (gDBList.empty() || !games || !saveIn) return;
  sBuilt = true;
  // This item has to go before the trim to two fixed items below, which would otherwise count it
  // as fixed and delete a real one.
  if (gHasFrontDBItem) {
    DeleteMenuItem(saveIn, kFrontDatabaseItem);
    gHasFrontDBItem = false;
  }
  for (const SubmenuPair& pair : gGamesSub)
    for (int16_t id : {pair.games, pair.saveIn})
      if (id) gBartender->RemoveMenu(id);
  gGamesSub.clear();
  DeleteItemsAfter(games, kGamesFixedItems);
  DeleteItemsAfter(saveIn, kSaveInFixedItems);
  int32_t folderRow = -1;
  for (size_t i = 0; i < gDBList.size(); ++i) {
    const DBInfo& row = gDBList[i];
    if (row.type == kFolderType) {
      // The braces evaluate left to right: with 255 and 254 both free, the Games side takes 255
      // and the Save In side 254.
      const SubmenuPair pair{NewSubmenu(row.spec.name), NewSubmenu(row.spec.name)};
      AppendFolder(games, row, pair.games);
      AppendFolder(saveIn, row, pair.saveIn);
      gGamesSub.push_back(pair);
      folderRow = int32_t(i);
      continue;
    }
    // A row joins only the latest folder, so a folder's files have to follow it before the next
    // folder row. After a folder at row 4, rows with parentRow 4 go into its submenus and others
    // to the top level.
    const bool inFolder = folderRow >= 0 && row.parentRow == folderRow;
    MenuRef gamesMenu = inFolder && gGamesSub.back().games ? Menu(gGamesSub.back().games) : games;
    MenuRef saveInMenu = inFolder && gGamesSub.back().saveIn ? Menu(gGamesSub.back().saveIn) : saveIn;
    AppendFile(gamesMenu, row, false);
    AppendFile(saveInMenu, row, true);
  }
}

void ForgetGamesMenus() {
  gGamesSub.clear();
  sBuilt = false;
}

bool GamesMenusBuilt() { return sBuilt; }

bool IsSaveInSubMenu(int16_t menuID, int32_t* index) {
  for (size_t i = 0; i < gGamesSub.size(); ++i) {
    // 0 stands for a submenu that could not be made, so it matches no pair.
    if (gGamesSub[i].saveIn != menuID || menuID == 0) continue;
    if (index) *index = int32_t(i);
    return true;
  }
  return false;
}

bool IsGamesSubMenu(int16_t menuID) {
  for (const SubmenuPair& pair : gGamesSub)
    if (pair.games == menuID && menuID != 0) return true;
  return false;
}

bool GamesItemSpec(int16_t menuID, int16_t item, FSSpec* spec) {
  MenuRef menu = GetMenuHandle(menuID);
  if (!menu || item < 1 || item > CountMenuItems(menu)) return false;
  int16_t volume = 0;
  int32_t folder = 0;
  uint32_t size = 0;
  // An item lacking either property fails here, before spec is written.
  if (GetMenuItemProperty(menu, MenuItemIndex(item), gSignature, kVolumeTag, sizeof volume, &size, &volume) != noErr ||
      GetMenuItemProperty(menu, MenuItemIndex(item), gSignature, kFolderTag, sizeof folder, &size, &folder) != noErr)
    return false;
  *spec = FSSpec{volume, folder, {0}};
  GetMenuItemText(menu, item, spec->name);
  return spec->name[0] > 0 && spec->name[0] <= 63;
}

bool SaveInTarget(int32_t command, FSSpec& spec) {
  if (!gBartender) return false;
  int16_t menuID = 0, item = 0;
  MenuRef menu = nullptr;
  gBartender->FindMenuItem(command, &menuID, &menu, &item);
  if (!menu || (menuID != kSaveInMenu && !IsSaveInSubMenu(menuID, nullptr))) return false;
  // While the front database item is present, its file comes from gFrontDBSpec rather than from
  // item properties.
  if (menuID == kSaveInMenu && item == kFrontDatabaseItem && gHasFrontDBItem) {
    spec = gFrontDBSpec;
    return true;
  }
  return GamesItemSpec(menuID, item, &spec);
}
