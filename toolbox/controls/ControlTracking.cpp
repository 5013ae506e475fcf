#include "toolbox/controls/ControlDrawing.h"
#include "toolbox/quickdraw/QuickDraw.h"

namespace {

// A global point in the window's local coordinates, whatever port is current.
Point LocalPoint(WindowRef window, Point global) {
  GrafPtr saved;
  GetPort(&saved);
  SetPortWindowPort(window);
  GlobalToLocal(&global);
  SetPort(saved);
  return global;
}

// Ends the pressed look however tracking ends, an exception from the
// action procedure included; an inactive control stays inactive.
class PressedLook {
 public:
  explicit PressedLook(ControlRef c) : c_(c) {}
  ~PressedLook() {
    if (IsControlActive(c_)) HiliteControl(c_, kControlNoPart);
  }
  PressedLook(const PressedLook&) = delete;
  PressedLook& operator=(const PressedLook&) = delete;

 private:
  ControlRef c_;
};

// Moves the thumb with the mouse, keeping the point where it was gripped
// under the mouse along the bar; each poll sets the value from the thumb's
// place and calls the action.
ControlPartCode TrackThumb(ControlRef c, Point startPoint, ControlActionUPP action) {
  HiliteControl(c, kControlIndicatorPart);
  auto grip = int16_t(AlongScrollBar(c, startPoint) - ScrollBarThumbTravel(c).at);
  Point mouse;
  while (IsControlActive(c) && WaitMouseUpAt(&mouse)) {
    SetControlValue(c, ScrollBarValueAt(c, int16_t(AlongScrollBar(c, LocalPoint(c->window, mouse)) - grip)));
    if (action) action(c, kControlIndicatorPart);
  }
  return IsControlActive(c) ? kControlIndicatorPart : kControlNoPart;
}

}  // namespace

ControlPartCode TrackControl(ControlRef c, Point startPoint, ControlActionUPP action) {
  ControlPartCode part = TestControl(c, startPoint);
  if (part == kControlNoPart) return kControlNoPart;
  if (!action) action = c->action;
  PressedLook look(c);
  if (IsPopupButton(c->procID)) return TrackPopupButton(c);
  if (part == kControlIndicatorPart) return TrackThumb(c, startPoint, action);
  // Each poll of the mouse moves the host's clock on, so a scripted release
  // always comes. Tracking stops if the action procedure deactivates the
  // control.
  Point mouse;
  while (IsControlActive(c) && WaitMouseUpAt(&mouse)) {
    bool inside = PartAt(c, LocalPoint(c->window, mouse)) == part;
    HiliteControl(c, inside ? part : ControlPartCode(kControlNoPart));
    if (inside && action) action(c, part);
  }
  if (!IsControlActive(c)) return kControlNoPart;
  return PartAt(c, LocalPoint(c->window, mouse)) == part ? part : ControlPartCode(kControlNoPart);
}
