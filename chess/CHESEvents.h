// The 'CHES' Apple-event transport to engine applications.
#pragma once

#include "toolbox/appleevents/AppleEvents.h"
#include "toolbox/files/Files.h"
#include "toolbox/processes/Processes.h"

// Sends one message to an engine application; `reply` (may be null)
// receives the reply text of the messages that have one. An error code.
OSErr SendMessage(AEDesc* target, unsigned long message, char* text, char* reply);
// Finds the running engine application or launches it.
OSErr LaunchApp(FSSpec* spec, Boolean toFront, ProcessSerialNumber* process, Boolean* wasRunning);
