// Walking a folder: each item in catalogue order, aliases resolved, and one
// level into its subfolders. Used for the engine, language and games
// folders.
#pragma once

#include "toolbox/files/Files.h"

// Called with the item and its catalogue information; false stops the walk
// of a subfolder (and keeps a folder from being entered).
using ScanFunction = Boolean (*)(FSSpec* item, CInfoPBRec* info);

// A zero folder reference does nothing. ".DS_Store" is skipped; an alias
// that does not resolve, or whose target cannot be queried, is skipped. A
// folder that is not a database package is entered after fn agreed to it:
// its files and packages are passed to fn, its subfolders skipped.
void ScanFolder(const FSSpec& folder, ScanFunction fn);
