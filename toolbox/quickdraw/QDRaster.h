// The rasteriser behind QuickDraw: regions of device pixels filled with an
// ink, clipped to a port. Shapes become regions in local coordinates first.
#pragma once

#include <pixman.h>

#include "toolbox/quickdraw/QuickDrawTypes.h"

// How a shape's pixels are changed.
struct Ink {
  enum Kind : uint8_t { pattern, invert, hilite } kind = pattern;
  int16_t mode = patCopy;  // patCopy..notPatBic for pattern inks
  Pattern pat{};
  uint32_t fore = 0;  // pixel values
  uint32_t back = 0;
  uint32_t hiliteColor = 0;
};

// The current port; made on first use as a screen port.
GrafPtr CurrentPort();

// The port's whole image addressed in device coordinates: device (0, 0) is
// its first pixel, and device = local - (pixLeft, pixTop).
inline PixMap DeviceImage(GrafPtr port) {
  PixMap pm = port->portPixMap;
  pm.baseAddr = port->pixBase;
  return pm;
}

// The port's drawing clip in device coordinates: visible region, clip region
// and the pixel map's extent. `out` must be initialised.
void PortDeviceClip(GrafPtr port, pixman_region32_t* out);

// The port's drawing clip in local coordinates.
void PortLocalClip(GrafPtr port, pixman_region32_t* out);

// Fills `shape` (local coordinates) with `ink`, clipped to the port.
void PaintShape(GrafPtr port, pixman_region32_t* shape, const Ink& ink);

// Inks of the current port.
Ink PenInk(GrafPtr port);                         // pen pattern and mode
Ink EraseInk(GrafPtr port);                       // background pattern
Ink FillInk(GrafPtr port, ConstPatternParam pat);  // a pattern in patCopy
Ink InvertInk(GrafPtr port);                      // inversion, or highlighting

// The pattern modes that a source transfer mode stands for in shape drawing.
int16_t PatternModeFor(int16_t mode);

// Records a changed screen area when the pixel map is the screen's.
void NoteDamage(const PixMap& pm, const pixman_box32_t& box);
