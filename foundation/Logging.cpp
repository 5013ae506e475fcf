/*
 * Formats printf-style messages into a fixed buffer on the stack and passes them to a text window
 * through the installed hooks. Both entry points return before formatting when their window or the
 * append hook is missing. printd also needs gEnablePrintf and flushes after each message, which
 * log_printf does not.
 */
#include "foundation/Logging.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

Boolean gEnablePrintf = false;
CDisplayText* gConsole = nullptr;
CDisplayText* gPlayLog = nullptr;
TextWindowHooks gTextWindowHooks;

namespace {

// Formats into `buffer` and returns the length; output that does not fit is
// cut and ends in a line end.
int32_t Format(char (&buffer)[kLogLineMax], const char* format, va_list args) {
  int n = std::vsnprintf(buffer, sizeof buffer, format, args);
  if (n < 0) return 0;
  if (n < kLogLineMax) return n;
  // vsnprintf returns the length it wanted, so 5000 becomes 4095 here, and the last kept character
  // gives way to the line end.
  int32_t length = kLogLineMax - 1;
  buffer[length - 1] = '\n';
  return length;
}

void Append(CDisplayText* window, const char* format, va_list args) {
  char buffer[kLogLineMax];
  int32_t length = Format(buffer, format, args);
  gTextWindowHooks.appendStyleText(window, buffer, length);
}

}  // namespace

void printd(const char* format, ...) {
  if (!gEnablePrintf || !gConsole || !gTextWindowHooks.appendStyleText) return;
  va_list args;
  va_start(args, format);
  Append(gConsole, format, args);
  va_end(args);
  if (gTextWindowHooks.flush) gTextWindowHooks.flush(gConsole);
}

void log_printf(const char* format, ...) {
  if (!gPlayLog || !gTextWindowHooks.appendStyleText) return;
  va_list args;
  va_start(args, format);
  Append(gPlayLog, format, args);
  va_end(args);
}
