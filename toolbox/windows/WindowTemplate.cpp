// 'WIND' window templates, big-endian:
//   offset  size  field
//        0     8  bounds: top, left, bottom, right (content, global)
//        8     2  procID, the window definition ID
//       10     2  visible: first byte non-zero when the window is shown
//       12     2  goAway: first byte non-zero when it has a close box
//       14     4  refCon
//       18   1+n  title, length-prefixed (n = 0..255)
//     19+n     2  placement (optional; ignored)
#include "toolbox/windows/WindowTemplate.h"

#include <cstring>

#include "toolbox/files/Resources.h"
#include "toolbox/memory/Corrupt.h"
#include "toolbox/memory/Endian.h"
#include "toolbox/memory/MacMemory.h"

namespace {

constexpr size_t kTitleOffset = 18;

}  // namespace

bool ParseWindowTemplate(const uint8_t* data, size_t length, WindowTemplate* out) {
  return ParseWindowFields(data, length, kTitleOffset, out);
}

bool ParseWindowFields(const uint8_t* data, size_t length, size_t titleOffset, WindowTemplate* out) {
  if (length < titleOffset + 1) return VYX_CORRUPT(false);
  size_t titleLength = data[titleOffset];
  if (length < titleOffset + 1 + titleLength) return VYX_CORRUPT(false);
  out->bounds = Rect{int16_t(GetBE16(data)), int16_t(GetBE16(data + 2)), int16_t(GetBE16(data + 4)),
                     int16_t(GetBE16(data + 6))};
  if (out->bounds.bottom < out->bounds.top || out->bounds.right < out->bounds.left) return VYX_CORRUPT(false);
  out->procID = int16_t(GetBE16(data + 8));
  out->visible = data[10] != 0;
  out->goAway = data[12] != 0;
  out->refCon = GetBE32(data + 14);
  std::memcpy(out->title, data + titleOffset, titleLength + 1);
  return true;
}

WindowRef GetNewCWindow(int16_t windowID, void* storage, WindowRef behind) {
  Handle h = GetResource('WIND', windowID);
  if (!h) return nullptr;
  WindowTemplate t;
  bool parsed = ParseWindowTemplate(reinterpret_cast<const uint8_t*>(*h), size_t(GetHandleSize(h)), &t);
  ReleaseResource(h);
  if (!parsed) return nullptr;
  return NewCWindow(storage, &t.bounds, t.title, t.visible, t.procID, behind, t.goAway,
                    reinterpret_cast<SRefCon>(uintptr_t(t.refCon)));
}
