// What the engine objects need of the application, installed by it at
// start-up. Until then no engine is in the engine menu and reports go
// nowhere.
#pragma once

#include <cstdint>

#include "toolbox/memory/MacTypes.h"

class CObject;

struct EngineHooks {
  // The engine menu has an item with this text and a command for it.
  Boolean (*inEngineMenu)(ConstStr255Param name) = nullptr;
  // Hands a UCI engine's status line ('stat') or answer ('ansr') on to the
  // game document waiting for that engine (the application's DoUCIEvent).
  void (*uciEvent)(uint32_t kind, char* text, CObject* engine) = nullptr;
};
extern EngineHooks gEngineHooks;
