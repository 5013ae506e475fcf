// The control record and the controls of each window, shared by the
// Control Manager's files.
#pragma once

#include "toolbox/controls/Controls.h"

struct OpaqueControlRef {
  WindowRef window = nullptr;
  Rect bounds{};  // local to the window
  int16_t procID = pushButProc;
  int16_t value = 0;
  int16_t min = 0;
  int16_t max = 0;
  bool visible = false;
  bool isDefault = false;
  ControlPartCode hilite = kControlNoPart;
  Str255 title{};
  SRefCon refCon = nullptr;
  ControlActionUPP action = nullptr;
  // Pop-up buttons only.
  MenuRef popupMenu = nullptr;
  bool ownsPopupMenu = false;
  int16_t titleWidth = 0;
};

bool IsPopupButton(int16_t procID);
// Gives a new pop-up button its menu and its range from the arguments it
// was made with; false when there is no such menu.
bool AttachPopupMenu(ControlRef c, int16_t menuID, int16_t titleWidth);
// The width a pop-up button needs for its title and its chosen item.
int16_t PopupWidthForValue(ControlRef c);

// The part of the control's look under a local point, ignoring visibility
// and hiliting.
ControlPartCode PartAt(ControlRef c, Point local);
// Draws the control in its window's port, whatever port is current.
void DrawControlNow(ControlRef c);
