// Conversions between 16-bit drawing rectangles and 32-bit view
// rectangles, and the step of the long-coordinate rule, for the pane code.
#pragma once

#include "foundation/LongGeometry.h"

// Under the long-coordinate rule the port origin is the pane's origin
// modulo this step, truncating toward zero.
constexpr int32_t kLongCoordStep = 8192;

inline LongRect Widened(const Rect& r) {
  LongRect lr;
  QDToLongRect(&r, &lr);
  return lr;
}

// Clamped to -32768..32767.
inline Rect Narrowed(const LongRect& lr) {
  Rect r;
  LongToQDRect(&lr, &r);
  return r;
}
