/*
 * Sends pointer and key events to the X server through a display connection of its own. Open has
 * to succeed before any other call: it sets the connection, the target window and that window's
 * origin on the root, which the others rely on. The origin is read once, so points stay right only
 * while the window does not move. Each event is flushed at once, since Xlib would otherwise hold
 * it in its buffer.
 */
#include "PointerDriver.h"

#include "XWindowGrab.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <unistd.h>

namespace {

// One press and release of a key, the key `held` (none: 0) held around it.
void Stroke(_XDisplay* display, KeySym symbol, KeySym held) {
  // A symbol with no key on the server's keyboard gives code 0 and types nothing. The held key
  // goes down first and up last, so the stroke falls wholly inside it.
  const KeyCode code = XKeysymToKeycode(display, symbol);
  const KeyCode modifier = held ? XKeysymToKeycode(display, held) : 0;
  if (!code) return;
  if (modifier) XTestFakeKeyEvent(display, modifier, True, CurrentTime);
  XTestFakeKeyEvent(display, code, True, CurrentTime);
  XTestFakeKeyEvent(display, code, False, CurrentTime);
  if (modifier) XTestFakeKeyEvent(display, modifier, False, CurrentTime);
  XFlush(display);
}

}  // namespace

PointerDriver::~PointerDriver() {
  if (display_) XCloseDisplay(display_);
}

bool PointerDriver::Open(const char* window) {
  display_ = XOpenDisplay(nullptr);
  if (!display_) return false;
  // A key whose release comes late on a loaded machine must not repeat.
  XAutoRepeatOff(display_);
  int event, error, major, minor;
  const Window target =
      XTestQueryExtension(display_, &event, &error, &major, &minor) ? FindNamedXWindow(display_, window) : 0;
  window_ = target;
  Window child;
  // A target of 0, for no XTEST or no window, ends here before any coordinates are asked for.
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
  XSetInputFocus(display_, window_, RevertToParent, CurrentTime);
  for (int i = 0; i < times; ++i) {
    Stroke(display_, keysym, 0);
    usleep(useconds_t(stepMs) * 1000);
  }
}

void PointerDriver::Type(const char* text) {
  XSetInputFocus(display_, window_, RevertToParent, CurrentTime);
  for (const char* c = text; *c; ++c) {
    const char name[2] = {*c, 0};
    // Letters and digits are their own X names, but a blank, period or comma is not, so these get
    // their keysyms directly.
    const KeySym symbol = *c == ' ' ? XK_space : *c == '.' ? XK_period : *c == ',' ? XK_comma : XStringToKeysym(name);
    Stroke(display_, symbol, (*c >= 'A' && *c <= 'Z') ? XK_Shift_L : 0);
  }
}

void PointerDriver::Key(const char* name) { TypeKey(XStringToKeysym(name), 1, 0); }

void PointerDriver::CommandKey(const char* name) {
  XSetInputFocus(display_, window_, RevertToParent, CurrentTime);
  Stroke(display_, XStringToKeysym(name), XK_Control_L);
}

void PointerDriver::Release() {
  XTestFakeButtonEvent(display_, 1, False, CurrentTime);
  XFlush(display_);
}
