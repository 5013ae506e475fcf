// 'DLOG' dialog templates, big-endian:
//   offset  size  field
//        0     8  bounds: top, left, bottom, right (content, global)
//        8     2  procID, the window definition ID
//       10     2  visible: first byte non-zero when the window is shown
//       12     2  goAway: first byte non-zero when it has a close box
//       14     4  refCon
//       18     2  itemsID, the 'DITL' item list
//       20   1+n  title, length-prefixed (n = 0..255)
//     21+n     2  placement (optional; ignored)
#include "toolbox/dialogs/DialogTemplate.h"

#include <cstring>

#include "toolbox/memory/Corrupt.h"
#include "toolbox/memory/Endian.h"

namespace {

constexpr size_t kTitleOffset = 20;

}  // namespace

bool ParseDialogTemplate(const uint8_t* data, size_t length, DialogTemplate* out) {
  if (length < kTitleOffset + 1) return VYX_CORRUPT(false);
  size_t titleLength = data[kTitleOffset];
  if (length < kTitleOffset + 1 + titleLength) return VYX_CORRUPT(false);
  out->bounds = Rect{int16_t(GetBE16(data)), int16_t(GetBE16(data + 2)), int16_t(GetBE16(data + 4)),
                     int16_t(GetBE16(data + 6))};
  if (out->bounds.bottom < out->bounds.top || out->bounds.right < out->bounds.left) return VYX_CORRUPT(false);
  out->procID = int16_t(GetBE16(data + 8));
  out->visible = data[10] != 0;
  out->goAway = data[12] != 0;
  out->refCon = GetBE32(data + 14);
  out->itemsID = int16_t(GetBE16(data + 18));
  std::memcpy(out->title, data + kTitleOffset, titleLength + 1);
  return true;
}
