#include "XWindowGrab.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

bool GrabSdlWindow(uint32_t windowID, int width, int height, std::vector<uint32_t>* pixels) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  SDL_Window* window = SDL_GetWindowFromID(windowID);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  XImage* image = XGetImage(info.info.x11.display, info.info.x11.window, 0, 0, unsigned(width), unsigned(height),
                            AllPlanes, ZPixmap);
  if (!image) return false;
  pixels->clear();
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) pixels->push_back(uint32_t(XGetPixel(image, x, y)) & 0xFFFFFF);
  XDestroyImage(image);
  return true;
}
