// The fields of a 'DLOG' dialog template.
#pragma once

#include <cstddef>
#include <cstdint>

#include "toolbox/windows/WindowTemplate.h"

struct DialogTemplate : WindowTemplate {
  int16_t itemsID;  // the 'DITL' item list
};

// False (noted as damage) when the data is too short for its fields or
// title, or its bounds are inverted.
bool ParseDialogTemplate(const uint8_t* data, size_t length, DialogTemplate* out);
