// The games-folder list (gDBList): every database, document and folder of
// the games folder and of its first-level folders, each row filled from
// the file and its database summary, rebuilt when the folder changed.
#pragma once

#include "database/DBInfo.h"

// The row's date and sizes from its file (a package's main file) and its
// index files; raises the File Manager code when the file cannot be queried.
void SetDBFileInfo(DBInfo* info);
// The row's type, flags and counts: from the row of the current list with
// the same name, date and sizes, else from the file's database summary.
// A database that does not open is marked damaged: counts unknown (-1).
void SetDBGamesInfo(DBInfo* info);

// The games folder's date and those of its first-level folders match the
// list (and the folders are the list's folders, in order).
bool GamesFolderUnchanged();
// Rescans the games folder when it changed; the menus and the windows
// showing the list follow a change. Nothing before start-up is complete.
void UpdateDatabaseList();

// The databases' hooks into the list.
void InstallDatabaseListHooks();
