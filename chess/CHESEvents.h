// Chess-engine Apple events (class 'CHES'), both ways.
//
// Sending: an engine application is found among the running processes or
// launched with 'CHES' 'init' as its launch event; each message is one
// event whose direct parameter '----' (type 'TEXT', no terminating zero)
// holds the message text. Send modes and time-outs (ticks):
//   'newg' 'stbd'          wait for the reply, 600
//   'move' 'canc'          wait for the reply, 300
//   'srch'                 queue the reply, 300: the answer comes later as an
//                          'aevt' 'ansr' event whose return id is gReturnID
//   'aevt' 'quit'          no reply, 60
//   any other ('disp', …)  no reply, 300
// A reply text that begins "error: " is handed back as it stands with
// result 0: the engine object turns it into -1702.
//
// Serving: DoCHESEvent carries out a request received from another program
// on a game object of its own with the built-in engine (ChessAction).
#pragma once

#include <cstdint>

#include "toolbox/appleevents/AppleEvents.h"
#include "toolbox/files/Files.h"
#include "toolbox/processes/Processes.h"

// Reply texts read by SendMessage are cut to this many bytes.
constexpr int kCHESReplyMax = 255;
// Request texts read by DoCHESEvent are cut to this many bytes.
constexpr int kCHESRequestMax = 4000;

// Return id of the last search request sent or received; 0 after any other
// message is sent.
extern int32_t gReturnID;
// Called by AEIdleProc and AEFilterProc while a send waits, when set.
extern AEIdleProcPtr gAEIdleProc;
extern AEFilterProcPtr gAEFilterProc;

// Sends one message ('quit' goes as 'aevt' 'quit') to the process that
// `target` addresses; `text` (null: none) becomes the direct parameter.
// For the messages that wait, `reply` (null: not wanted, else room for
// kCHESReplyMax + 1 bytes) receives the reply text. Every step is logged to
// the play log; a failed send is logged and its error returned.
OSErr SendMessage(AEDesc* target, uint32_t message, char* text, char* reply);

// Finds the running application of `spec` (aliases resolved) or launches
// it with 'CHES' 'init'; *process is its process number and *wasRunning
// tells which. Without toFront a running one stays where it is and a
// launched one starts behind this program. A launch error is raised.
OSErr LaunchApp(FSSpec* spec, Boolean toFront, ProcessSerialNumber* process, Boolean* wasRunning);

// Sends eventClass/eventID with `text` (null: none) as parameter `keyword`
// to the running *process (brought to the front unless launchControl holds
// launchDontSwitch), or launches `spec` with that event as its launch event
// and returns the new process in *process. The first error met.
OSErr LaunchAppWithEventAndString(Boolean running, FSSpec* spec, ProcessSerialNumber* process,
                                  uint32_t eventClass, uint32_t eventID, uint32_t keyword, char* text,
                                  uint16_t launchFileFlags, uint16_t launchControl);

// Given with every send: they hand over to gAEIdleProc and gAEFilterProc;
// without them the wait goes on (false) and every event is accepted (true).
Boolean AEIdleProc(EventRecord* event, int32_t* sleep, RgnHandle* mouseRgn);
Boolean AEFilterProc(EventRecord* event, int32_t returnID, int32_t transactionID, const AEDesc* sender);

// The play-log line of a failed send.
void LogSendError(OSErr err);

// Answers a received 'CHES' request: reads its id and text, runs
// ChessAction and puts its answer into the reply's direct parameter.
// A missing parameter or a reply that cannot be filled is returned.
OSErr DoCHESEvent(const AEDesc* event, AEDesc* reply, int32_t refCon);

// Carries out one request on the server's game object (made by 'init',
// disposed by 'disp'; without it every other request does nothing).
// `out` has room for kCHESReplyMax + 1 bytes and receives the reply text.
void ChessAction(int32_t message, char* text, char* out);
