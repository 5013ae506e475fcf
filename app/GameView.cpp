/*
 * Packs a GameView into a 16-byte handle and unpacks it again, field by field at fixed offsets in
 * little-endian order, so neither the machine's byte order nor the struct's padding reaches the
 * file.
 */
#include "app/GameView.h"

#include <cstring>

#include "foundation/MemoryUtils.h"
#include "toolbox/memory/Endian.h"
#include "toolbox/memory/MacMemory.h"

Handle NewGameViewHandle(const GameView& view) {
  Handle h = NewHandleOrFail(kGameViewSize);
  auto* p = reinterpret_cast<uint8_t*>(*h);
  // Bytes 12 and 13 belong to no field and get their 0 here.
  std::memset(p, 0, kGameViewSize);
  PutLE16(p, uint16_t(view.version));
  PutLE16(p + 2, uint16_t(view.bounds.top));
  PutLE16(p + 4, uint16_t(view.bounds.left));
  PutLE16(p + 6, uint16_t(view.bounds.bottom));
  PutLE16(p + 8, uint16_t(view.bounds.right));
  PutLE16(p + 10, uint16_t(view.stylePreset));
  PutLE16(p + 14, uint16_t(view.flipped));
  return h;
}

bool ReadGameView(Handle h, GameView* view) {
  // On false *view keeps its former contents; a longer handle is accepted and its extra bytes are
  // ignored.
  if (!h || !*h || GetHandleSize(h) < kGameViewSize) return false;
  const auto* p = reinterpret_cast<const uint8_t*>(*h);
  view->version = int16_t(GetLE16(p));
  view->bounds = Rect{int16_t(GetLE16(p + 2)), int16_t(GetLE16(p + 4)), int16_t(GetLE16(p + 6)),
                      int16_t(GetLE16(p + 8))};
  view->stylePreset = int16_t(GetLE16(p + 10));
  view->flipped = int16_t(GetLE16(p + 14));
  return true;
}
