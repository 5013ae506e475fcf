// 'CNTL' control templates, big-endian:
//   offset  size  field
//        0     8  bounds: top, left, bottom, right (local to the window)
//        8     2  value
//       10     2  visible: first byte non-zero when the control is shown
//       12     2  max
//       14     2  min
//       16     2  procID, the control definition ID
//       18     4  refCon
//       22   1+n  title, length-prefixed (n = 0..255)
#include "toolbox/controls/ControlTemplate.h"

#include <cstring>

#include "toolbox/files/Resources.h"
#include "toolbox/memory/Corrupt.h"
#include "toolbox/memory/Endian.h"
#include "toolbox/memory/MacMemory.h"

namespace {

constexpr size_t kTitleOffset = 22;

}  // namespace

bool ParseControlTemplate(const uint8_t* data, size_t length, ControlTemplate* out) {
  if (length < kTitleOffset + 1) return VYX_CORRUPT(false);
  size_t titleLength = data[kTitleOffset];
  if (length < kTitleOffset + 1 + titleLength) return VYX_CORRUPT(false);
  out->bounds =
      Rect{int16_t(GetBE16(data)), int16_t(GetBE16(data + 2)), int16_t(GetBE16(data + 4)), int16_t(GetBE16(data + 6))};
  if (out->bounds.bottom < out->bounds.top || out->bounds.right < out->bounds.left) return VYX_CORRUPT(false);
  out->value = int16_t(GetBE16(data + 8));
  out->visible = data[10] != 0;
  out->max = int16_t(GetBE16(data + 12));
  out->min = int16_t(GetBE16(data + 14));
  out->procID = int16_t(GetBE16(data + 16));
  out->refCon = GetBE32(data + 18);
  std::memcpy(out->title, data + kTitleOffset, titleLength + 1);
  return true;
}

ControlRef GetNewControl(int16_t controlID, WindowRef window) {
  Handle h = GetResource('CNTL', controlID);
  if (!h) return nullptr;
  ControlTemplate t;
  bool parsed = ParseControlTemplate(reinterpret_cast<const uint8_t*>(*h), size_t(GetHandleSize(h)), &t);
  ReleaseResource(h);
  if (!parsed) return nullptr;
  return NewControl(window, &t.bounds, t.title, t.visible, t.value, t.min, t.max, t.procID,
                    reinterpret_cast<SRefCon>(uintptr_t(t.refCon)));
}
