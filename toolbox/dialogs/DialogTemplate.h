// The fields of a 'DLOG' dialog template.
#pragma once

#include <cstddef>
#include <cstdint>

#include "toolbox/quickdraw/QuickDrawTypes.h"

struct DialogTemplate {
  Rect bounds;  // the window's content, global
  int16_t procID;
  bool visible;
  bool goAway;
  uint32_t refCon;
  int16_t itemsID;  // the 'DITL' item list
  Str255 title;
};

// False (noted as damage) when the data is too short for its fields or
// title, or its bounds are inverted.
bool ParseDialogTemplate(const uint8_t* data, size_t length, DialogTemplate* out);
