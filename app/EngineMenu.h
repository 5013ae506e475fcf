// The engine menu's engine items (those after its fixed items) as engine
// names, and the dialogs' pop-ups that list them or the time controls.
#pragma once

#include "toolbox/memory/MacTypes.h"

class CPopMenu;

// The number of fixed items of the engine menu (its last one is the
// built-in engine), and the last engine item of the program's own Engines
// folder; the user's engines follow.
extern int16_t gPlayMenuItems;
extern int16_t gPlayMenuUserItems;

// The engine name of an item: its text, with '%' appended for an engine
// of the program's own folder.
void EngineItemName(int16_t item, Str255 name);
// The item at or after the built-in engine whose text is `name` less a
// final '%'; 0 when none.
int16_t EngineItemOf(ConstStr255Param name);

// A pop-up filled with the engine items after the fixed ones, its value
// the entry of `name` (entry 1 when none); the item of an entry.
void FillEnginePopup(CPopMenu* popup, ConstStr255Param name);
int16_t EngineItemOfEntry(int16_t entry);
// A pop-up filled with the items of the time-control menu, its value `item`.
void FillTimePopup(CPopMenu* popup, int16_t item);
