#include "PointerDriver.h"

#include "XWindowGrab.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <unistd.h>

PointerDriver::~PointerDriver() {
  if (display_) XCloseDisplay(display_);
}

bool PointerDriver::Open(const char* window) {
  display_ = XOpenDisplay(nullptr);
  if (!display_) return false;
  int event, error, major, minor;
  const Window target =
      XTestQueryExtension(display_, &event, &error, &major, &minor) ? FindNamedXWindow(display_, window) : 0;
  window_ = target;
  Window child;
  return target &&
         XTranslateCoordinates(display_, target, DefaultRootWindow(display_), 0, 0, &originX_, &originY_, &child);
}

void PointerDriver::MoveTo(int x, int y) {
  XTestFakeMotionEvent(display_, -1, originX_ + x, originY_ + y, CurrentTime);
  XFlush(display_);
}

void PointerDriver::Press() {
  XTestFakeButtonEvent(display_, 1, True, CurrentTime);
  XFlush(display_);
}

void PointerDriver::TypeKey(unsigned long keysym, int times, int stepMs) {
  const KeyCode code = XKeysymToKeycode(display_, keysym);
  XSetInputFocus(display_, window_, RevertToParent, CurrentTime);
  for (int i = 0; i < times; ++i) {
    XTestFakeKeyEvent(display_, code, True, CurrentTime);
    XTestFakeKeyEvent(display_, code, False, CurrentTime);
    XFlush(display_);
    usleep(useconds_t(stepMs) * 1000);
  }
}

void PointerDriver::Release() {
  XTestFakeButtonEvent(display_, 1, False, CurrentTime);
  XFlush(display_);
}
