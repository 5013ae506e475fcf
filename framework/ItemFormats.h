// The per-item formats of a dialog: the program's own 'DIFM' resource,
// which gives items a font, size, style and a kind that selects a special
// pane.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "toolbox/memory/MacTypes.h"

struct ItemFormat {
  int16_t font;  // 0 the system font
  int16_t size;  // 0 the default
  int16_t style;
  int16_t kind;  // 0 none
};

// Pane kinds that a format selects.
enum : int16_t {
  kRadioGroupKind = 100,   // user item
  kCaptionKind = 104,      // static text as wide as its text
  kIntegerFieldKind = 105, // edit text
  kColorSwatchKind = 108,  // static text
  kEtchedGroupKind = 130,  // user item
  kFramedGroupKind = 140,  // user item
};

// A font, size or style is given.
inline bool HasFormat(const ItemFormat& format) { return format.font > 0 || format.size > 0 || format.style > 0; }

struct ItemFormatEntry {
  int16_t item;  // 0: the dialog's default format
  Str255 font;   // a font name, or a font number in decimal
  int16_t size;
  int16_t style;
  int16_t kind;
};

// False (noted as damage) when the count, an entry or its font name passes
// the end.
bool ParseItemFormats(const uint8_t* data, size_t length, std::vector<ItemFormatEntry>* out);

// The font number an entry names: its digits, or the installed font of
// that name; 0 for a font of no such name or a number out of range.
int16_t FormatFontNumber(ConstStr255Param font);
