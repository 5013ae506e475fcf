/*
 * Sets up and releases ports, tracks the current one and ties local coordinates to pixels. The pix
 * fields describe the whole image, and portPixMap is derived from them, so code that changes them
 * must then call SyncPortPixMap. Drawing finds its target through CurrentPort, which opens a
 * shared default port when none is set, and gets the pixels it may touch from PortDeviceClip.
 */
#include "toolbox/quickdraw/PictureRecording.h"
#include "toolbox/quickdraw/PortInternals.h"
#include "toolbox/quickdraw/QDRaster.h"
#include "toolbox/quickdraw/QuickDraw.h"
#include "toolbox/quickdraw/RegionInternals.h"
#include "toolbox/hosts/Screen.h"

namespace {

GrafPtr gThePort = nullptr;

constexpr Rect kWideOpen{-32768, -32768, 32767, 32767};

}  // namespace

void SyncPortPixMap(GrafPtr port) {
  PixMap& pm = port->portPixMap;
  // Skip the columns and rows whose local coordinates lie below -32768;
  // 1-bit images skip whole bytes.
  int32_t skipH = std::max<int32_t>(0, -32768 - port->pixLeft);
  int32_t skipV = std::max<int32_t>(0, -32768 - port->pixTop);
  // With pixLeft = -32778, 10 columns lie out of range. A deep image skips those 10, moving
  // baseAddr by 40 bytes; a 1-bit image skips 16, moving it by 2 bytes, and its bounds start at
  // -32762.
  if (!IsDeep(pm)) skipH = (skipH + 7) & ~7;
  skipH = std::min(skipH, port->pixWidth);
  skipV = std::min(skipV, port->pixHeight);
  pm.baseAddr = port->pixBase + int64_t(skipV) * pm.rowBytes + (IsDeep(pm) ? skipH * 4 : skipH / 8);
  int32_t left = port->pixLeft + skipH, top = port->pixTop + skipV;
  pm.bounds = Rect{ClampToShort(top), ClampToShort(left), ClampToShort(int64_t(port->pixTop) + port->pixHeight),
                   ClampToShort(int64_t(port->pixLeft) + port->pixWidth)};
}

// The port keeps the caller's pointer; ClosePort releases the regions but not these pixels.
void AttachPixels(GrafPtr port, Ptr base, int32_t rowBytes, int16_t depth, int32_t width, int32_t height,
                  int32_t left, int32_t top) {
  port->pixBase = base;
  port->pixWidth = width;
  port->pixHeight = height;
  port->pixLeft = left;
  port->pixTop = top;
  port->portPixMap.rowBytes = rowBytes;
  port->portPixMap.pixelSize = depth;
  SyncPortPixMap(port);
}

// portRect must be set before this call, because the visible region is built from it.
void ResetPortState(GrafPtr port) {
  port->pnLoc = Point{0, 0};
  port->pnSize = Point{1, 1};
  port->pnMode = patCopy;
  GetQDGlobalsBlack(&port->pnPat);
  GetQDGlobalsWhite(&port->bkPat);
  GetQDGlobalsBlack(&port->fillPat);
  port->pnVis = 0;
  port->txFont = 0;
  port->txFace = normal;
  port->txMode = srcOr;
  port->txSize = 0;
  port->spExtra = 0;
  port->rgbFgColor = RGBColor{0, 0, 0};
  port->rgbBkColor = RGBColor{0xFFFF, 0xFFFF, 0xFFFF};
  // Existing regions are reused, so opening a port again does not leak them. A new port must
  // therefore arrive with null handles.
  if (!port->visRgn) port->visRgn = NewRgn();
  if (!port->clipRgn) port->clipRgn = NewRgn();
  RectRgn(port->visRgn, &port->portRect);
  RectRgn(port->clipRgn, &kWideOpen);
}

GrafPort& DefaultPort() {
  static GrafPort screenPort;
  return screenPort;
}

// gThePort is still null while InitPort runs, so nothing in that path may call CurrentPort, or it
// would recurse without end.
GrafPtr CurrentPort() {
  if (!gThePort) OpenPort(&DefaultPort());
  return gThePort;
}

void ResetDefaultPort() { OpenPort(&DefaultPort()); }

void InitPort(GrafPtr port) {
  // The port covers the screen's pixels as far as the screen may grow.
  const PixMap& screen = ScreenPixMap();
  const Point capacity = ScreenCapacity();
  // The image spans the full capacity while portRect takes the present screen bounds, so the port
  // need not be attached again when the screen grows within that capacity.
  AttachPixels(port, screen.baseAddr, screen.rowBytes, 32, capacity.h, capacity.v, 0, 0);
  port->portRect = screen.bounds;
  ResetPortState(port);
}

void OpenPort(GrafPtr port) {
  InitPort(port);
  SetPort(port);
}

void ClosePort(GrafPtr port) {
  DisposeRgn(port->visRgn);
  DisposeRgn(port->clipRgn);
  port->visRgn = port->clipRgn = nullptr;
  // The next CurrentPort call then falls back to the default port instead of using a closed one.
  if (gThePort == port) gThePort = nullptr;
}

// The caller owns the port and ends it with DisposePort.
GrafPtr CreateNewPort() {
  GrafPtr port = new GrafPort;
  OpenPort(port);
  return port;
}

void DisposePort(GrafPtr port) {
  if (!port) return;
  ClosePort(port);
  delete port;
}

// After a null port, the next CurrentPort call resets the default port and makes it current.
void SetPort(GrafPtr port) { gThePort = port; }
void GetPort(GrafPtr* port) { *port = CurrentPort(); }
GrafPtr GetQDGlobalsThePort() { return CurrentPort(); }

Boolean QDSwapPort(GrafPtr newPort, GrafPtr* oldPort) {
  GrafPtr old = CurrentPort();
  if (oldPort) *oldPort = old;
  SetPort(newPort);
  return old != newPort;
}

void SetOrigin(int16_t h, int16_t v) {
  GrafPtr port = CurrentPort();
  int32_t dh = int32_t(h) - port->portRect.left, dv = int32_t(v) - port->portRect.top;
  if (dh == 0 && dv == 0) return;
  port->portRect = Rect{v, h, ClampToShort(int32_t(port->portRect.bottom) + dv),
                        ClampToShort(int32_t(port->portRect.right) + dh)};
  // The port rectangle, image origin and visible region all shift by the same amount, so they
  // still cover the same pixels. From a left edge of 0, SetOrigin(10, 0) makes pixLeft 10, and
  // local 10 is now device 0.
  port->pixLeft += dh;
  port->pixTop += dv;
  SyncPortPixMap(port);
  pixman_region32_translate(Pix(port->visRgn), dh, dv);
  RecordOrigin(int16_t(dh), int16_t(dv));
}

void ClipRect(const Rect* r) { RectRgn(CurrentPort()->clipRgn, r); }
void SetClip(RgnHandle rgn) { CopyRgn(rgn, CurrentPort()->clipRgn); }
void GetClip(RgnHandle rgn) { CopyRgn(CurrentPort()->clipRgn, rgn); }

// Global is local minus pixLeft. With portRect.left = 10 and leftGlobal = 100, pixLeft becomes -90
// and local 10 lands on 100. Both regions are in local coordinates, so they travel with the port.
void MovePortTo(int16_t leftGlobal, int16_t topGlobal) {
  GrafPtr port = CurrentPort();
  port->pixLeft = int32_t(port->portRect.left) - leftGlobal;
  port->pixTop = int32_t(port->portRect.top) - topGlobal;
  SyncPortPixMap(port);
}

// This changes portRect alone; the visible region keeps its extent until it is set separately.
void PortSize(int16_t width, int16_t height) {
  GrafPtr port = CurrentPort();
  port->portRect.right = ClampToShort(int32_t(port->portRect.left) + width);
  port->portRect.bottom = ClampToShort(int32_t(port->portRect.top) + height);
}

void LocalToGlobal(Point* pt) {
  GrafPtr port = CurrentPort();
  pt->h = ClampToShort(int32_t(pt->h) - port->pixLeft);
  pt->v = ClampToShort(int32_t(pt->v) - port->pixTop);
}

// This undoes LocalToGlobal, except where a result was clamped.
void GlobalToLocal(Point* pt) {
  GrafPtr port = CurrentPort();
  pt->h = ClampToShort(int32_t(pt->h) + port->pixLeft);
  pt->v = ClampToShort(int32_t(pt->v) + port->pixTop);
}

Rect* GetPortBounds(GrafPtr port, Rect* r) {
  *r = port->portRect;
  return r;
}

void SetPortBounds(GrafPtr port, const Rect* r) { port->portRect = *r; }

RgnHandle GetPortVisibleRegion(GrafPtr port, RgnHandle rgn) {
  CopyRgn(port->visRgn, rgn);
  return rgn;
}

void SetPortVisibleRegion(GrafPtr port, RgnHandle rgn) { CopyRgn(rgn, port->visRgn); }

RgnHandle GetPortClipRegion(GrafPtr port, RgnHandle rgn) {
  CopyRgn(port->clipRgn, rgn);
  return rgn;
}

void SetPortClipRegion(GrafPtr port, RgnHandle rgn) { CopyRgn(rgn, port->clipRgn); }

// The handle points into the port itself, so it must not be used after DisposePort.
PixMapHandle GetPortPixMap(GrafPtr port) { return &port->portPixMapPtr; }
const BitMap* GetPortBitMapForCopyBits(GrafPtr port) { return &port->portPixMap; }
int16_t GetPortTextFont(GrafPtr port) { return port->txFont; }
int16_t GetPortTextSize(GrafPtr port) { return port->txSize; }
Style GetPortTextFace(GrafPtr port) { return port->txFace; }
int16_t GetPortTextMode(GrafPtr port) { return port->txMode; }

Point* GetPortPenLocation(GrafPtr port, Point* pt) {
  *pt = port->pnLoc;
  return pt;
}

Point* GetPortPenSize(GrafPtr port, Point* pt) {
  *pt = port->pnSize;
  return pt;
}

int16_t GetPortPenMode(GrafPtr port) { return port->pnMode; }

// Both arguments are ignored.
void QDFlushPortBuffer(GrafPtr, RgnHandle) { FlushScreen(); }

void GetQDGlobalsScreenBits(BitMap* screenBits) { *screenBits = ScreenPixMap(); }

void PortDeviceClip(GrafPtr port, pixman_region32_t* out) {
  pixman_region32_intersect(out, Pix(port->visRgn), Pix(port->clipRgn));
  // Both regions are local, so their intersection must be shifted to device coordinates before it
  // is cut to the image, which starts at (0, 0).
  pixman_region32_translate(out, -port->pixLeft, -port->pixTop);
  // The regions may reach beyond the image. This cut keeps the span fillers within its memory, as
  // they check no bounds themselves.
  pixman_region32_intersect_rect(out, out, 0, 0, uint32_t(port->pixWidth), uint32_t(port->pixHeight));
}

void PortLocalClip(GrafPtr port, pixman_region32_t* out) {
  PortDeviceClip(port, out);
  pixman_region32_translate(out, port->pixLeft, port->pixTop);
}
