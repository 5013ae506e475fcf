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

#include "toolbox/memory/Endian.h"

namespace {

constexpr size_t kTitleOffset = 20;

}  // namespace

bool ParseDialogTemplate(const uint8_t* data, size_t length, DialogTemplate* out) {
  if (!ParseWindowFields(data, length, kTitleOffset, out)) return false;
  out->itemsID = int16_t(GetBE16(data + 18));
  return true;
}
