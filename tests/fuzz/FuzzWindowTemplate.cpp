// A 'WIND' window template: read, then made into a window that is shown,
// hit-tested at its corners and disposed.
#include "FuzzSupport.h"
#include "toolbox/windows/WindowTemplate.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInit();
  WindowTemplate t;
  if (!ParseWindowTemplate(data, size, &t)) return 0;
  WindowRef w = NewCWindow(nullptr, &t.bounds, t.title, true, t.procID, kFirstWindowOfClass, t.goAway, nullptr);
  if (!w) return 0;
  WindowRef hit;
  FindWindow(Point{t.bounds.top, t.bounds.left}, &hit);
  FindWindow(Point{int16_t(t.bounds.bottom - 1), int16_t(t.bounds.right - 1)}, &hit);
  DisposeWindow(w);
  return 0;
}
