/*
 * Puts up a modal window and runs its event loop until the derived class answers. The constructor
 * saves the current port and shows the window, and the derived class then adds its controls. A
 * window or control that cannot be made leaves window_ null, and Run then returns false at once.
 * Each turn of Run serves a pending update first, then takes one other event, filters out what
 * belongs to other windows and passes the rest to Handle.
 */
#include "toolbox/dialogs/ModalWindow.h"

#include "toolbox/hosts/Host.h"
#include "toolbox/menus/Menus.h"
#include "toolbox/quickdraw/QuickDraw.h"

namespace {

// The longest wait for input, half a second, after which Handle gets a null event.
constexpr uint32_t kSleepTicks = 30;
// Updates are looked at apart, so that one left undrawn never hides input.
constexpr EventMask kModalEvents = everyEvent & ~updateMask;

}  // namespace

Rect ModalWindowBounds(int16_t width, int16_t height, Point where) {
  // Only the pair (-1, -1) asks for centring; a single -1 is an ordinary coordinate.
  if (where.h != -1 || where.v != -1)
    return Rect{where.v, where.h, int16_t(where.v + height), int16_t(where.h + width)};
  Point screen = GetHost()->ScreenSize();
  // With a 480-line screen, a 20-pixel menu bar and a height of 160, 300 lines are left over, so
  // the content starts 100 below the menu bar and title bar.
  int16_t top = int16_t(GetMBarHeight() + kTitleBarHeight + (screen.v - GetMBarHeight() - height) / 3);
  int16_t left = int16_t((screen.h - width) / 2);
  return Rect{top, left, int16_t(top + height), int16_t(left + width)};
}

ModalWindow::ModalWindow(int16_t width, int16_t height, ConstStr255Param title, Point where) {
  GetPort(&savedPort_);
  Rect bounds = ModalWindowBounds(width, height, where);
  window_ = NewCWindow(nullptr, &bounds, title, true, movableDBoxProc, kFirstWindowOfClass, false, nullptr);
  if (!window_) return;
  SetPortWindowPort(window_);
  SelectWindow(window_);
}

ModalWindow::~ModalWindow() {
  Abandon();
  SetPort(savedPort_);
}

void ModalWindow::Abandon() {
  if (window_) DisposeWindow(window_);
  window_ = nullptr;
}

ControlRef ModalWindow::AddControl(const Rect& bounds, ConstStr255Param title, int16_t value, int16_t min, int16_t max,
                                   int16_t procID) {
  if (!window_) return nullptr;
  ControlRef control = NewControl(window_, &bounds, title, true, value, min, max, procID, nullptr);
  // Dropping the whole window lets a derived class add its controls in a row and test Built once,
  // since later calls return null.
  if (!control) Abandon();
  return control;
}

void ModalWindow::DrawAll() {
  SetPortWindowPort(window_);
  Rect content;
  GetWindowPortBounds(window_, &content);
  EraseRect(&content);
  Draw();
  DrawControls(window_);
}

bool ModalWindow::Run(const Forward& forward) {
  if (!window_) return false;
  for (;;) {
    DrawOnUpdate(forward);
    EventRecord event;
    if (!WaitNextEvent(kModalEvents, &event, kSleepTicks, nullptr)) {
      if (!GetHost()->InputPending() || QuitEventPending()) return false;
      if (Handle(event)) return true;
      continue;
    }
    if (event.what == activateEvt && reinterpret_cast<WindowRef>(event.message) != window_) {
      if (forward) forward(event);
      continue;
    }
    if (event.what == mouseDown) {
      WindowRef hit = nullptr;
      WindowPartCode part = FindWindow(event.where, &hit);
      if (hit != window_) {
        SysBeep(1);
        continue;
      }
      if (part == inDrag) {
        Rect limits;
        GetRegionBounds(GetGrayRgn(), &limits);
        DragWindow(window_, event.where, &limits);
        continue;
      }
      if (part != inContent) continue;
    }
    // The window's own activate event is swallowed here, so Handle does not see it.
    if (event.what == activateEvt || !Handle(event)) continue;
    // A click that answered leaves no release behind for the windows below.
    while (event.what == mouseDown && WaitMouseUp() && GetHost()->InputPending()) {
    }
    return true;
  }
}

void ModalWindow::DrawOnUpdate(const Forward& forward) {
  EventRecord update;
  // This only looks: the update stays due until the window is drawn.
  if (!EventAvail(updateMask, &update)) return;
  if (reinterpret_cast<WindowRef>(update.message) != window_) {
    if (forward) forward(update);
    return;
  }
  BeginUpdate(window_);
  DrawAll();
  EndUpdate(window_);
  SetPortWindowPort(window_);
}
