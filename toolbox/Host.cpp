/*
 * Keeps the host in use without owning it, falling back to a headless one, and resets screen, port
 * and event state when it is set.
 */
#include "toolbox/Host.h"

#include <memory>

#include "toolbox/Events.h"
#include "toolbox/HeadlessHost.h"
#include "toolbox/PortInternals.h"
#include "toolbox/Screen.h"

namespace {
Host* gHost = nullptr;
}

Host* GetHost() {
  if (!gHost) {
    static std::unique_ptr<HeadlessHost> fallback = std::make_unique<HeadlessHost>();
    gHost = fallback.get();
  }
  return gHost;
}

void SetHost(Host* host) {
  gHost = host;
  ResetScreen();
  ResetDefaultPort();
  ResetEventState();
}
