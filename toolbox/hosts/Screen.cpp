/*
 * Keeps the one screen in a static state made on first use: a pixel buffer, the pixel map and
 * device that describe it, and a region of damage. NoteScreenDamage adds rectangles to the region,
 * and FlushScreen passes them to the host's Present. The buffer has the host's full capacity, so a
 * new size changes only the bounds and never moves pixels.
 */
#include "toolbox/hosts/Screen.h"

#include <pixman.h>

#include <algorithm>
#include <vector>

#include "toolbox/hosts/Host.h"
#include "toolbox/quickdraw/PixelOps.h"

namespace {

struct ScreenState {
  std::vector<uint32_t> pixels;
  Point capacity{};
  PixMap pixMap{};
  // A handle is a pointer to a pointer, so the state keeps one for its address to be given out.
  PixMap* pixMapPtr = &pixMap;
  GDevice device{};
  GDevice* devicePtr = &device;
  pixman_region32_t damage;
  bool made = false;
};

ScreenState& State() {
  static ScreenState s;
  return s;
}

// The host's size within the capacity.
Point FittedSize(const ScreenState& s) {
  const Point size = GetHost()->ScreenSize();
  return Point{std::min(size.v, s.capacity.v), std::min(size.h, s.capacity.h)};
}

void MakeScreen(ScreenState& s) {
  const Point size = GetHost()->ScreenSize(), capacity = GetHost()->ScreenCapacity();
  s.capacity = Point{std::max(size.v, capacity.v), std::max(size.h, capacity.h)};
  s.pixels.assign(size_t(s.capacity.h) * size_t(s.capacity.v), kWhitePixel);
  // A row is as long as the capacity, not the visible width: with 1920 of capacity and 1024 shown,
  // rowBytes is 7680.
  s.pixMap = PixMap{reinterpret_cast<Ptr>(s.pixels.data()), int32_t(s.capacity.h) * 4, Rect{0, 0, size.v, size.h}, 32};
  s.device = GDevice{&s.pixMapPtr, 1, s.pixMap.bounds};
  // The whole screen starts as damaged, so the first flush shows all of it.
  pixman_region32_init_rect(&s.damage, 0, 0, uint32_t(size.h), uint32_t(size.v));
  s.made = true;
}

ScreenState& Screen() {
  ScreenState& s = State();
  if (!s.made) MakeScreen(s);
  return s;
}

}  // namespace

PixMap& ScreenPixMap() { return Screen().pixMap; }

Boolean IsScreenPixMap(const PixMap& pm) { return pm.baseAddr == Screen().pixMap.baseAddr; }

GDHandle GetMainDevice() { return &Screen().devicePtr; }
GDHandle GetGDevice() { return GetMainDevice(); }
GDHandle GetDeviceList() { return GetMainDevice(); }
GDHandle GetNextDevice(GDHandle) { return nullptr; }

void NoteScreenDamage(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  // An empty or inverted rectangle must stop here, as a negative width would turn into a huge
  // unsigned one below.
  if (left >= right || top >= bottom) return;
  ScreenState& s = Screen();
  pixman_region32_union_rect(&s.damage, &s.damage, left, top, uint32_t(right - left), uint32_t(bottom - top));
}

void FlushScreen() {
  ScreenState& s = Screen();
  if (!pixman_region32_not_empty(&s.damage)) return;
  int n = 0;
  // The boxes lie in the region's own storage, so they are copied before the region is cleared.
  const pixman_box32_t* boxes = pixman_region32_rectangles(&s.damage, &n);
  std::vector<Rect> rects;
  rects.reserve(size_t(n));
  for (int i = 0; i < n; ++i)
    rects.push_back(Rect{int16_t(boxes[i].y1), int16_t(boxes[i].x1), int16_t(boxes[i].y2), int16_t(boxes[i].x2)});
  pixman_region32_clear(&s.damage);
  GetHost()->Present(s.pixMap, rects.data(), int(rects.size()));
}

void ScreenSizeChanged() {
  ScreenState& s = Screen();
  const Point size = FittedSize(s);
  s.pixMap.bounds = Rect{0, 0, size.v, size.h};
  s.device.gdRect = s.pixMap.bounds;
  pixman_region32_union_rect(&s.damage, &s.damage, 0, 0, uint32_t(size.h), uint32_t(size.v));
}

Point ScreenCapacity() { return Screen().capacity; }

void ResetScreen() {
  ScreenState& s = State();
  // The old region is released before MakeScreen initialises it anew; on the first call there is
  // none to release.
  if (s.made) pixman_region32_fini(&s.damage);
  s.made = false;
  MakeScreen(s);
}
