// Turns the platform's events into calls on the framework's objects: one
// step of the loop prepares the desktop, sets the cursor, waits for an
// event and dispatches it by kind, or runs the idle step when none came.
// Its one Apple-event handler takes every event and passes it up the chain
// of command from the gopher.
#pragma once

#include "foundation/CObject.h"
#include "toolbox/appleevents/AppleEvents.h"
#include "toolbox/events/Events.h"

class CSwitchboard : public CObject {
  DECLARE_CLASS(CSwitchboard)

 public:
  RgnHandle mouseRgn;  // the mouse leaving it makes a mouse-moved event

  // Installs the Apple-event handler for every class and ID; a failure to
  // install is raised.
  void ISwitchboard();
  // Removes the handler.
  void Dispose() override;

  virtual void DoMouseDown(EventRecord* event);
  virtual void DoMouseUp(EventRecord* event);
  // Key-down, auto-key and key-up.
  virtual void DoKeyEvent(EventRecord* event);
  virtual void DoDiskEvent(EventRecord*) {}
  virtual void DoUpdate(EventRecord* event);
  virtual void DoActivate(EventRecord* event);
  virtual void DoDeactivate(EventRecord* event);
  virtual void DoSuspend(EventRecord* event);
  virtual void DoResume(EventRecord* event);
  virtual void DoOtherEvent(EventRecord*) {}
  virtual void DoIdle(EventRecord* event);
  virtual void ProcessEvent();
  // Waits at most gSleepTime ticks; true when an event came.
  virtual Boolean GetAnEvent(EventRecord* event);
  virtual void DispatchEvent(EventRecord* event);
  // Through the Apple Event Manager to DoAppleEvent.
  virtual void DoHighLevelEvent(const EventRecord* event);
  // The chain's answer to one Apple event: its error result, or the code of
  // a failure raised while it was handled.
  virtual OSErr DoAppleEvent(const AppleEvent* event, AppleEvent* reply, int32_t refCon);
  // While an Apple-event exchange waits: events are handled as in the loop,
  // idle steps run; true when the user typed Command-period.
  virtual Boolean AppleEventIdle(EventRecord* event, int32_t* sleep, RgnHandle* theMouseRgn);

 private:
  // F1..F4: Undo, Cut, Copy, Paste when enabled; true when the key was one.
  Boolean DoFunctionKey(EventRecord* event);
  void DoMenuKey(EventRecord* event);
};

// The plain functions given to the Apple Event Manager; they call the
// application's switchboard.
OSErr AppleEventHandler(const AppleEvent* event, AppleEvent* reply, int32_t refCon);
Boolean AppleEventIdleProc(EventRecord* event, int32_t* sleep, RgnHandle* mouseRgn);
