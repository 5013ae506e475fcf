/*
 * Sends debugger calls and process exit through gDebugHooks, with DebugStr printing to standard
 * error when no debugger hook is set.
 */
#include "toolbox/memory/Debugging.h"

#include <cstdio>
#include <cstdlib>
#include <string>

DebugHooks gDebugHooks;

void Debugger() {
  if (gDebugHooks.debugger) gDebugHooks.debugger("");
}

void DebugStr(ConstStr255Param message) {
  // The first byte is the length: 3, a, b, c gives "abc".
  std::string text(reinterpret_cast<const char*>(message + 1), message[0]);
  if (gDebugHooks.debugger)
    gDebugHooks.debugger(text.c_str());
  else
    std::fprintf(stderr, "%s\n", text.c_str());
}

void ExitToShell() {
  if (gDebugHooks.exitToShell) gDebugHooks.exitToShell();
  std::exit(0);
}
