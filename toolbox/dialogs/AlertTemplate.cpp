// 'ALRT' alert templates, big-endian:
//   offset  size  field
//        0     8  bounds: top, left, bottom, right (content, global)
//        8     2  itemsID, the 'DITL' item list
//       10     2  stages: stage 1 in bits 0-3 ... stage 4 in bits 12-15
//       12     2  placement (optional; ignored)
//
// 'DITL' item lists, big-endian:
//        0     2  count - 1 (-1 for an empty list)
//   then per item:
//        0     4  reserved (a handle when loaded; ignored)
//        4     8  bounds: top, left, bottom, right (local)
//       12     1  type: kind in bits 0-6, bit 7 set when disabled
//       13     1  n, the data's length
//       14     n  data: an item's text (n bytes, no length byte), or the
//                 resource ID of a control, icon or picture item (n = 2)
//     14+n  0..1  a padding byte when n is odd
#include "toolbox/dialogs/AlertTemplate.h"

#include <cstring>

#include "toolbox/memory/Corrupt.h"
#include "toolbox/memory/Endian.h"

namespace {

constexpr size_t kAlertLength = 12;
constexpr size_t kItemHeader = 14;

Rect ReadRect(const uint8_t* p) {
  return Rect{int16_t(GetBE16(p)), int16_t(GetBE16(p + 2)), int16_t(GetBE16(p + 4)), int16_t(GetBE16(p + 6))};
}

bool Inverted(const Rect& r) { return r.bottom < r.top || r.right < r.left; }

}  // namespace

bool HasResourceID(uint8_t kind) {
  return kind == kControlDialogItem || kind == kIconDialogItem || kind == kPictureDialogItem;
}

bool ParseAlertTemplate(const uint8_t* data, size_t length, AlertTemplate* out) {
  if (length < kAlertLength) return VYX_CORRUPT(false);
  out->bounds = ReadRect(data);
  if (Inverted(out->bounds)) return VYX_CORRUPT(false);
  out->itemsID = int16_t(GetBE16(data + 8));
  out->stages = GetBE16(data + 10);
  return true;
}

bool ParseItemList(const uint8_t* data, size_t length, std::vector<DialogItem>* out) {
  out->clear();
  if (length < 2) return VYX_CORRUPT(false);
  int count = int16_t(GetBE16(data)) + 1;
  if (count < 0) return VYX_CORRUPT(false);
  size_t at = 2;
  for (int i = 0; i < count; ++i) {
    if (length - at < kItemHeader) return VYX_CORRUPT(false);
    const uint8_t* p = data + at;
    size_t dataLength = p[13];
    if (length - at - kItemHeader < dataLength) return VYX_CORRUPT(false);
    DialogItem item{ReadRect(p + 4), uint8_t(p[12] & ~kDisabledDialogItem), (p[12] & kDisabledDialogItem) != 0, {}, 0};
    if (Inverted(item.bounds)) return VYX_CORRUPT(false);
    if (HasResourceID(item.kind)) {
      if (dataLength != 2) return VYX_CORRUPT(false);
      item.resourceID = int16_t(GetBE16(p + kItemHeader));
    } else {
      item.text[0] = uint8_t(dataLength);
      std::memcpy(item.text + 1, p + kItemHeader, dataLength);
    }
    out->push_back(item);
    at += kItemHeader + dataLength + (dataLength & 1);
    if (at > length) at = length;  // a last item may lack its padding byte
  }
  return true;
}
