/*
 * Reads the pixels of an X11 window into 24-bit values, row by row from the top. A window is
 * reached by its SDL id over SDL's own display connection, or by its title over a connection
 * opened for that call and closed before it returns. Both ways end in GrabXWindow.
 */
#include "XWindowGrab.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstring>

namespace {

bool GrabXWindow(Display* display, Window window, int width, int height, std::vector<uint32_t>* pixels) {
  XImage* image = XGetImage(display, window, 0, 0, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
  // Returns before the vector is cleared, so a failed read leaves the caller's pixels untouched.
  if (!image) return false;
  pixels->clear();
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) pixels->push_back(uint32_t(XGetPixel(image, x, y)) & 0xFFFFFF);
  XDestroyImage(image);
  return true;
}

}  // namespace

unsigned long FindNamedXWindow(Display* display, const char* name) {
  Window root, parent, *children = nullptr;
  unsigned count = 0;
  // Lists only direct children of the root, so a window placed inside a window manager's frame
  // isn't found.
  if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) return 0;
  Window found = 0;
  for (unsigned i = 0; i < count && !found; ++i) {
    char* title = nullptr;
    XWindowAttributes a;
    if (XFetchName(display, children[i], &title) && title && std::strcmp(title, name) == 0 &&
        XGetWindowAttributes(display, children[i], &a) && a.map_state == IsViewable)
      found = children[i];
    // Xlib allocates the name, so it is freed whether or not it matched.
    if (title) XFree(title);
  }
  if (children) XFree(children);
  return found;
}

bool GrabSdlWindow(uint32_t windowID, int width, int height, std::vector<uint32_t>* pixels) {
  SDL_SysWMinfo info;
  // SDL needs the version filled in before SDL_GetWindowWMInfo is called and fails without it.
  SDL_VERSION(&info.version);
  SDL_Window* window = SDL_GetWindowFromID(windowID);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  return GrabXWindow(info.info.x11.display, info.info.x11.window, width, height, pixels);
}

// A window that goes away while it is read fails the read, where Xlib's
// own handler would end the program.
static int IgnoreXError(Display*, XErrorEvent*) { return 0; }

bool GrabNamedXWindow(const char* name, int* width, int* height, std::vector<uint32_t>* pixels) {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return false;
  // Set before the search, because a window can vanish between being listed and being read.
  XSetErrorHandler(IgnoreXError);
  Window window = FindNamedXWindow(display, name);
  XWindowAttributes a;
  bool ok = window && XGetWindowAttributes(display, window, &a);
  if (ok) {
    *width = a.width;
    *height = a.height;
    ok = GrabXWindow(display, window, a.width, a.height, pixels);
  }
  XCloseDisplay(display);
  return ok;
}
