// Following the mouse through open menus. Every pass polls the mouse once,
// so a scripted mouse moves on at each pass.
#include <algorithm>
#include <memory>

#include "toolbox/hosts/Host.h"
#include "toolbox/menus/MenuDrawing.h"

namespace {

struct OpenMenu {
  MenuLayout layout;
  std::unique_ptr<SavedBits> under;
  int hilited = 0;
};

// The menus open at one time: the first one, then each open submenu.
class MenuStack {
 public:
  MenuStack() = default;
  MenuStack(const MenuStack&) = delete;
  MenuStack& operator=(const MenuStack&) = delete;
  ~MenuStack() { CloseFrom(0); }

  void Open(MenuRef menu, Point topLeft, const int16_t* leftOf = nullptr) {
    auto open = std::make_unique<OpenMenu>();
    open->layout = LayOutMenu(menu, topLeft, leftOf);
    open->under = std::make_unique<SavedBits>(open->layout.bounds);
    DrawMenu(open->layout, 0);
    menus_.push_back(std::move(open));
  }

  // Closes the menus from `level` up, the last opened first.
  void CloseFrom(size_t level) {
    while (menus_.size() > level) {
      menus_.back()->under->Restore();
      menus_.pop_back();
    }
  }

  // Highlights what is under the point and opens the submenu of a
  // submenu item.
  void Follow(Point pt) {
    int level = LevelAt(pt);
    if (level < 0) {
      if (!menus_.empty()) Hilite(*menus_.back(), 0);
      return;
    }
    OpenMenu& open = *menus_[size_t(level)];
    int item = ItemAt(open.layout, pt);
    if (!open.layout.menu->Choosable(item)) item = 0;
    if (item == open.hilited) return;
    CloseFrom(size_t(level) + 1);
    Hilite(open, item);
    MenuRef submenu = item ? GetMenuHandle(open.layout.menu->items[size_t(item - 1)].SubmenuID()) : nullptr;
    if (submenu && !IsOpen(submenu)) {
      const Rect& bounds = open.layout.bounds;
      Point topLeft{int16_t(open.layout.items[size_t(item - 1)].top - ItemOffset(submenu, 1)),
                    int16_t(bounds.right - 2)};
      Open(submenu, topLeft, &bounds.left);
    }
  }

  // The choice under the point: an enabled item that opens no submenu.
  int32_t ChoiceAt(Point pt) const {
    int level = LevelAt(pt);
    if (level < 0) return 0;
    MenuRef menu = menus_[size_t(level)]->layout.menu;
    int item = ItemAt(menus_[size_t(level)]->layout, pt);
    if (!menu->Choosable(item) || menu->items[size_t(item - 1)].SubmenuID()) return 0;
    return int32_t(uint32_t(uint16_t(menu->id)) << 16 | uint32_t(item));
  }

 private:
  // The last opened menu that holds the point; -1 for none.
  int LevelAt(Point pt) const {
    for (size_t i = menus_.size(); i-- > 0;)
      if (PtInRect(pt, &menus_[i]->layout.bounds)) return int(i);
    return -1;
  }

  bool IsOpen(MenuRef menu) const {
    return std::any_of(menus_.begin(), menus_.end(), [&](const auto& m) { return m->layout.menu == menu; });
  }

  static void Hilite(OpenMenu& open, int item) {
    if (open.hilited == item) return;
    if (open.hilited) DrawItem(open.layout, open.hilited, false);
    if (item) DrawItem(open.layout, item, true);
    open.hilited = item;
  }

  std::vector<std::unique_ptr<OpenMenu>> menus_;
};

// The bar's side of pull-down tracking: the title under the mouse opens its
// menu, other places go to the open menus.
class BarTracker {
 public:
  MenuStack menus;
  bool leftTitle = false;  // the mouse has been somewhere else than the first title

  void Follow(Point pt) {
    MenuList& list = TheMenuList();
    int over = TitleAt(pt);
    if (over >= 0 && over != title_) {
      leftTitle = leftTitle || title_ >= 0;
      menus.CloseFrom(0);
      title_ = over;
      HiliteMenu(list.bar[size_t(title_)]->id);
      menus.Open(list.bar[size_t(title_)], Point{kMenuBarHeight, TitleRect(size_t(title_)).left});
    } else {
      leftTitle = leftTitle || over < 0;
      menus.Follow(pt);
    }
  }

  // Follows the mouse until the button is released; pt ends where it was.
  void TrackPress(Point* pt) {
    do Follow(*pt);
    while (WaitMouseUpAt(pt));
  }

  // After a click on a title the menu stays open: follows the mouse up
  // to the next press (true, pt where it was) or key (false). A quit
  // request, or the end of all input, also closes it (false).
  bool WaitForPress(Point* pt) {
    for (;;) {
      Follow(*pt);
      EventRecord e;
      if (GetNextEvent(mDownMask | keyDownMask, &e)) {
        *pt = e.where;
        return e.what == mouseDown;
      }
      if (QuitEventPending() || !GetHost()->InputPending()) return false;
      GetGlobalMouse(pt);
    }
  }

 private:
  int title_ = -1;
};

}  // namespace

int32_t MenuSelect(Point start) {
  MenuPort port;
  BarTracker bar;
  Point pt = start;
  bar.TrackPress(&pt);
  bool clickedTitle = !bar.leftTitle && TitleAt(pt) >= 0;
  bool chosen = true;
  if (clickedTitle) {
    chosen = bar.WaitForPress(&pt);
    if (chosen) bar.TrackPress(&pt);
  }
  int32_t choice = chosen ? bar.menus.ChoiceAt(pt) : 0;
  bar.menus.CloseFrom(0);
  if (!choice) HiliteMenu(0);
  return choice;
}

int32_t PopUpMenuSelect(MenuRef menu, int16_t top, int16_t left, int16_t popUpItem) {
  MenuPort port;
  MenuStack menus;
  menus.Open(menu, Point{int16_t(top - ItemOffset(menu, popUpItem)), left});
  Point pt;
  GetGlobalMouse(&pt);
  do menus.Follow(pt);
  while (WaitMouseUpAt(&pt));
  return menus.ChoiceAt(pt);
}
