/*
 * Measures and paints the menu bar and open menus with QuickDraw, and keeps the screen pixels
 * under a rectangle so they can be put back. Title positions are not stored: TitleRect adds up the
 * text widths on each call, and both hit testing and drawing use it, so they agree. For an open
 * menu, LayOutMenu works out the bounds and one rectangle per item, which ItemAt, DrawMenu and
 * DrawItem then share. Widths depend on the current port's font, so callers hold a MenuPort while
 * measuring or drawing; DrawMenuBar and SavedBits open their own.
 */
#include "toolbox/menus/MenuDrawing.h"

#include <algorithm>

#include "toolbox/hosts/Screen.h"
#include "toolbox/quickdraw/Icons.h"
#include "toolbox/quickdraw/Offscreen.h"
#include "toolbox/text/Fonts.h"

namespace {

constexpr RGBColor kBarFill{0xF6F6, 0xF6F6, 0xF6F6};
constexpr RGBColor kRule{0xC4C4, 0xC4C4, 0xC4C4};
constexpr RGBColor kMenuFill{0xFFFF, 0xFFFF, 0xFFFF};
constexpr RGBColor kFrame{0xA8A8, 0xA8A8, 0xA8A8};
constexpr RGBColor kSelection{0x2F2F, 0x6F6F, 0xD8D8};
constexpr RGBColor kText{0, 0, 0};
constexpr RGBColor kSelectedText{0xFFFF, 0xFFFF, 0xFFFF};
constexpr RGBColor kGreyText{0x9A9A, 0x9A9A, 0x9A9A};

constexpr int16_t kTextSize = 13;
constexpr int16_t kBarInset = 8;       // left of the first title
constexpr int16_t kTitlePad = 9;       // each side of a title's text
constexpr int16_t kItemHeight = 20;
constexpr int16_t kDividerHeight = 9;
constexpr int16_t kMenuPad = 4;        // above the first and below the last item
constexpr int16_t kMarkColumn = 20;    // left of the item text
constexpr int16_t kIconSize = 16;
constexpr int16_t kCmdGap = 24;        // between the text and the Command key
constexpr int16_t kRightPad = 16;
constexpr int16_t kMinMenuWidth = 120;

void Fill(const Rect& r, const RGBColor& c) {
  RGBForeColor(&c);
  PaintRect(&r);
}

// The face goes back to normal afterwards, because DrawLabel and later measurements count on
// starting from a plain face.
int16_t Width(const std::string& s, Style face = normal) {
  TextFace(face);
  int16_t w = TextWidth(s.data(), 0, int16_t(s.size()));
  TextFace(normal);
  return w;
}

// Draws s with its baseline centred in a row from top to bottom.
void DrawLabel(const std::string& s, int16_t h, int16_t top, int16_t bottom, const RGBColor& c,
               Style face = normal) {
  // Read while the face is still plain, so styled and plain labels in the same row share one
  // baseline.
  FontInfo fi;
  GetFontInfo(&fi);
  RGBForeColor(&c);
  TextFace(face);
  // For a row from 0 to 20 with ascent 12 and descent 3, the baseline is 29 / 2 = 14 and the text
  // spans 2 to 17.
  MoveTo(h, int16_t((top + bottom + fi.ascent - fi.descent) / 2));
  DrawText(s.data(), 0, int16_t(s.size()));
  TextFace(normal);
}

// The Control key acts as Command, so shortcuts read as Control ones.
std::string ShortcutText(uint8_t cmd) { return std::string("Ctrl+") + char(cmd); }

bool HasShortcut(const MenuItem& item) { return item.cmd > 0x20; }

void DrawCheck(int16_t left, int16_t top, int16_t bottom, const RGBColor& c) {
  int16_t mid = int16_t((top + bottom) / 2);
  RGBForeColor(&c);
  PenSize(2, 2);
  MoveTo(int16_t(left + 6), mid);
  LineTo(int16_t(left + 9), int16_t(mid + 3));
  LineTo(int16_t(left + 14), int16_t(mid - 4));
  PenNormal();
}

// Five vertical lines that shrink towards the right, from 9 pixels high at right - 14 to a single
// pixel at right - 10.
void DrawSubmenuArrow(int16_t right, int16_t top, int16_t bottom, const RGBColor& c) {
  int16_t mid = int16_t((top + bottom) / 2);
  RGBForeColor(&c);
  for (int16_t i = 0; i < 5; ++i) {
    MoveTo(int16_t(right - 14 + i), int16_t(mid - 4 + i));
    LineTo(int16_t(right - 14 + i), int16_t(mid + 4 - i));
  }
}

// The menu's own font, when it has one, in the current port for the
// scope.
class ItemFont {
 public:
  // Saves the port's font even when the menu has none of its own, since the destructor restores it
  // in either case.
  explicit ItemFont(MenuRef menu)
      : port_(GetQDGlobalsThePort()), font_(GetPortTextFont(port_)), size_(GetPortTextSize(port_)) {
    if (menu->fontID == 0 && menu->fontSize == 0) return;
    TextFont(menu->fontID);
    TextSize(menu->fontSize ? int16_t(menu->fontSize) : kTextSize);
  }
  // TextFont and TextSize act on the current port, so the saved port must be made current first.
  ~ItemFont() {
    SetPort(port_);
    TextFont(font_);
    TextSize(size_);
  }
  ItemFont(const ItemFont&) = delete;
  ItemFont& operator=(const ItemFont&) = delete;

 private:
  // Must stay declared before font_ and size_: members are initialised in declaration order, and
  // both initialisers read it.
  GrafPtr port_;
  int16_t font_, size_;
};

int16_t ItemHeight(const MenuItem& item) { return item.IsDivider() ? kDividerHeight : kItemHeight; }

// One item with an icon moves the text of the whole menu, from 20 to 20 + 16 + 4 = 40, so that the
// texts stay aligned.
int16_t TextLeft(MenuRef menu) {
  bool icons = std::any_of(menu->items.begin(), menu->items.end(), [](const MenuItem& i) { return i.icon; });
  return int16_t(kMarkColumn + (icons ? kIconSize + 4 : 0));
}

}  // namespace

// OpenPort makes the new port current, so the old one has to be fetched before it.
MenuPort::MenuPort() {
  GetPort(&saved_);
  OpenPort(&port_);
  TextFont(systemFont);
  TextSize(kTextSize);
}

MenuPort::~MenuPort() {
  ClosePort(&port_);
  SetPort(saved_);
}

// ---- The bar ----

Rect MenuBarRect() {
  const Rect& screen = ScreenPixMap().bounds;
  return Rect{0, 0, kMenuBarHeight, screen.right};
}

// Titles touch without a gap: a first title 30 wide runs from 8 to 8 + 30 + 18 = 56, and the
// second starts at 56.
Rect TitleRect(size_t index) {
  const std::vector<MenuRef>& bar = TheMenuList().bar;
  if (index >= bar.size()) return Rect{};
  int16_t left = kBarInset;
  for (size_t i = 0; i < index; ++i) left = int16_t(left + Width(bar[i]->title) + 2 * kTitlePad);
  return Rect{0, left, kMenuBarHeight, int16_t(left + Width(bar[index]->title) + 2 * kTitlePad)};
}

int TitleAt(Point pt) {
  for (size_t i = 0; i < TheMenuList().bar.size(); ++i) {
    Rect r = TitleRect(i);
    if (PtInRect(pt, &r)) return int(i);
  }
  return -1;
}

// The index must be within the bar; it is not checked here. Filling the background first lets
// HiliteMenu repaint one title without redrawing the bar.
void DrawTitle(size_t index, bool hilited) {
  MenuRef menu = TheMenuList().bar[index];
  Rect r = TitleRect(index);
  r.bottom = int16_t(r.bottom - 1);  // above the rule
  Fill(r, hilited ? kSelection : kBarFill);
  const RGBColor& ink = hilited ? kSelectedText : menu->titleEnabled ? kText : kGreyText;
  DrawLabel(menu->title, int16_t(r.left + kTitlePad), r.top, r.bottom, ink);
}

void DrawMenuBar() {
  MenuPort port;
  Rect bar = MenuBarRect();
  Fill(bar, kBarFill);
  Rect rule{int16_t(bar.bottom - 1), bar.left, bar.bottom, bar.right};
  Fill(rule, kRule);
  MenuList& list = TheMenuList();
  for (size_t i = 0; i < list.bar.size(); ++i) DrawTitle(i, list.bar[i]->id == list.hilited);
}

// ---- Open menus ----

int16_t ItemOffset(MenuRef menu, int item) {
  // Passing count + 1 gives the bottom of the last item, which LayOutMenu uses for the height.
  // With a text item, a divider and another text item, item 3 starts at 4 + 20 + 9 = 33.
  int16_t v = kMenuPad;
  for (int i = 1; i < item && size_t(i) <= menu->items.size(); ++i) v = int16_t(v + ItemHeight(menu->items[i - 1]));
  return v;
}

MenuLayout LayOutMenu(MenuRef menu, Point topLeft, const int16_t* leftOf) {
  ItemFont font(menu);
  int16_t width = kMinMenuWidth;
  for (const MenuItem& item : menu->items) {
    int extra = HasShortcut(item) ? kCmdGap + Width(ShortcutText(item.cmd)) : item.SubmenuID() ? kCmdGap : 0;
    // The widest item decides: text 60 wide with a shortcut 40 wide needs 20 + 60 + 24 + 40 + 16 =
    // 160.
    width = std::max<int16_t>(width, int16_t(TextLeft(menu) + Width(item.text, item.style) + extra + kRightPad));
  }
  int16_t height = int16_t(ItemOffset(menu, int(menu->items.size()) + 1) + kMenuPad);
  const Rect& screen = ScreenPixMap().bounds;
  int16_t left = topLeft.h;
  // On a screen 640 wide, a menu 160 wide at 500 would end at 660, so it moves to 480, or to 140
  // when leftOf is 300.
  if (left + width > screen.right) left = leftOf ? int16_t(*leftOf - width) : int16_t(screen.right - width);
  int16_t top = std::min<int16_t>(topLeft.v, int16_t(screen.bottom - height));
  // Clamping to 0 comes last, so a menu taller than the screen keeps its top visible and runs off
  // the bottom.
  top = std::max<int16_t>(top, 0);
  left = std::max<int16_t>(left, 0);

  MenuLayout layout{menu, Rect{top, left, int16_t(top + height), int16_t(left + width)}, {}};
  for (size_t i = 0; i < menu->items.size(); ++i) {
    int16_t itemTop = int16_t(top + ItemOffset(menu, int(i) + 1));
    // One pixel is left free on each side so that an item's fill never paints over the menu's
    // frame.
    layout.items.push_back(Rect{itemTop, int16_t(left + 1), int16_t(itemTop + ItemHeight(menu->items[i])),
                                int16_t(left + width - 1)});
  }
  return layout;
}

// Gives 0 in the padding above and below the items, but a divider is reported by its number like
// other items.
int ItemAt(const MenuLayout& layout, Point pt) {
  for (size_t i = 0; i < layout.items.size(); ++i)
    if (PtInRect(pt, &layout.items[i])) return int(i) + 1;
  return 0;
}

// The item must be in 1..count. Its whole row is filled first, so a single item can be repainted
// when the highlight moves.
void DrawItem(const MenuLayout& layout, int item, bool hilited) {
  MenuRef menu = layout.menu;
  ItemFont font(menu);
  const MenuItem& it = menu->items[size_t(item - 1)];
  const Rect& r = layout.items[size_t(item - 1)];
  Fill(r, hilited ? kSelection : kMenuFill);
  if (it.IsDivider()) {
    int16_t mid = int16_t((r.top + r.bottom) / 2);
    Fill(Rect{mid, int16_t(r.left + 1), int16_t(mid + 1), int16_t(r.right - 1)}, kRule);
    return;
  }
  bool enabled = menu->titleEnabled && it.enabled;
  const RGBColor& ink = hilited ? kSelectedText : enabled ? kText : kGreyText;
  if (it.mark == checkMark) DrawCheck(r.left, r.top, r.bottom, ink);
  else if (it.mark && !it.SubmenuID()) DrawLabel(std::string(1, char(it.mark)), int16_t(r.left + 6), r.top, r.bottom, ink);
  if (it.icon) {
    int16_t top = int16_t((r.top + r.bottom - kIconSize) / 2);
    // The item rectangle starts one pixel inside the menu, hence the - 1: the icon begins exactly
    // at kMarkColumn from the menu's edge.
    Rect icon{top, int16_t(r.left + kMarkColumn - 1), int16_t(top + kIconSize), int16_t(r.left + kMarkColumn - 1 + kIconSize)};
    PlotIconID(&icon, kAlignAbsoluteCenter, enabled ? kTransformNone : kTransformDisabled, int16_t(256 + it.icon));
  }
  DrawLabel(it.text, int16_t(layout.bounds.left + TextLeft(menu)), r.top, r.bottom, ink, it.style);
  if (it.SubmenuID()) {
    DrawSubmenuArrow(r.right, r.top, r.bottom, ink);
  } else if (HasShortcut(it)) {
    std::string cmd = ShortcutText(it.cmd);
    DrawLabel(cmd, int16_t(r.right - kRightPad - Width(cmd)), r.top, r.bottom, ink);
  }
}

// A hilitedItem of 0 matches no item, so nothing is highlighted.
void DrawMenu(const MenuLayout& layout, int hilitedItem) {
  Fill(layout.bounds, kMenuFill);
  RGBForeColor(&kFrame);
  FrameRect(&layout.bounds);
  for (size_t i = 1; i <= layout.items.size(); ++i) DrawItem(layout, int(i), int(i) == hilitedItem);
}

// ---- Saved screen pixels ----

// Each copy runs in a fresh port: its black and white colours copy the
// pixels unchanged.
SavedBits::SavedBits(const Rect& r) : rect_(r) {
  MenuPort port;
  // The offscreen world takes the rectangle's global coordinates as its bounds, so rect_ serves as
  // both source and destination. On failure world_ stays null and Restore does nothing.
  if (NewGWorld(&world_, 32, &rect_, nullptr, nullptr, 0) != noErr) {
    world_ = nullptr;
    return;
  }
  CopyBits(&ScreenPixMap(), GetPortBitMapForCopyBits(world_), &rect_, &rect_, srcCopy, nullptr);
}

SavedBits::~SavedBits() { Restore(); }

// Clearing world_ makes this work once: the destructor's call after an explicit Restore neither
// copies old pixels back nor disposes twice.
void SavedBits::Restore() {
  if (!world_) return;
  MenuPort port;
  CopyBits(GetPortBitMapForCopyBits(world_), GetPortBitMapForCopyBits(GetQDGlobalsThePort()), &rect_, &rect_,
           srcCopy, nullptr);
  DisposeGWorld(world_);
  world_ = nullptr;
}
