/*
 * Follows a mouse press in a scroll bar until release, changing the value by steps and telling the
 * caller through a callback. The action procedure passed to TrackControl has no argument for
 * private data, so it finds the step, callback and repeat time through a shared pointer.
 */
#include "toolbox/controls/ScrollBarClick.h"

namespace {

constexpr uint32_t kFirstRepeatTicks = 20;
constexpr uint32_t kRepeatTicks = 3;

struct Tracking {
  int16_t pageStep;
  const std::function<void()>* moved;
  uint32_t repeatAt;
};
// The click being tracked, for the action procedure.
Tracking* gTracking = nullptr;

void Step(ControlRef bar, ControlPartCode part) {
  int16_t step = 0;
  if (part == kControlUpButtonPart) step = -1;
  if (part == kControlDownButtonPart) step = 1;
  if (part == kControlPageUpPart) step = int16_t(-gTracking->pageStep);
  if (part == kControlPageDownPart) step = gTracking->pageStep;
  SetControlValue(bar, int16_t(GetControlValue(bar) + step));
  (*gTracking->moved)();
}

void Repeat(ControlRef bar, ControlPartCode part) {
  if (part == kControlIndicatorPart) {
    (*gTracking->moved)();
  } else if (TickCount() >= gTracking->repeatAt) {
    Step(bar, part);
    // Timing starts after the step and its callback, so a slow redraw delays the next repeat and
    // does not cause a burst.
    gTracking->repeatAt = TickCount() + kRepeatTicks;
  }
}

}  // namespace

void TrackScrollBarClick(ControlRef bar, Point local, int16_t pageStep, const std::function<void()>& moved) {
  ControlPartCode part = TestControl(bar, local);
  if (part == kControlNoPart) return;
  Tracking tracking{pageStep, &moved, TickCount() + kFirstRepeatTicks};
  // Keeping the previous pointer lets a callback start another tracked click and leave this one's
  // state in place afterwards.
  Tracking* outer = gTracking;
  gTracking = &tracking;
  if (part != kControlIndicatorPart) Step(bar, part);
  TrackControl(bar, local, Repeat);
  gTracking = outer;
  moved();
}
