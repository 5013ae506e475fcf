// A test hook that makes calls fail: after `after` more calls that pass, the
// next `count` calls fail. Set(-1, 0) turns it off.
#pragma once

#include <cstdint>

struct FailureHook {
  int32_t after = -1;
  int32_t count = 0;

  void Set(int32_t a, int32_t c) {
    after = c > 0 ? a : -1;
    count = c;
  }
  // True when this call must fail.
  bool Fires() {
    if (after < 0) return false;
    if (after > 0) {
      --after;
      return false;
    }
    if (count > 0 && --count == 0) after = -1;
    return true;
  }
};
