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
  kCheckBoxDialogItem = 5,
  kRadioButtonDialogItem = 6,
  kControlDialogItem = 7,
  kStaticTextDialogItem = 8,
  kEditTextDialogItem = 16,
  kIconDialogItem = 32,
  kPictureDialogItem = 64,
  kDisabledDialogItem = 0x80,
};

struct DialogItem {
  Rect bounds;  // local to the window
  uint8_t kind;
  bool disabled;
  Str255 text;         // the texts of buttons, check boxes, radio buttons, static and edit texts
  int16_t resourceID;  // control, icon and picture items only
};

// Kinds whose data is a resource ID rather than a text.
bool HasResourceID(uint8_t kind);

// False (noted as damage) when the data is too short or the bounds are
// inverted.
bool ParseAlertTemplate(const uint8_t* data, size_t length, AlertTemplate* out);
// False (noted as damage) when the count, an item's header or its data
// passes the end, a rectangle is inverted, or the data of a control, icon
// or picture item is not one ID. Items of other kinds are kept but neither drawn nor chosen.
bool ParseItemList(const uint8_t* data, size_t length, std::vector<DialogItem>* out);
