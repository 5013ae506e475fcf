// The step accounting of the mouse wheel over the board: wheel turns add
// steps through the game, and turns that arrive while the steps are played
// (the handler is entered again from inside a glide) add at most one step
// each and never start a second loop.
#pragma once

#include <cstdint>

struct WheelSteps {
  int32_t pending = 0;       // steps still to go; positive forward
  bool running = false;      // the steps are being played
  bool secondClick = false;  // a turn arrived while they were

  // Takes a turn of d steps (positive forward); true when the caller is to
  // play the pending steps now.
  bool Take(int32_t d);
  // Whether the next step is forward, and whether several are pending (the
  // glides then run at double speed); counts the step off.
  bool NextStep(bool* severalPending);
  // Ends the playing; steps a failure left pending are dropped.
  void Finish();
};
