/*
 * Holds a pointer to the current host, which it does not own, falls back to a lazily made headless
 * one, and resets dependent state when the host changes.
 */
#include "toolbox/hosts/Host.h"

#include <memory>

#include "toolbox/events/Events.h"
#include "toolbox/hosts/HeadlessHost.h"
#include "toolbox/quickdraw/PortInternals.h"
#include "toolbox/hosts/Screen.h"

namespace {
Host* gHost = nullptr;
bool gInstalled = false;
}

Host* GetHost() {
  if (!gHost) {
    static std::unique_ptr<HeadlessHost> fallback = std::make_unique<HeadlessHost>();
    gHost = fallback.get();
  }
  return gHost;
}

bool IsHostInstalled() { return gInstalled; }

void SetHost(Host* host) {
  gHost = host;
  gInstalled = host != nullptr;
  // gHost must be set by now, since ResetScreen asks GetHost() for its sizes.
  ResetScreen();
  ResetDefaultPort();
  ResetEventState();
}
