// Reads back what the X server shows in an SDL window. Kept apart because
// the X11 headers clash with the toolbox's names.
#pragma once

#include <cstdint>
#include <vector>

// The window's pixels as 0xRRGGBB, row by row; false when it cannot be read.
bool GrabSdlWindow(uint32_t windowID, int width, int height, std::vector<uint32_t>* pixels);
struct _XDisplay;
// The viewable top-level window named `name` on the display (an X window
// id); 0 when there is none.
unsigned long FindNamedXWindow(_XDisplay* display, const char* name);

// The pixels and size of the viewable top-level window named `name` on the
// X display in $DISPLAY (of any process); false when there is none.
bool GrabNamedXWindow(const char* name, int* width, int* height, std::vector<uint32_t>* pixels);
