// Redrawing a full screen of windows on the headless host: ten overlapping
// document windows on a 1440 x 900 screen, each with a default button, a
// check box, two radio buttons and a scroll bar, under a menu bar of three
// menus. Each frame makes every window's content due, handles the update
// events as an event loop does (BeginUpdate, erase, DrawControls,
// EndUpdate), draws the menu bar and shows the screen. Reports the frame
// time and a fingerprint of the final screen.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "ScreenFingerprint.h"
#include "toolbox/controls/Controls.h"
#include "toolbox/hosts/HeadlessHost.h"
#include "toolbox/menus/Menus.h"
#include "toolbox/quickdraw/QuickDraw.h"
#include "toolbox/windows/Windows.h"

namespace {

constexpr int16_t kWidth = 1440, kHeight = 900;
constexpr int kWindows = 10;

// A C string as a length-prefixed one.
struct PStr {
  unsigned char text[256];
  explicit PStr(const char* s) {
    size_t n = std::strlen(s);
    text[0] = static_cast<unsigned char>(n);
    std::memcpy(text + 1, s, n);
  }
  operator ConstStr255Param() const { return text; }
};

void AddControls(WindowRef w) {
  const Rect button{200, 220, 220, 300}, check{20, 20, 38, 200}, radio1{50, 20, 68, 160}, radio2{75, 20, 93, 160},
      bar{0, 324, 225, 340};
  SetWindowDefaultButton(w, NewControl(w, &button, PStr("OK"), true, 0, 0, 1, pushButProc, nullptr));
  NewControl(w, &check, PStr("Show coordinates"), true, 1, 0, 1, checkBoxProc, nullptr);
  NewControl(w, &radio1, PStr("White"), true, 1, 0, 1, radioButProc, nullptr);
  NewControl(w, &radio2, PStr("Black"), true, 0, 0, 1, radioButProc, nullptr);
  NewControl(w, &bar, PStr(""), true, 30, 0, 100, scrollBarProc, nullptr);
}

// Windows of 340 x 240 laid out in steps down and to the right, so that each
// covers part of the ones before it.
std::vector<WindowRef> MakeWindows() {
  std::vector<WindowRef> windows;
  for (int i = 0; i < kWindows; ++i) {
    int16_t top = int16_t(50 + i * 55), left = int16_t(20 + i * 105);
    Rect content{top, left, int16_t(top + 240), int16_t(left + 340)};
    char title[16];
    std::snprintf(title, sizeof title, "Window %d", i + 1);
    WindowRef w = NewCWindow(nullptr, &content, PStr(title), true, documentProc, kFirstWindowOfClass, true, nullptr);
    AddControls(w);
    windows.push_back(w);
  }
  return windows;
}

std::vector<MenuRef> MakeMenuBar() {
  const char* menus[][2] = {{"File", "New/N;Open/O;Close/W;(Save/S;-;Quit/Q"},
                            {"Edit", "Undo/Z;-;Cut/X;Copy/C;Paste/V"},
                            {"Window", "Minimize/M;Zoom;-;Bring All to Front"}};
  std::vector<MenuRef> made;
  for (auto& [title, items] : menus) {
    MenuRef m = NewMenu(MenuID(128 + made.size()), PStr(title));
    AppendMenu(m, PStr(items));
    InsertMenu(m, 0);
    made.push_back(m);
  }
  return made;
}

void RedrawAll(const std::vector<WindowRef>& windows) {
  for (WindowRef w : windows) {
    Rect port;
    InvalWindowRect(w, GetWindowPortBounds(w, &port));
  }
  EventRecord e;
  while (GetNextEvent(updateMask, &e)) {
    auto* w = reinterpret_cast<WindowRef>(e.message);
    BeginUpdate(w);
    SetPortWindowPort(w);
    Rect port;
    EraseRect(GetWindowPortBounds(w, &port));
    DrawControls(w);
    EndUpdate(w);
  }
  DrawMenuBar();
  QDFlushPortBuffer(nullptr, nullptr);
}

void BM_RedrawTenWindows(benchmark::State& state) {
  HeadlessHost host(kWidth, kHeight);
  SetHost(&host);
  std::vector<MenuRef> menus = MakeMenuBar();
  std::vector<WindowRef> windows = MakeWindows();
  RedrawAll(windows);
  for (auto _ : state) RedrawAll(windows);
  state.counters["fingerprint"] = double(ScreenFingerprint() & 0xFFFFFFFF);
  for (WindowRef w : windows) DisposeWindow(w);
  for (MenuRef m : menus) DisposeMenu(m);
  SetHost(nullptr);
}
BENCHMARK(BM_RedrawTenWindows)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
