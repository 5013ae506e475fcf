// Where a printed document goes when the settings name no file, and the
// names tried so that an existing file is never replaced.
#pragma once

#include <string>

#include "toolbox/memory/MacTypes.h"

// "<documents folder>/<front window's title>.pdf" ("Untitled" without a
// window); the documents folder is made when missing.
OSErr DefaultDestination(std::string* path);

// Try n (from 1) for a destination: the path itself, then "stem 2.ext",
// "stem 3.ext", ...
std::string NumberedName(const std::string& path, int n);
