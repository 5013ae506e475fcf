// The fields of a 'CNTL' control template.
#pragma once

#include <cstddef>
#include <cstdint>

#include "toolbox/controls/Controls.h"

struct ControlTemplate {
  Rect bounds;
  int16_t value;
  bool visible;
  int16_t max;
  int16_t min;
  int16_t procID;
  uint32_t refCon;
  Str255 title;
};

// False (noted as damage) when the data is too short for its fields or
// title, or its bounds are inverted.
bool ParseControlTemplate(const uint8_t* data, size_t length, ControlTemplate* out);
