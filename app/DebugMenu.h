// The developer menu (menu 100): switches, tests and a walk through the
// program's dialogs and alerts. It exists only when a marker file was in
// the user folder at start-up: "DebugMenu" followed by a carriage return for
// the tools, "DITL Test" for the dialogs.
#pragma once

#include <cstdint>

#include "toolbox/memory/MacTypes.h"

constexpr int16_t kDebugMenu = 100;

// Adds the menus the marker files ask for.
void SetUpDeveloperMenus();
// The tools' items appended to menu 100 (made when missing).
void DebugSetupMenus();
// One item per dialog or alert to show.
void DITLSetupMenus();
// Runs the item of a menu-100 command: 1 when an item ran, else 0.
int16_t DebugDoCommand(int32_t command);
