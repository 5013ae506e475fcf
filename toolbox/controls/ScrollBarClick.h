// A click in a scroll bar as the layer's own dialogs follow it: an arrow or
// page part steps once at the press and again every few ticks while the
// mouse is held in it; the thumb follows the mouse.
#pragma once

#include <functional>

#include "toolbox/controls/Controls.h"

// local: the press, in the window's coordinates. An arrow steps by 1, a
// page part by pageStep. moved runs after every change of the value and
// once at the end.
void TrackScrollBarClick(ControlRef bar, Point local, int16_t pageStep, const std::function<void()>& moved);
