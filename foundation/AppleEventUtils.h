// Free functions over the Process Manager and the Apple Event Manager:
// finding a running application by its signature, addressing an event to a
// process, sending without a reply value, opening an item with the desktop,
// and copying the sample games. They return OS error codes and raise
// nothing.
#pragma once

#include "toolbox/appleevents/AppleEvents.h"
#include "toolbox/processes/Processes.h"

// process null: this process. paramErr for a null info record; asks for
// neither the name nor the application file.
OSErr MoreProcGetProcessInformation(const ProcessSerialNumber* process, ProcessInfoRec* info);
// The first running process with this signature and file type; paramErr
// for a null out, else the error that ended the walk (procNotFound).
OSErr MoreProcFindProcessBySignature(OSType signature, OSType fileType, ProcessSerialNumber* process);
// AEDisposeDesc; the descriptor is then the null descriptor.
OSErr MoreAEDisposeDesc(AEDesc* desc);
OSErr MoreAECreateAppleEventProcessTarget(const ProcessSerialNumber* process, AEEventClass eventClass,
                                          AEEventID eventID, AppleEvent* event);
OSErr MoreAECreateAppleEventSignatureTarget(OSType fileType, OSType signature, AEEventClass eventClass,
                                            AEEventID eventID, AppleEvent* event);
// With an idle function: waits for the reply and answers its 'errn' when it
// has one. Without: sends with no reply and answers 0 once it is sent.
OSErr MoreAESendEventNoReturnValue(AEIdleProcPtr idle, const AppleEvent* event);

// Opens the item with the desktop's opener program (xdg-open on $PATH),
// started with the item's path as its one argument; procNotFound when there
// is no opener. The opener decides which window comes to the front.
OSErr FinderOpenObject(const FSSpec* spec, Boolean bringToFront);
// Copies the sample-games folder's contents, sidecars included, into the
// games folder and waits for the copy, so that the folder is complete when
// it is first read. Nothing is copied when a folder's path cannot be made.
void CopySampleGames();
