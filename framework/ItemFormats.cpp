// 'DIFM' item formats, big-endian:
//   offset  size  field
//        0     2  number of entries
//        2   ...  the entries, one after the other
// Each entry:
//        0     2  item number; 0 = the dialog's default format
//        2   1+n  font: a length byte and n characters, a font name, or a
//                 font number in decimal when the first character is 0-9
//      3+n  0..1  a pad byte when n is even
//     next     2  size
//   next+2     2  style (QuickDraw face bits)
//   next+4     2  kind (ItemFormats.h)
// Example: item 3 in font "4" (n = 1, no pad), size 12, bold, kind 105:
//   00 03  01 34  00 0C  00 01  00 69
#include "framework/ItemFormats.h"

#include <cstring>

#include "framework/Utilities.h"
#include "toolbox/memory/Corrupt.h"
#include "toolbox/memory/Endian.h"
#include "toolbox/text/TextUtils.h"

namespace {

constexpr size_t kFieldsAfterFont = 6;

}  // namespace

bool ParseItemFormats(const uint8_t* data, size_t length, std::vector<ItemFormatEntry>* out) {
  out->clear();
  if (length < 2) return VYX_CORRUPT(false);
  int count = int16_t(GetBE16(data));
  if (count < 0) return VYX_CORRUPT(false);
  size_t at = 2;
  for (int i = 0; i < count; ++i) {
    if (length - at < 3) return VYX_CORRUPT(false);
    ItemFormatEntry entry{};
    entry.item = int16_t(GetBE16(data + at));
    size_t fontLength = data[at + 2];
    size_t fields = at + 3 + fontLength + (fontLength % 2 == 0 ? 1 : 0);
    if (fields > length || length - fields < kFieldsAfterFont) return VYX_CORRUPT(false);
    std::memcpy(entry.font, data + at + 2, fontLength + 1);
    entry.size = int16_t(GetBE16(data + fields));
    entry.style = int16_t(GetBE16(data + fields + 2));
    entry.kind = int16_t(GetBE16(data + fields + 4));
    out->push_back(entry);
    at = fields + kFieldsAfterFont;
  }
  return true;
}

int16_t FormatFontNumber(ConstStr255Param font) {
  int32_t number = 0;
  if (font[0] > 0 && font[1] >= '0' && font[1] <= '9') {
    StringToNum(font, &number);
  } else {
    int16_t found = 0;
    GetFontNumber(font, &found);
    number = found;
  }
  return number >= 0 && number <= INT16_MAX ? int16_t(number) : 0;
}
