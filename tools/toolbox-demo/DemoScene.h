// What the toolbox demo shows, shared with the test that looks at it: the
// screen size, the menus, the two windows and the front window's controls.
#pragma once

#include <cstdint>
#include <iterator>

#include "toolbox/hosts/Screen.h"
#include "toolbox/menus/Menus.h"

namespace demo {

constexpr int16_t kScreenWidth = 640, kScreenHeight = 480;
constexpr const char* kHostTitle = "toolbox-demo";

struct MenuSpec {
  MenuID id;
  const char* title;
  const char* items;  // AppendMenu's text
};
enum : MenuID { kFileMenu = 128, kEditMenu = 129 };
enum { kCloseItem = 1, kSaveItem = 2, kQuitItem = 4 };
constexpr MenuSpec kMenus[] = {
    {kFileMenu, "File", "Close/W;(Save/S;-;Quit/Q"},
    {kEditMenu, "Edit", "Undo/Z;-;Cut/X;Copy/C;Paste/V"},
};
constexpr size_t kMenuCount = std::size(kMenus);

// Content rectangles, global.
constexpr Rect kBackContent{70, 40, 330, 360};
constexpr Rect kFrontContent{140, 220, 420, 560};
constexpr const char* kBackTitle = "Notes";
constexpr const char* kFrontTitle = "Controls";

// Controls of the front window, local.
constexpr Rect kButtonRect{230, 220, 250, 300};
constexpr Rect kCheckBoxRect{30, 20, 48, 200};
constexpr Rect kRadioRects[2] = {{70, 20, 88, 160}, {95, 20, 113, 160}};
// The scroll bar runs down the right edge of the content, above the grow box.
inline Rect ScrollBarRect(const Rect& portBounds) {
  return Rect{0, int16_t(portBounds.right - 16), int16_t(portBounds.bottom - 15), portBounds.right};
}
constexpr const char* kButtonTitle = "OK";
constexpr const char* kCheckBoxTitle = "Show coordinates";
constexpr const char* kRadioTitles[2] = {"White", "Black"};

// A C string as a length-prefixed one.
struct PStr {
  unsigned char text[256];
  explicit PStr(const char* s) {
    int n = 0;
    while (s[n] && n < 255) {
      text[n + 1] = static_cast<unsigned char>(s[n]);
      ++n;
    }
    text[0] = static_cast<unsigned char>(n);
  }
  operator ConstStr255Param() const { return text; }
};

// Makes the demo's menus and puts them in the bar; the caller disposes of
// them.
inline void InstallMenus(MenuRef (&made)[kMenuCount]) {
  for (size_t i = 0; i < kMenuCount; ++i) {
    made[i] = NewMenu(kMenus[i].id, PStr(kMenus[i].title));
    AppendMenu(made[i], PStr(kMenus[i].items));
    InsertMenu(made[i], 0);
  }
}

}  // namespace demo
