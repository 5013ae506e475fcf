// The X server's pointer driven as a person would (through the XTEST
// extension), for the tests that run the program under a virtual X server.
// Kept apart because the X11 headers clash with the toolbox's names.
#pragma once

// Presses the left button at (fromX, fromY) of the top-level window named
// `window`, drags to (toX, toY) in a few steps, waiting stepMs between
// them, and releases it there. False when the window or XTEST is missing.
bool DragInXWindow(const char* window, int fromX, int fromY, int toX, int toY, int stepMs);
