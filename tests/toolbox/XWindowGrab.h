// Reads back what the X server shows in an SDL window. Kept apart because
// the X11 headers clash with the toolbox's names.
#pragma once

#include <cstdint>
#include <vector>

// The window's pixels as 0xRRGGBB, row by row; false when it cannot be read.
bool GrabSdlWindow(uint32_t windowID, int width, int height, std::vector<uint32_t>* pixels);
// The pixels and size of the viewable top-level window named `name` on the
// X display in $DISPLAY (of any process); false when there is none.
bool GrabNamedXWindow(const char* name, int* width, int* height, std::vector<uint32_t>* pixels);
