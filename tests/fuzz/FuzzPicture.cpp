// A stored picture played back into an off-screen world. The first byte
// picks the world's depth (1 or 32 bits) and the size of the destination
// rectangle, so that playback is also scaled; the rest is the picture.
#include <cstring>

#include "FuzzSupport.h"
#include "toolbox/memory/MacMemory.h"
#include "toolbox/quickdraw/Offscreen.h"
#include "toolbox/quickdraw/Pictures.h"
#include "toolbox/quickdraw/QuickDraw.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  FuzzInit();
  const Rect bounds{0, 0, 64, 96};
  GWorldPtr world = nullptr;
  if (NewGWorld(&world, (data[0] & 1) ? 32 : 1, &bounds, nullptr, nullptr, 0) != noErr) return 0;
  SetGWorld(world, nullptr);
  PicHandle pic = NewHandle(Size(size - 1));
  if (size > 1) std::memcpy(*pic, data + 1, size - 1);
  Rect frame;
  QDGetPictureBounds(pic, &frame);
  const Rect dst{int16_t(-(data[0] >> 4)), 3, int16_t(1 + (data[0] >> 1) * 2), 90};
  Refusable([&] { DrawPicture(pic, &dst); });
  DisposeHandle(pic);
  SetGWorld(nullptr, nullptr);
  DisposeGWorld(world);
  return 0;
}
