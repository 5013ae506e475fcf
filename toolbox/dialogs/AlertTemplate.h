// The fields of an 'ALRT' alert template and of the 'DITL' item list it
// names.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "toolbox/quickdraw/QuickDrawTypes.h"

struct AlertTemplate {
  Rect bounds;      // the window's content, global
  int16_t itemsID;  // the 'DITL' resource
  uint16_t stages;  // four stages of four bits, stage 1 lowest
};

// Item kinds, the low seven bits of an item's type byte; bit 7 marks a
// disabled item, which an alert treats as any other.
enum : uint8_t {
  kUserDialogItem = 0,
  kButtonDialogItem = 4,
  kStaticTextDialogItem = 8,
  kIconDialogItem = 32,
};

struct DialogItem {
  Rect bounds;  // local to the window
  uint8_t kind;
  Str255 text;     // buttons' titles and static texts
  int16_t iconID;  // icon items only
};

// False (noted as damage) when the data is too short or the bounds are
// inverted.
bool ParseAlertTemplate(const uint8_t* data, size_t length, AlertTemplate* out);
// False (noted as damage) when the count, an item's header or its data
// passes the end, a rectangle is inverted, or an icon item's data is not
// one ID. Items of other kinds are kept but neither drawn nor chosen.
bool ParseItemList(const uint8_t* data, size_t length, std::vector<DialogItem>* out);
