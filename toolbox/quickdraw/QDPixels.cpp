// Reading and setting single pixels of the current port.
#include "toolbox/quickdraw/PixelOps.h"
#include "toolbox/quickdraw/QDRaster.h"
#include "toolbox/quickdraw/QuickDraw.h"
#include "toolbox/quickdraw/RegionInternals.h"

void GetCPixel(int16_t h, int16_t v, RGBColor* color) {
  GrafPtr port = CurrentPort();
  int32_t x = int32_t(h) - port->pixLeft, y = int32_t(v) - port->pixTop;
  // Reading is bounded by the image alone; the visible and clip regions are not consulted.
  if (x < 0 || y < 0 || x >= port->pixWidth || y >= port->pixHeight) {
    *color = RGBColor{0xFFFF, 0xFFFF, 0xFFFF};
    return;
  }
  *color = ToRGB(ReadPixel(DeviceImage(port), x, y));
}

Boolean GetPixel(int16_t h, int16_t v) {
  RGBColor c;
  GetCPixel(h, v, &c);
  return IsDark(ToPixel(c));
}

// A one-pixel region goes through PaintShape, so clipping and screen damage work as for larger
// shapes.
void SetCPixel(int16_t h, int16_t v, const RGBColor* color) {
  GrafPtr port = CurrentPort();
  Ink ink;
  GetQDGlobalsBlack(&ink.pat);
  ink.fore = ToPixel(*color);
  ScratchRegion dot;
  // The far edges are added in 32 bits, so h = 32767 yields 32768 and the dot keeps its width.
  SetPixRect(&dot.r, h, v, int32_t(h) + 1, int32_t(v) + 1);
  PaintShape(port, &dot.r, ink);
}
