// Stand-ins until the Apple-event transport is linked in: every
// Apple-event engine fails to launch.
#include "chess/CHESEvents.h"
#include "chess/CSearchObj.h"

OSErr SendMessage(AEDesc*, unsigned long, char*, char*) { return kEngineNotUnderstood; }

OSErr LaunchApp(FSSpec*, Boolean, ProcessSerialNumber*, Boolean*) { return kEngineLaunchErr; }
