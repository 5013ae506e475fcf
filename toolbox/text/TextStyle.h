// The look of a run of text, and the modes that say which of its
// attributes a style call reads, sets or reports.
#pragma once

#include "toolbox/quickdraw/QuickDrawTypes.h"

struct TextStyle {
  int16_t tsFont = 0;
  Style tsFace = normal;
  int16_t tsSize = 12;
  RGBColor tsColor{0, 0, 0};
};

inline bool operator==(const RGBColor& a, const RGBColor& b) {
  return a.red == b.red && a.green == b.green && a.blue == b.blue;
}
inline bool operator==(const TextStyle& a, const TextStyle& b) {
  return a.tsFont == b.tsFont && a.tsFace == b.tsFace && a.tsSize == b.tsSize && a.tsColor == b.tsColor;
}

// Style modes. doFace sets the given face bits (a face of 0 makes the text
// plain); with doToggle the bits are cleared instead when the whole range
// already has them all. addSize adds tsSize to the size.
enum : int16_t {
  doFont = 1,
  doFace = 2,
  doSize = 4,
  doColor = 8,
  doAll = 15,
  addSize = 16,
  doToggle = 32,
};

// The style `mode` makes of `base`; `clearFace` says a toggle clears.
TextStyle ApplyStyleMode(const TextStyle& base, int16_t mode, const TextStyle& change, bool clearFace);
