// The sockets through which running copies of the program reach one
// another: one listening Unix domain socket per process, named
// "<process id>-<signature as 8 hex digits>" in the port folder
// "<base>/vyxboard-ae". The base is the runtime folder $XDG_RUNTIME_DIR
// when that is a folder of our own that nobody else may enter, else the
// user's cache folder ($XDG_CACHE_HOME, or ~/.cache), which no other user
// can take first. The port folder is created 0700 when missing and used
// only when it is a folder of our own, not a symbolic link, that nobody
// else may enter. Both ends of every connection check that the other runs
// as our user.
// A sender has ten seconds (600 ticks) to send its whole message.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "toolbox/memory/MacTypes.h"

// The port folder, created when missing; empty when it cannot be had safely.
std::string AEPortFolder();

// Makes this process reachable under `signature`; a second call changes
// the signature. procNotFound when the port folder cannot be had.
OSErr AEListen(OSType signature);
// Closes this process's socket and removes it.
void AEStopListening();
// The signature this process listens under, four '?' when it does not.
OSType AEListeningSignature();

struct PortEntry {
  pid_t pid;
  OSType signature;
  std::string path;
};
// The other processes that listen now, by process id. Sockets left behind
// by processes that ended, and sockets whose owner is not what the name
// says, are skipped.
std::vector<PortEntry> LivePorts();

// The rule both ends apply to the other's credentials.
bool PeerAllowed(uid_t peerUid, pid_t peerPid);
