// Running the program: the resource file beside the executable, the host
// window's size, and the application's life from start-up to exit.
#pragma once

#include <string>

#include "toolbox/quickdraw/QuickDrawTypes.h"

// The folder holding the running executable.
std::string ExecutableFolder();
// The screen for a host window: the size the user left it at, else most
// of the desktop (at least 1280 x 800 where the desktop has room).
Point InitialScreenSize(Point desktop);
// Keeps the screen's size for the next start.
void RememberScreenSize(Point size);
// Opens the application's resource file (Vyxboard.rsrc in `folder`), runs
// the application with the launch event of the arguments and exits; the
// exit status (0 also when a failure was reported).
int RunApplication(const std::string& folder, int argc, const char* const* argv);
