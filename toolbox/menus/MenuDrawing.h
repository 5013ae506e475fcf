// Geometry and drawing of the bar and of open menus, straight onto the
// screen in global coordinates, in a flat look: a light bar with a thin
// rule below, white menus with a grey frame, the highlighted title or item
// filled with the selection blue, disabled text grey.
#pragma once

#include <vector>

#include "toolbox/menus/MenuInternals.h"
#include "toolbox/quickdraw/QuickDraw.h"

// The screen as the current port, with the menu font; the previous port
// comes back at the end of the scope.
class MenuPort {
 public:
  MenuPort();
  ~MenuPort();
  MenuPort(const MenuPort&) = delete;
  MenuPort& operator=(const MenuPort&) = delete;

 private:
  GrafPort port_;
  GrafPtr saved_ = nullptr;
};

// The calls below measure and draw in the current port: a MenuPort.

// ---- The bar ----

Rect MenuBarRect();
// The title of bar menu `index`, or an empty rectangle past the last.
Rect TitleRect(size_t index);
// The bar menu whose title holds the point; -1 for none.
int TitleAt(Point pt);
void DrawTitle(size_t index, bool hilited);

// ---- An open menu ----

struct MenuLayout {
  MenuRef menu = nullptr;
  Rect bounds{};
  std::vector<Rect> items;  // item i at items[i - 1]
};

// The menu laid out with its top-left corner as near to topLeft as the
// screen allows; when it would run past the right edge and leftOf is given,
// it goes to the left of that coordinate instead.
MenuLayout LayOutMenu(MenuRef menu, Point topLeft, const int16_t* leftOf = nullptr);
// The top of item `item` below the menu's top edge.
int16_t ItemOffset(MenuRef menu, int item);
// The item under the point, 0 for none.
int ItemAt(const MenuLayout& layout, Point pt);
void DrawMenu(const MenuLayout& layout, int hilitedItem);
void DrawItem(const MenuLayout& layout, int item, bool hilited);

// The screen pixels of a rectangle, put back on Restore or at the end.
class SavedBits {
 public:
  explicit SavedBits(const Rect& r);
  ~SavedBits();
  SavedBits(const SavedBits&) = delete;
  SavedBits& operator=(const SavedBits&) = delete;
  void Restore();

 private:
  Rect rect_;
  GWorldPtr world_ = nullptr;
};
