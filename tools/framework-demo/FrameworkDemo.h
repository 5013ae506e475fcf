// What the framework demo shows, shared with the test that runs it: the
// screen, the menus its resource file holds, and the document windows'
// template.
#pragma once

#include <cstdint>

#include "toolbox/quickdraw/QuickDrawTypes.h"

namespace framework_demo {

constexpr int16_t kScreenWidth = 640, kScreenHeight = 480;
constexpr const char* kHostTitle = "framework-demo";

struct MenuSpec {
  int16_t id;
  const char* title;
  const char* items[6];  // texts as stored, with their command numbers; null ends
  char keys[6];          // Command keys
};
enum : int16_t { kDemoMenu = 1, kFileMenu = 2, kWindowMenu = 3 };
enum : int32_t { cmdBoard = 1000, cmdCentre = 1001 };
constexpr MenuSpec kMenus[] = {
    {kDemoMenu, "Demo", {"Flip Board#1000"}, {'F'}},
    {kFileMenu, "File", {"New#2", "Close#4", "-", "Quit#1"}, {'N', 'W', 0, 'Q'}},
    {kWindowMenu, "Window", {"Centre#1001"}, {'E'}},
};
enum { kNewItem = 1 };  // of the File menu, the bar's second

// Document windows: content of the template, global.
constexpr int16_t kDocWIND = 128;
constexpr Rect kDocContent{60, 20, 300, 340};
// The clipboard's window, hidden until shown.
constexpr Rect kClipboardContent{80, 360, 280, 600};

}  // namespace framework_demo
