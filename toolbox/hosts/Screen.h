// The virtual screen: one 32-bit pixel map holding the menu bar strip and
// every window, shown by the host. Drawing into it records damage, and the
// damage is presented at the next event wait or explicit flush.
#pragma once

#include "toolbox/quickdraw/QuickDrawTypes.h"

// Height of the menu bar strip at the screen's top.
constexpr int16_t kMenuBarHeight = 22;

// The screen's pixels; bounds is the screen rectangle (0, 0, height, width).
PixMap& ScreenPixMap();
Boolean IsScreenPixMap(const PixMap& pm);

// The one screen device: 32 bits deep, colour.
GDHandle GetMainDevice();
GDHandle GetGDevice();
GDHandle GetDeviceList();
GDHandle GetNextDevice(GDHandle device);  // always null: there is one screen

// Marks a rectangle of the screen (device coordinates) as changed.
void NoteScreenDamage(int32_t left, int32_t top, int32_t right, int32_t bottom);
// Shows every changed part of the screen now.
void FlushScreen();

// Remakes the screen for the installed host (called by SetHost).
void ResetScreen();
// The screen takes the host's new size, within its capacity; all of it is
// shown again. Its pixels stay where they are.
void ScreenSizeChanged();
// Width (h) and height (v) of the screen's pixels: ports are made this
// large, whatever part of them the screen shows.
Point ScreenCapacity();
