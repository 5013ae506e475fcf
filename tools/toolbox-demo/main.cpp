// A developer's look at the toolbox on the SDL host: a menu bar, two
// overlapping windows and a few controls, driven by a plain event loop.
//
//   toolbox-demo [--hold-menu N] [--quit-after-ticks N]
//
// --hold-menu N presses the mouse on the title of bar menu N (from 1) as
// soon as the program first waits for input, and keeps it pressed until the
// program ends; "menu open" is printed once the menu shows.
// --quit-after-ticks N ends the program after N ticks.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "DemoScene.h"
#include "PressingHost.h"
#include "toolbox/controls/Controls.h"
#include "toolbox/hosts/SdlHost.h"
#include "toolbox/menus/MenuDrawing.h"
#include "toolbox/quickdraw/QuickDraw.h"
#include "toolbox/windows/Windows.h"

namespace {

using demo::PStr;

struct Options {
  size_t holdMenu = 0;          // 0: none
  uint32_t quitAfterTicks = 0;  // 0: run until asked to quit
};

bool ParseOptions(int argc, char** argv, Options* out) {
  // Options come as a name and a value, two arguments per turn.
  for (int i = 1; i + 1 < argc; i += 2) {
    char* end = nullptr;
    unsigned long n = std::strtoul(argv[i + 1], &end, 10);
    // Zero is refused because it means "not set" in Options; text without leading digits also ends
    // up refused.
    if (*end || n == 0 || n > 1000000) return false;
    // A menu number beyond the last menu matches neither branch and ends in the final else.
    if (!std::strcmp(argv[i], "--hold-menu") && n <= demo::kMenuCount)
      out->holdMenu = size_t(n);
    else if (!std::strcmp(argv[i], "--quit-after-ticks"))
      out->quitAfterTicks = uint32_t(n);
    else
      return false;
  }
  // With the program's name counted, complete pairs make argc odd; an even count means an option
  // lacks its value.
  return argc % 2 == 1;
}

// The window with the controls.
struct Panel {
  WindowRef window = nullptr;
  std::vector<ControlRef> controls;
  ControlRef checkBox = nullptr, scrollBar = nullptr;
  ControlRef radios[2]{};
};

struct Scene {
  MenuRef menus[demo::kMenuCount]{};
  Panel panel;
};

WindowRef MakeWindow(const Rect& content, const char* title) {
  // Each new window goes in front of the others, so the order of the calls sets the stacking.
  return NewCWindow(nullptr, &content, PStr(title), true, documentProc, kFirstWindowOfClass, true, nullptr);
}

ControlRef AddControl(Panel& p, const Rect& r, const char* title, int16_t value, int16_t max, int16_t procID) {
  ControlRef c = NewControl(p.window, &r, PStr(title), true, value, 0, max, procID, nullptr);
  p.controls.push_back(c);
  return c;
}

void MakeScene(Scene& s) {
  demo::InstallMenus(s.menus);
  DrawMenuBar();
  MakeWindow(demo::kBackContent, demo::kBackTitle);
  Panel& p = s.panel;
  p.window = MakeWindow(demo::kFrontContent, demo::kFrontTitle);
  Rect port;
  // The scroll bar's place comes from the port's local bounds: a port 280 high and 340 wide puts
  // its left edge at 324 and its bottom at 265.
  GetWindowPortBounds(p.window, &port);
  SetWindowDefaultButton(p.window, AddControl(p, demo::kButtonRect, demo::kButtonTitle, 0, 1, pushButProc));
  p.checkBox = AddControl(p, demo::kCheckBoxRect, demo::kCheckBoxTitle, 0, 1, checkBoxProc);
  // Only the first radio button starts with the value 1, so the pair begins with one choice set.
  for (int i = 0; i < 2; ++i)
    p.radios[i] = AddControl(p, demo::kRadioRects[i], demo::kRadioTitles[i], i == 0, 1, radioButProc);
  p.scrollBar = AddControl(p, demo::ScrollBarRect(port), "", 0, 100, scrollBarProc);
}

void CloseWindow(Scene& s, WindowRef w) {
  // The panel is forgotten before its window goes, so later clicks and activate events cannot
  // match controls that no longer exist.
  if (w == s.panel.window) s.panel = Panel{};
  DisposeWindow(w);
}

void DisposeScene(Scene& s) {
  while (WindowRef w = GetWindowList()) CloseWindow(s, w);
  for (MenuRef m : s.menus) DisposeMenu(m);
}

void DoMenu(Scene& s, int32_t choice, bool* quit) {
  // The choice packs the menu ID in the high word and the item in the low one: Quit is 0x00800004,
  // menu 128 and item 4. Zero means nothing was chosen and matches no menu.
  if (MenuID(choice >> 16) == demo::kFileMenu) {
    int item = choice & 0xFFFF;
    if (item == demo::kCloseItem && FrontWindow()) CloseWindow(s, FrontWindow());
    if (item == demo::kQuitItem) *quit = true;
  }
  // The title stays highlighted after a choice until this call, so it runs whatever was chosen.
  HiliteMenu(0);
}

// Called repeatedly while the mouse is held in the scroll bar. A part not listed, such as none
// when the pointer has left it, gives a step of 0.
void Scroll(ControlRef c, ControlPartCode part) {
  int16_t delta = part == inUpButton     ? -1
                  : part == inDownButton ? 1
                  : part == inPageUp     ? -10
                  : part == inPageDown   ? 10
                                         : 0;
  SetControlValue(c, int16_t(GetControlValue(c) + delta));
}

void ClickControls(Panel& p, WindowRef w, Point where) {
  // GlobalToLocal converts for the current port, so the window's port must be set first.
  SetPortWindowPort(w);
  GlobalToLocal(&where);
  ControlRef c = nullptr;
  FindControl(where, w, &c);
  // TrackControl returns 0 when the mouse is released outside the control, and the click then
  // changes nothing. The scroll bar has already moved by then, through its action procedure.
  if (!c || !TrackControl(c, where, c == p.scrollBar ? Scroll : nullptr)) return;
  if (c == p.checkBox) SetControlValue(c, !GetControlValue(c));
  // Setting both buttons turns the clicked one on and the other off in one pass.
  if (c == p.radios[0] || c == p.radios[1])
    for (ControlRef radio : p.radios) SetControlValue(radio, radio == c);
}

void Grow(Panel& p, WindowRef w, Point where) {
  // Not a place on the screen: top and left are the least height and width, bottom and right the
  // greatest.
  const Rect limits{100, 200, demo::kScreenHeight, demo::kScreenWidth};
  int32_t size = GrowWindow(w, where, &limits);
  if (!size) return;
  // The high word is the height and the low word the width, while SizeWindow takes the width
  // first: 0x012C0190 makes the window 400 wide and 300 high.
  SizeWindow(w, int16_t(size & 0xFFFF), int16_t(size >> 16), true);
  if (w != p.window) return;
  // The bounds are read after resizing, because the bar follows the new right and bottom edges.
  Rect port, bar = demo::ScrollBarRect(*GetWindowPortBounds(w, &port));
  MoveControl(p.scrollBar, bar.left, bar.top);
  SizeControl(p.scrollBar, int16_t(bar.right - bar.left), int16_t(bar.bottom - bar.top));
}

void DoMouseDown(Scene& s, const EventRecord& e, bool* quit) {
  WindowRef w = nullptr;
  switch (FindWindow(e.where, &w)) {
    case inMenuBar: DoMenu(s, MenuSelect(e.where), quit); break;
    case inDrag: {
      const Rect desktop{kMenuBarHeight, 0, demo::kScreenHeight, demo::kScreenWidth};
      DragWindow(w, e.where, &desktop);
      break;
    }
    case inGrow: Grow(s.panel, w, e.where); break;
    case inGoAway:
      // The window closes only if the mouse is released inside the close box.
      if (TrackGoAway(w, e.where)) CloseWindow(s, w);
      break;
    case inContent:
      // A click in a window behind only brings it forward; its controls react from the next click
      // on.
      if (w != FrontWindow())
        SelectWindow(w);
      else
        ClickControls(s.panel, w, e.where);
      break;
    default: break;
  }
}

void DoUpdate(WindowRef w) {
  // BeginUpdate limits drawing to the part that needs it and clears the update region; without
  // that, the same update event would keep coming back.
  BeginUpdate(w);
  SetPortWindowPort(w);
  Rect port;
  EraseRect(GetWindowPortBounds(w, &port));
  DrawControls(w);
  EndUpdate(w);
}

void DoActivate(Panel& p, const EventRecord& e) {
  if (reinterpret_cast<WindowRef>(e.message) != p.window) return;
  // The flag is set when the window becomes active and clear when it stops being so; the controls
  // are dimmed in the second case.
  for (ControlRef c : p.controls) HiliteControl(c, (e.modifiers & activeFlag) ? kControlNoPart : kControlInactivePart);
}

bool IsQuitEvent(const EventRecord& e) {
  // A high-level event carries its ID in the where field, with v as the high half. For 'quit', v
  // is 0x7175 and h is 0x6974; the casts to uint16_t prevent sign extension.
  uint32_t id = uint32_t(uint16_t(e.where.v)) << 16 | uint16_t(e.where.h);
  return e.message == 'aevt' && id == 'quit';
}

// Runs until a quit (the host's or the menu's) or the deadline (none when 0).
void RunLoop(Scene& s, uint32_t deadline) {
  bool quit = false;
  // The signed difference keeps the comparison right when the tick counter wraps around.
  while (!quit && (!deadline || int32_t(deadline - TickCount()) > 0)) {
    EventRecord e;
    // The wait is cut short near the deadline. Should the deadline pass after the loop's test, the
    // unsigned difference wraps to a large number and the wait is 30 ticks.
    uint32_t sleep = deadline ? std::min<uint32_t>(30, deadline - TickCount()) : 30;
    if (!WaitNextEvent(everyEvent, &e, sleep, nullptr)) continue;
    switch (e.what) {
      case mouseDown: DoMouseDown(s, e, &quit); break;
      case keyDown:
        // A command key gives the same packed choice as the mouse, so both end in DoMenu.
        if (e.modifiers & cmdKey) DoMenu(s, int32_t(MenuEvent(&e)), &quit);
        break;
      case updateEvt: DoUpdate(reinterpret_cast<WindowRef>(e.message)); break;
      case activateEvt: DoActivate(s.panel, e); break;
      // A plain assignment loses nothing, since quit is false whenever the loop body starts.
      case kHighLevelEvent: quit = IsQuitEvent(e); break;
      default: break;
    }
  }
}

Point TitleCentre(size_t index) {
  MenuPort port;
  Rect r = TitleRect(index);
  return Point{int16_t((r.top + r.bottom) / 2), int16_t((r.left + r.right) / 2)};
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, &options)) {
    std::fprintf(stderr, "usage: toolbox-demo [--hold-menu 1..%zu] [--quit-after-ticks N]\n", demo::kMenuCount);
    return 2;
  }
  std::string error;
  std::unique_ptr<SdlHost> sdl = SdlHost::Open(demo::kScreenWidth, demo::kScreenHeight, demo::kHostTitle, &error);
  if (!sdl) {
    std::fprintf(stderr, "toolbox-demo: %s\n", error.c_str());
    return 1;
  }
  // The wrapper keeps a reference to the SDL host, so it is declared later and destroyed first.
  PressingHost pressing(*sdl);
  SetHost(&pressing);
  Scene scene;
  MakeScene(scene);
  uint32_t deadline = options.quitAfterTicks ? TickCount() + options.quitAfterTicks : 0;
  if (options.holdMenu) {
    const Point outside{int16_t(demo::kScreenHeight - 2), int16_t(demo::kScreenWidth - 2)};
    // The deadline is also the release tick. Menu tracking holds up RunLoop, so the scripted
    // release, in the corner away from the menus, is what lets the loop see that time is up; with
    // 0 the button stays down.
    pressing.Arm(TitleCentre(options.holdMenu - 1), outside, deadline);
  }
  RunLoop(scene, deadline);
  // Windows and menus go while the host is still set, and the host is unset before its objects are
  // destroyed.
  DisposeScene(scene);
  SetHost(nullptr);
  return 0;
}
