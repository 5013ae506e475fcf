/*
 * Drags the pointer inside a named X window by sending fake motion and button events over a
 * display connection of its own. Window positions are turned into root coordinates first, because
 * the fake motion is given in screen coordinates. Each event is flushed and followed by a pause,
 * except the final release, so the program sees separate steps.
 */
#include "XPointer.h"

#include "XWindowGrab.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <unistd.h>

bool DragInXWindow(const char* window, int fromX, int fromY, int toX, int toY, int stepMs) {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return false;
  int event, error, major, minor;
  Window target = XTestQueryExtension(display, &event, &error, &major, &minor) ? FindNamedXWindow(display, window) : 0;
  int originX = 0, originY = 0;
  Window child;
  const bool ok = target && XTranslateCoordinates(display, target, DefaultRootWindow(display), 0, 0, &originX,
                                                  &originY, &child);
  if (ok) {
    auto move = [&](int x, int y) {
      XTestFakeMotionEvent(display, -1, originX + x, originY + y, CurrentTime);
      XFlush(display);
      usleep(useconds_t(stepMs) * 1000);
    };
    move(fromX, fromY);
    XTestFakeButtonEvent(display, 1, True, CurrentTime);
    XFlush(display);
    usleep(useconds_t(stepMs) * 1000);
    constexpr int kSteps = 6;
    // Each stop is reckoned from the start, so rounding does not add up: from 10 to 40 the stops
    // are 15, 20, 25, 30, 35 and 40.
    for (int i = 1; i <= kSteps; ++i) move(fromX + (toX - fromX) * i / kSteps, fromY + (toY - fromY) * i / kSteps);
    XTestFakeButtonEvent(display, 1, False, CurrentTime);
    XFlush(display);
  }
  XCloseDisplay(display);
  return ok;
}
