// Turns the platform's events into calls on the framework's objects: one
// step of the loop prepares the desktop, sets the cursor, waits for an
// event and dispatches it by kind, or runs the idle step when none came.
#pragma once

#include "foundation/CObject.h"
#include "toolbox/events/Events.h"

class CSwitchboard : public CObject {
  DECLARE_CLASS(CSwitchboard)

 public:
  RgnHandle mouseRgn;  // the mouse leaving it makes a mouse-moved event

  void ISwitchboard();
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
  virtual void DoHighLevelEvent(const EventRecord* event);

 private:
  // F1..F4: Undo, Cut, Copy, Paste when enabled; true when the key was one.
  Boolean DoFunctionKey(EventRecord* event);
  void DoMenuKey(EventRecord* event);
};
