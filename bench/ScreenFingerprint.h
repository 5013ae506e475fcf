// A hash of what the virtual screen shows, so that a benchmark's figures
// come with proof that every run drew the same pixels.
#pragma once

#include <cstdint>

#include "toolbox/hosts/Screen.h"

inline uint64_t ScreenFingerprint() {
  const PixMap& s = ScreenPixMap();
  const int32_t width = s.bounds.right - s.bounds.left, height = s.bounds.bottom - s.bounds.top;
  uint64_t h = 1469598103934665603ull;
  for (int32_t y = 0; y < height; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(s.baseAddr + y * s.rowBytes);
    for (int32_t x = 0; x < width; ++x) h = (h ^ (row[x] & 0xFFFFFF)) * 1099511628211ull;
  }
  return h;
}
