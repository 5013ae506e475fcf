/*
 * Creates and destroys ports that own a heap block of pixels, and reads the properties of their
 * pixel maps. NewGWorld checks the size, allocates, attaches the pixels and then sets the drawing
 * state. The block belongs to the port until DisposeGWorld frees both.
 */
#include "toolbox/quickdraw/Offscreen.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "toolbox/quickdraw/PortInternals.h"
#include "toolbox/quickdraw/QuickDraw.h"
#include "toolbox/hosts/Screen.h"

namespace {
constexpr int64_t kMaxPixelBytes = int64_t(1) << 30;
}

QDErr NewGWorld(GWorldPtr* offscreen, int16_t pixelDepth, const Rect* boundsRect, void*, GDHandle, GWorldFlags) {
  *offscreen = nullptr;
  if (EmptyRect(boundsRect) || pixelDepth < 0 || pixelDepth > 32) return paramErr;
  // Only two depths are stored, so a world requested at 8 bits reports 32 from GetPixDepth.
  int16_t depth = pixelDepth == 1 ? 1 : 32;
  int32_t width = int32_t(boundsRect->right) - boundsRect->left;
  int32_t height = int32_t(boundsRect->bottom) - boundsRect->top;
  int32_t rowBytes = RowBytesFor(width, depth);
  // The product needs 64 bits: sides can reach 65535, which at 4 bytes a pixel is far beyond
  // int32.
  int64_t bytes = int64_t(rowBytes) * height;
  if (bytes > kMaxPixelBytes) return memFullErr;
  void* pixels = std::malloc(size_t(bytes));
  auto* port = new (std::nothrow) GrafPort;
  // Either allocation may have failed alone; free and delete both accept null, so one path
  // releases whichever succeeded.
  if (!pixels || !port) {
    std::free(pixels);
    delete port;
    return memFullErr;
  }
  // White is all zero bits at depth 1 and all one bits at depth 32.
  std::memset(pixels, depth == 1 ? 0 : 0xFF, size_t(bytes));
  port->ownedPixels = pixels;
  AttachPixels(port, static_cast<Ptr>(pixels), rowBytes, depth, width, height, boundsRect->left, boundsRect->top);
  port->portRect = *boundsRect;
  ResetPortState(port);
  *offscreen = port;
  return noErr;
}

void DisposeGWorld(GWorldPtr offscreen) {
  if (!offscreen) return;
  // The port is closed while its structure and pixels still exist, and the structure goes last
  // because it holds the pixel pointer.
  ClosePort(offscreen);
  std::free(offscreen->ownedPixels);
  delete offscreen;
}

void GetGWorld(CGrafPtr* port, GDHandle* device) {
  GetPort(port);
  if (device) *device = GetMainDevice();
}

void SetGWorld(CGrafPtr port, GDHandle) { SetPort(port); }

PixMapHandle GetGWorldPixMap(GWorldPtr offscreen) { return GetPortPixMap(offscreen); }
Boolean LockPixels(PixMapHandle) { return true; }
void UnlockPixels(PixMapHandle) {}
Ptr GetPixBaseAddr(PixMapHandle pm) { return (*pm)->baseAddr; }
int32_t GetPixRowBytes(PixMapHandle pm) { return (*pm)->rowBytes; }
int16_t GetPixDepth(PixMapHandle pm) { return (*pm)->pixelSize; }

Rect* GetPixBounds(PixMapHandle pm, Rect* bounds) {
  *bounds = (*pm)->bounds;
  return bounds;
}
