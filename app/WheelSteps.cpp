/*
 * Keeps a signed count of wheel steps; Take only reads running, so the code that plays the steps
 * sets it and ends with Finish.
 */
#include "app/WheelSteps.h"

#include <algorithm>
#include <cstdlib>

namespace {
int32_t Sign(int32_t v) { return std::clamp(v, -1, 1); }
}  // namespace

bool WheelSteps::Take(int32_t d) {
  if ((d < 0 && pending > 0) || (d > 0 && pending < 0)) {
    // A turn back leaves one old step: pending 5 and d -1 give 1.
    pending = Sign(pending);
  } else if (!running) {
    pending += Sign(d);
  } else if (!secondClick) {
    secondClick = true;
  } else if (std::abs(d) >= 2) {
    pending += Sign(d);
  }
  return !running;
}

bool WheelSteps::NextStep(bool* severalPending) {
  *severalPending = std::abs(pending) >= 2;
  const bool forward = pending > 0;
  pending += forward ? -1 : 1;
  return forward;
}

void WheelSteps::Finish() {
  pending = 0;
  running = false;
  secondClick = false;
}
