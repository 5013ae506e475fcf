// The Event Manager: the event queue fed by the host, WaitNextEvent in the
// classic order of events, the mouse and keyboard state, the tick clock, and
// the mouse-wheel handlers installed per window.
//
// Order in which WaitNextEvent, GetNextEvent and EventAvail look for an
// event: activate events, then mouse and key events in the order they
// happened, auto-key, update events, operating-system events (suspend and
// resume, then mouse-moved), high-level events, and finally the null event.
// Activate and update events come from the window layer through
// gEventSources.
//
// Keys: the Control key acts as Command and the Alt key as Option; the
// Super key stands for the Mac Control key.
#pragma once

#include <cstdint>

#include "toolbox/quickdraw/QuickDrawTypes.h"

typedef uint16_t EventKind;
typedef uint16_t EventMask;
typedef uint16_t EventModifiers;

enum : EventKind {
  nullEvent = 0,
  mouseDown = 1,
  mouseUp = 2,
  keyDown = 3,
  keyUp = 4,
  autoKey = 5,
  updateEvt = 6,
  diskEvt = 7,
  activateEvt = 8,
  osEvt = 15,
  kHighLevelEvent = 23,
};

enum : EventMask {
  mDownMask = 1 << mouseDown,
  mUpMask = 1 << mouseUp,
  keyDownMask = 1 << keyDown,
  keyUpMask = 1 << keyUp,
  autoKeyMask = 1 << autoKey,
  updateMask = 1 << updateEvt,
  diskMask = 1 << diskEvt,
  activMask = 1 << activateEvt,
  highLevelEventMask = 1 << 10,
  osMask = 1 << 15,
  everyEvent = 0xFFFF,
};

enum : uint32_t {
  charCodeMask = 0x000000FF,
  keyCodeMask = 0x0000FF00,
  osEvtMessageMask = 0xFF000000,
  mouseMovedMessage = 0xFA,
  suspendResumeMessage = 0x01,
  resumeFlag = 1,
  convertClipboardFlag = 2,
};

enum : EventModifiers {
  activeFlag = 0x0001,
  btnState = 0x0080,  // set while the mouse button is up
  cmdKey = 0x0100,
  shiftKey = 0x0200,
  alphaLock = 0x0400,
  optionKey = 0x0800,
  controlKey = 0x1000,
};

// message is wide enough for a window reference; the operating-system
// event codes sit in its bits 24 to 31 as in a 32-bit message.
struct EventRecord {
  EventKind what;
  uintptr_t message;
  uint32_t when;
  Point where;  // global
  EventModifiers modifiers;
};

Boolean WaitNextEvent(EventMask mask, EventRecord* event, uint32_t sleep, RgnHandle mouseRgn);
Boolean GetNextEvent(EventMask mask, EventRecord* event);
Boolean EventAvail(EventMask mask, EventRecord* event);  // looks without taking
// A quit event ('aevt' 'quit') waits in the queue; it stays there.
Boolean QuitEventPending();
// Removes queued events of whichMask up to the first event of stopMask.
void FlushEvents(EventMask whichMask, EventMask stopMask);
OSErr PostEvent(EventKind kind, uint32_t message);
// Queues a high-level event: message = event class, where = event id
// (high word in v, low word in h).
void PostHighLevelEvent(uint32_t eventClass, uint32_t eventID);

Boolean Button();
Boolean StillDown();    // the button is down and no mouse event waits
Boolean WaitMouseUp();  // as StillDown; takes the waiting mouse-up
// As WaitMouseUp, with where the mouse is in global coordinates; after a
// release, where it was released, though the mouse may have moved since.
Boolean WaitMouseUpAt(Point* globalMouse);
void GetMouse(Point* mouseLoc);  // in the current port's coordinates
void GetGlobalMouse(Point* mouseLoc);
uint32_t GetCurrentKeyModifiers();  // the modifier bits of the keys held now

// Drops all input state; used when the host changes.
void ResetEventState();

uint32_t TickCount();
void Delay(uint32_t ticks, uint32_t* finalTicks);
uint32_t GetDblTime();
uint32_t GetCaretTime();
void SysBeep(int16_t duration);

// Sources of the events that belong to windows; installed by the window
// layer. activate gives the next activate event and takes it when remove is
// true; update gives the next window that needs drawing (it stays pending
// until drawn). outside, installed by the Apple Event Manager while it
// expects events from outside the process, queues those that came and
// returns true when there were any; it waits for them at most waitMs
// milliseconds of real time, which it is asked to do only while the host can
// deliver no input.
typedef struct OpaqueWindowPtr* WindowRef;
struct EventSources {
  Boolean (*activate)(EventRecord* event, Boolean remove) = nullptr;
  Boolean (*update)(EventRecord* event) = nullptr;
  WindowRef (*windowAt)(Point global) = nullptr;
  Boolean (*outside)(uint32_t waitMs) = nullptr;
  // The screen took a new size: what is on it is laid out and drawn again.
  void (*screenResized)() = nullptr;
};
extern EventSources gEventSources;

// ---- Mouse-wheel handlers ----

typedef struct OpaqueEventRef* EventRef;
typedef struct OpaqueEventHandlerCallRef* EventHandlerCallRef;
typedef OSStatus (*EventHandlerProcPtr)(EventHandlerCallRef call, EventRef event, void* userData);
typedef uint32_t EventParamName;
typedef uint32_t EventParamType;
typedef uint16_t EventMouseWheelAxis;

enum : uint32_t {
  kEventClassMouse = 'mous',
  kEventMouseWheelMoved = 10,
  kEventParamKeyModifiers = 'kmod',
  kEventParamMouseWheelAxis = 'mwax',
  kEventParamMouseWheelDelta = 'mwdl',
  kEventParamMouseLocation = 'mloc',
  typeUInt32 = 'magn',
  typeSInt32 = 'long',
  typeMouseWheelAxis = 'mwax',
  typeQDPoint = 'QDpt',
};
enum : EventMouseWheelAxis { kEventMouseWheelAxisX = 0, kEventMouseWheelAxisY = 1 };
enum : OSStatus { eventParameterNotFoundErr = -9870, errAECoercionFail = -1700 };

// The handler runs while WaitNextEvent, GetNextEvent or EventAvail looks for
// events, for wheel turns over the window. One handler per window.
OSStatus InstallMouseWheelHandler(WindowRef window, EventHandlerProcPtr handler, void* userData);
void RemoveMouseWheelHandler(WindowRef window);
uint32_t GetEventClass(EventRef event);
uint32_t GetEventKind(EventRef event);
// Copies a parameter of the event; eventParameterNotFoundErr when the event
// has none of that name, errAECoercionFail for another type or a buffer too
// small.
OSStatus GetEventParameter(EventRef event, EventParamName name, EventParamType desiredType,
                           EventParamType* actualType, uint32_t bufferSize, uint32_t* actualSize, void* outData);
