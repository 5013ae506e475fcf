// PNG images of pixel areas: files for snapshots, bytes for the clipboard.
#pragma once

#include <string>

#include "toolbox/quickdraw/QuickDrawTypes.h"

// Writes the device-coordinate area (left, top, right, bottom) of a pixel
// map of either depth as an RGB PNG; false on a write error or an empty area.
// The area's PNG bytes in *out; false for an empty area.
bool EncodePng(const PixMap& pm, int32_t left, int32_t top, int32_t right, int32_t bottom, std::string* out);
bool WritePng(const std::string& path, const PixMap& pm, int32_t left, int32_t top, int32_t right, int32_t bottom);
