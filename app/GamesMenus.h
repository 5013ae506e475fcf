// The games-folder list in the Games menu (7) and the Save In menu (170):
// one item per row after the fixed items, a submenu pair per folder row.
// Each list item carries the row's volume ('VREF') and folder ('PARD')
// under the application's creator; with its text they name the file.
#pragma once

#include <cstdint>

#include "toolbox/files/Files.h"

// Rebuilds the list part of both menus from gDBList.
void UpdateGamesMenu();
// The previous build's submenus forgotten (the menus were made anew).
void ForgetGamesMenus();
bool GamesMenusBuilt();

// True when menuID is the Save In side of a folder's pair; its index.
bool IsSaveInSubMenu(int16_t menuID, int32_t* index);
// True when menuID is the Games side of a folder's pair.
bool IsGamesSubMenu(int16_t menuID);
// The file a list item of either menu names; false for any other item.
bool GamesItemSpec(int16_t menuID, int16_t item, FSSpec* spec);
// The database a Save In menu command names: item 2 of menu 170 the front
// database, a list item its file; false for any other command.
bool SaveInTarget(int32_t command, FSSpec& spec);
