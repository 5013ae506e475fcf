// The two logging helpers: printd writes into the developer console and
// log_printf into the play log. Both windows belong to the framework, which
// installs the hooks that append styled text to them; until then, and while
// a window is null, nothing is written. The text may carry the tags <bold>,
// <italic>, <red>, <blue>, <grey> and their closing forms.
#pragma once

#include "toolbox/memory/MacTypes.h"

class CDisplayText;

extern Boolean gEnablePrintf;   // console output switched on
extern CDisplayText* gConsole;  // the developer console window, or null
extern CDisplayText* gPlayLog;  // the play-log window, or null

struct TextWindowHooks {
  // Appends text with style tags (CDisplayText::AppendStyleText).
  void (*appendStyleText)(CDisplayText* window, const char* text, int32_t length) = nullptr;
  // Shows what was appended at once (flushes the window's port).
  void (*flush)(CDisplayText* window) = nullptr;
};
extern TextWindowHooks gTextWindowHooks;

// One call writes at most kLogLineMax - 1 bytes; longer output is cut and
// then ends in a line end, so that the next message starts a line of its own.
constexpr int kLogLineMax = 4096;

void printd(const char* format, ...) __attribute__((format(printf, 1, 2)));
void log_printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
