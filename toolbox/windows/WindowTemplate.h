// The fields of a 'WIND' window template.
#pragma once

#include <cstddef>
#include <cstdint>

#include "toolbox/windows/Windows.h"

struct WindowTemplate {
  Rect bounds;
  int16_t procID;
  bool visible;
  bool goAway;
  uint32_t refCon;
  Str255 title;
};

// False (noted as damage) when the data is too short for its fields or
// title, or its bounds are inverted.
bool ParseWindowTemplate(const uint8_t* data, size_t length, WindowTemplate* out);
// The fields a window template shares with a dialog template, the title at
// titleOffset (a dialog's item-list ID stands before its title).
bool ParseWindowFields(const uint8_t* data, size_t length, size_t titleOffset, WindowTemplate* out);
