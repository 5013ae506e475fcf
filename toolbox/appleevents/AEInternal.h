// What the parts of the Apple Event Manager tell one another.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

#include "toolbox/appleevents/AppleEvents.h"

// Queues an event for AEProcessAppleEvent, which then owns it. replyFd >= 0:
// a sender in another process waits there for the reply. queueReply: the
// reply goes into this process's own queue as 'aevt' 'ansr'.
void QueueAppleEvent(AppleEvent event, int replyFd, bool queueReply);

// Marks which parameters the handler reads, while it runs (for 'miss').
void TrackParameterReads(const AppleEvent* event, bool on);

// Sends to the process `pid` over its socket (AEPorts.cpp); as AESend.
OSErr SendToProcess(pid_t pid, const AppleEvent* event, AESendMode sendMode, int32_t timeOutInTicks,
                    AEIdleProcPtr idleProc, AEFilterProcPtr filterProc, AppleEvent* reply);
// Writes the reply to a waiting sender and closes the connection.
void AnswerSender(int fd, const AppleEvent* reply);

// While a send waits: the idle proc gets the events the program must keep
// handling, and the high-level events the filter accepts are handled.
// True when the idle proc cancels the wait.
bool IdleWhileWaiting(AEIdleProcPtr idleProc, AEFilterProcPtr filterProc);

// Watches for outside events whenever there is anything to watch.
void UpdateOutsideWatch();
// Queues 'aevt' 'quit' when a termination signal came since the last call
// (LaunchEvents.cpp); true when it did.
bool QueueTerminationQuit();
bool TerminationWatched();

// The 'psn ' of a process and the address descriptor made of it.
OSErr ProcessAddress(pid_t pid, AEAddressDesc* address);

// A launched program finds its launch event after this option, as the hex
// digits of the event's flat form.
constexpr const char* kLaunchEventOption = "--launch-event";
std::string HexOf(const uint8_t* data, size_t size);
// False for anything but pairs of hex digits.
bool BytesOfHex(const char* hex, std::vector<uint8_t>* bytes);
