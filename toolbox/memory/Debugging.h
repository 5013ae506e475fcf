// Debugger entry and process exit. Both are hooks, so that tests can catch
// them instead of stopping or ending the test program.
#pragma once

#include "toolbox/memory/MacTypes.h"

void Debugger();
void DebugStr(ConstStr255Param message);
[[noreturn]] void ExitToShell();

struct DebugHooks {
  void (*debugger)(const char* message) = nullptr;  // null: nothing happens
  void (*exitToShell)() = nullptr;                  // must not return; null: exit(0)
};
extern DebugHooks gDebugHooks;
