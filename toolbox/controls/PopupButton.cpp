/*
 * Draws, measures and tracks a control made of a title and a button box that shows the chosen menu
 * item beside a down arrow. AttachPopupMenu has to succeed first, because the other steps read
 * their text from the menu it stores. The control's value is the item number, counted from 1, so
 * tracking only sets a new value and drawing looks the text up again. Drawing and tracking take
 * the box from the same helper, which puts the menu where the box appears.
 */
#include <algorithm>

#include "toolbox/controls/Appearance.h"
#include "toolbox/controls/ControlDrawing.h"
#include "toolbox/controls/ControlLook.h"
#include "toolbox/quickdraw/QuickDraw.h"
#include "toolbox/text/Fonts.h"

namespace {

constexpr int16_t kItemTextInset = 8;
constexpr int16_t kArrowWidth = 9, kArrowHeight = 5, kArrowInset = 8;
constexpr int16_t kTextToArrow = 6;

// The part right of the title that shows the chosen item.
Rect Box(ControlRef c) {
  Rect box = c->bounds;
  // A title wider than the control leaves an empty box, not an inverted one: bounds from 10 to 60
  // with a titleWidth of 80 give a left edge of 60.
  box.left = std::min(int16_t(box.left + c->titleWidth), box.right);
  return box;
}

Point GlobalTopLeft(ControlRef c, const Rect& local) {
  // LocalToGlobal works in the current port, so the control's window is made current for the
  // conversion and the caller's port is put back after it.
  GrafPtr saved;
  GetPort(&saved);
  SetPortWindowPort(c->window);
  Point pt{local.top, local.left};
  LocalToGlobal(&pt);
  SetPort(saved);
  return pt;
}

}  // namespace

bool IsPopupButton(int16_t procID) { return (procID & ~0xF) == kControlPopupButtonProc; }

bool AttachPopupMenu(ControlRef c, int16_t menuID, int16_t titleWidth) {
  MenuRef menu = GetMenuHandle(menuID);
  // A menu already in the menu list is shared with whoever put it there; only one that has to be
  // loaded here is marked as owned.
  c->ownsPopupMenu = !menu;
  if (!menu) menu = GetMenu(menuID);
  if (!menu) return false;
  c->popupMenu = menu;
  c->titleWidth = std::max<int16_t>(titleWidth, 0);
  c->min = 1;
  // An empty menu still gets a maximum of 1, which keeps the initial value of 1 in range.
  c->max = std::max<int16_t>(1, CountMenuItems(menu));
  c->value = 1;
  return true;
}

int16_t PopupWidthForValue(ControlRef c) {
  Str255 item{};
  GetMenuItemText(c->popupMenu, c->value, item);
  int16_t textWidth;
  {
    ControlDrawing drawing(c);
    textWidth = StringWidth(item);
  }
  // These are the insets DrawPopupButton uses, so both must change together. A title of 40 and a
  // text of 50 need 40 + 8 + 50 + 6 + 9 + 8 = 121.
  return int16_t(c->titleWidth + kItemTextInset + textWidth + kTextToArrow + kArrowWidth + kArrowInset);
}

MenuRef GetControlPopupMenuHandle(ControlRef c) { return c->popupMenu; }
int16_t GetControlPopupMenuID(ControlRef c) { return c->popupMenu ? GetMenuID(c->popupMenu) : 0; }

void DrawPopupButton(ControlRef c) {
  bool active = IsControlActive(c);
  uint32_t text = active ? kControlTextColor : kControlDisabledTextColor;
  Rect box = Box(c);
  if (c->titleWidth > 0) DrawLabel(c->title, c->bounds.left, c->bounds, text);
  DrawButtonFace(c, box, false);
  Str255 item{};
  GetMenuItemText(c->popupMenu, c->value, item);
  DrawLabel(item, int16_t(box.left + kItemTextInset), box, text);
  auto arrowLeft = int16_t(box.right - kArrowInset - kArrowWidth);
  auto arrowTop = int16_t((box.top + box.bottom - kArrowHeight) / 2);
  Rect arrow{arrowTop, arrowLeft, int16_t(arrowTop + kArrowHeight), int16_t(arrowLeft + kArrowWidth)};
  DrawThemePopupArrow(&arrow, kThemeArrowDown, kThemeArrow9pt, active ? kThemeStateActive : kThemeStateInactive,
                      nullptr, nullptr);
}

ControlPartCode TrackPopupButton(ControlRef c) {
  HiliteControl(c, kControlMenuPart);
  Point at = GlobalTopLeft(c, Box(c));
  // Passing the current value makes the menu open with that item over the box.
  int32_t choice = PopUpMenuSelect(c->popupMenu, at.v, at.h, c->value);
  auto item = int16_t(choice & 0xFFFF);
  // The high word is the menu's ID and the low word the item. A dismissed menu or a choice from a
  // submenu fails this test, and the value stays as it was.
  if (MenuID(choice >> 16) != GetMenuID(c->popupMenu) || item == 0) return kControlNoPart;
  SetControlValue(c, item);
  return kControlMenuPart;
}
