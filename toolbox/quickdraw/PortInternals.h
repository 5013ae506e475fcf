// Port set-up shared by screen ports and off-screen worlds.
#pragma once

#include <algorithm>

#include "toolbox/quickdraw/PixelOps.h"
#include "toolbox/quickdraw/QDGeometry.h"
#include "toolbox/quickdraw/QuickDrawTypes.h"

// Points a port at an image whose first pixel has local coordinates
// (left, top).
void AttachPixels(GrafPtr port, Ptr base, int32_t rowBytes, int16_t depth, int32_t width, int32_t height,
                  int32_t left, int32_t top);
// Recomputes portPixMap from the exact image placement.
void SyncPortPixMap(GrafPtr port);
// Default pen, text and colours; visible region = port rectangle, wide-open
// clip. Makes the regions when the port has none.
void ResetPortState(GrafPtr port);

// Re-opens the default screen port on the current screen and makes it the
// current port; used when the host changes.
void ResetDefaultPort();
