/*
 * Works out window positions on the main screen, stepping new windows down and to the right and
 * centring others below the menu bar. The next stagger position is kept between calls, so
 * IDecorator must run before a window is placed.
 */
#include "framework/CDecorator.h"

#include "framework/CDesktop.h"
#include "framework/CWindow.h"
#include "toolbox/menus/Menus.h"

REGISTER_CLASS(CDecorator, CObject);

CDecorator* gDecorator = nullptr;

namespace {

constexpr int16_t kStaggerPositions = 5;
constexpr int16_t kStaggerLeft = 4;
constexpr int16_t kStaggerStepH = 8;
constexpr int16_t kStaggerStepV = 16;

int16_t Width(const Rect& r) { return int16_t(r.right - r.left); }
int16_t Height(const Rect& r) { return int16_t(r.bottom - r.top); }

}  // namespace

void CDecorator::IDecorator() {
  wCount = 0;
  RestartStagger();
  Rect screen = MainScreenRect();
  // A screen 1024 pixels wide gives 1024 - 4 - 36 = 984.
  defaultWidth = int16_t(Width(screen) - 4 - 36);
  defaultHeight = int16_t(Height(screen) - (GetMBarHeight() + kTitleBarHeight) - 68);
}

void CDecorator::RestartStagger() {
  staggerIndex = 1;
  staggerH = kStaggerLeft;
  staggerV = int16_t(GetMBarHeight() + kTitleBarHeight);
}

void CDecorator::PlaceNewWindow(CWindow* window) {
  StaggerWindow(window);
  window->ChangeSize(defaultWidth, defaultHeight);
}

void CDecorator::StaggerWindow(CWindow* window) {
  if (gDesktop->NumWindows() <= 2) RestartStagger();
  window->Move(staggerH, staggerV);
  ++wCount;
  // The left edge runs through 4, 12, 20, 28 and 36, then starts again at 4.
  if (staggerIndex == kStaggerPositions) {
    RestartStagger();
  } else {
    ++staggerIndex;
    staggerH = int16_t(staggerH + kStaggerStepH);
    staggerV = int16_t(staggerV + kStaggerStepV);
  }
}

void CDecorator::CenterWindow(CWindow* window) {
  int16_t divisor = (window->IsModal() || (window->procID >= 1 && window->procID <= 5)) ? 3 : 2;
  WindowRef macWindow = window->GetMacWindow();
  // A hidden window is measured off-screen, so it never shows.
  Boolean hidden = !IsWindowVisible(macWindow);
  if (hidden) {
    window->MoveOffScreen();
    ShowWindow(macWindow);
  }
  Rect frame;
  GetWindowBounds(macWindow, kWindowStructureRgn, &frame);
  if (hidden) HideWindow(macWindow);
  Point content = window->ContentTopLeft();
  Rect screen = MainScreenRect();
  int16_t menuBar = GetMBarHeight();
  // Move places the content, but it is the whole frame that is centred, so the content's offset
  // within the frame is added. With a screen 1024 wide, a frame 412 wide and a 6-pixel border,
  // left is 0 + 6 + 306 = 312.
  int32_t left = screen.left + (content.h - frame.left) + (Width(screen) - Width(frame)) / 2;
  int32_t freeHeight = Height(screen) - menuBar - Height(frame);
  int32_t top = screen.top + menuBar + (content.v - frame.top) + freeHeight / divisor;
  window->Move(int16_t(left), int16_t(top));
  CView::ForceNextPrepare();
}
