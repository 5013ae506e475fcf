/*
 * Turns host input into event records and hands them out by priority. Pump drains the host into
 * the queues of one shared State, and GetEvent, behind WaitNextEvent, GetNextEvent and EventAvail,
 * runs wheel handlers, searches the queues and sleeps until something turns up or the time is
 * over. Activate, update and auto-key events are not queued by host input but worked out at the
 * moment of asking. The mouse calls poll the same State, so a tracking loop and the event loop see
 * the same button and the same waiting events.
 */
#include "toolbox/events/Events.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <map>

#include "toolbox/quickdraw/Cursors.h"
#include "toolbox/hosts/Host.h"
#include "toolbox/quickdraw/QuickDraw.h"
#include "toolbox/hosts/Screen.h"

// Its pointers are null until a layer installs them, and each use here tests for that.
EventSources gEventSources;

namespace {

constexpr size_t kQueueSize = 64;      // the oldest event is dropped beyond this
constexpr uint32_t kKeyThresh = 24;    // ticks before a held key repeats
constexpr uint32_t kKeyRepThresh = 6;  // ticks between repeats
constexpr uint32_t kDoubleTime = 30;
constexpr uint32_t kCaretTime = 30;
// Capping a wait at this value keeps deadline minus now within a signed 32-bit number, even when
// the tick count wraps.
constexpr uint32_t kMaxSleep = 0x7FFFFFFF;
constexpr uint32_t kTickMs = 17;

struct Handler {
  EventHandlerProcPtr proc;
  void* userData;
};

// Suspend, resume and high-level events have queues of their own because they rank below updates;
// these queues have no size limit, unlike the main one.
struct State {
  std::deque<EventRecord> queue;      // mouse, key, disk and posted events
  std::deque<EventRecord> highLevel;  // high-level events
  std::deque<EventRecord> osEvents;   // suspend and resume
  std::deque<HostEvent> wheels;       // wheel turns not yet handed out
  Point mouse{};
  bool button = false;
  uint16_t modifiers = 0;
  bool keyHeld = false;
  uint32_t heldMessage = 0;
  uint32_t nextRepeat = 0;
  std::map<WindowRef, Handler> wheelHandlers;
};

// Built on first use, so it does not depend on the order in which globals are initialised.
State& S() {
  static State s;
  return s;
}

uint32_t Now() { return GetHost()->Ticks(); }

EventModifiers CurrentModifiers() {
  return EventModifiers(S().modifiers | (S().button ? 0 : btnState));
}

EventRecord MakeEvent(EventKind what, uintptr_t message, uint32_t when) {
  return EventRecord{what, message, when, S().mouse, CurrentModifiers()};
}

void Enqueue(const EventRecord& e) {
  State& s = S();
  if (s.queue.size() >= kQueueSize) s.queue.pop_front();
  s.queue.push_back(e);
}

void TakeHostEvent(const HostEvent& h) {
  if (h.kind == HostEventKind::screenResized) {
    ScreenSizeChanged();
    if (gEventSources.screenResized) gEventSources.screenResized();
    return;
  }
  State& s = S();
  // Position and modifiers are stored before any record is made, because MakeEvent reads them from
  // the State.
  if (h.where.h != s.mouse.h || h.where.v != s.mouse.v) NoteMouseMoved();
  s.mouse = h.where;
  s.modifiers = h.modifiers;
  // The character sits in the low byte and the key code above it: Return, character 0x0D on key
  // 0x24, gives 0x240D.
  uint32_t message = h.charCode | uint32_t(h.keyCode) << 8;
  switch (h.kind) {
    case HostEventKind::mouseDown:
      s.button = true;
      Enqueue(MakeEvent(mouseDown, 0, h.when));
      break;
    case HostEventKind::mouseUp:
      s.button = false;
      Enqueue(MakeEvent(mouseUp, 0, h.when));
      break;
    case HostEventKind::keyDown:
      Enqueue(MakeEvent(keyDown, message, h.when));
      s.keyHeld = true;
      s.heldMessage = message;
      // A key pressed at tick 100 first repeats at 124; a newer key press takes over the
      // repeating.
      s.nextRepeat = h.when + kKeyThresh;
      break;
    case HostEventKind::keyUp:
      Enqueue(MakeEvent(keyUp, message, h.when));
      // Only key codes are compared, since the character can change while the key is held: "A"
      // goes down with Shift, and "a" comes up once Shift is released.
      if (s.keyHeld && ((s.heldMessage ^ message) & keyCodeMask) == 0) s.keyHeld = false;
      break;
    case HostEventKind::wheel: s.wheels.push_back(h); break;
    case HostEventKind::focusIn:
    case HostEventKind::focusOut: {
      uint32_t flags = h.kind == HostEventKind::focusIn ? resumeFlag | convertClipboardFlag : 0;
      s.osEvents.push_back(MakeEvent(osEvt, uint32_t(suspendResumeMessage) << 24 | flags, h.when));
      // A release that happens while another program has the focus may not be seen here, so the
      // repeat is stopped now.
      s.keyHeld = false;
      break;
    }
    case HostEventKind::quitRequest: PostHighLevelEvent('aevt', 'quit'); break;
    case HostEventKind::screenResized: break;
    case HostEventKind::mouseMoved: break;
  }
}

// Takes every input the host and the outside have ready, without waiting.
void Pump() {
  HostEvent h;
  while (GetHost()->WaitEvent(&h, 0)) TakeHostEvent(h);
  if (gEventSources.outside) gEventSources.outside(0);
}

// A poll of the mouse: what was drawn is shown, the host counts a turn of a
// busy loop, and its input is taken.
void Poll() {
  FlushScreen();
  GetHost()->Spin();
  Pump();
}

// ---- Wheel events ----

struct WheelEvent {
  uint32_t modifiers;
  EventMouseWheelAxis axis;
  int32_t delta;
  Point where;
};

void DispatchWheels() {
  State& s = S();
  while (!s.wheels.empty()) {
    HostEvent h = s.wheels.front();
    // The turn leaves the queue before its handler runs, so a handler that itself asks for events
    // does not get the same turn again.
    s.wheels.pop_front();
    // Turns with no window lookup, no window below them or no handler are dropped.
    if (!gEventSources.windowAt) continue;
    WindowRef window = gEventSources.windowAt(h.where);
    auto it = s.wheelHandlers.find(window);
    if (!window || it == s.wheelHandlers.end()) continue;
    WheelEvent e{h.modifiers, EventMouseWheelAxis(h.wheelAxis), h.wheelDelta, h.where};
    // The event lives on this stack frame, so the reference is good only during the call.
    it->second.proc(nullptr, reinterpret_cast<EventRef>(&e), it->second.userData);
  }
}

// ---- Looking for an event in the classic order ----

bool FromQueue(std::deque<EventRecord>& q, EventMask mask, EventRecord* event, bool remove) {
  for (auto it = q.begin(); it != q.end(); ++it) {
    // High-level events have kind 23, beyond a 16-bit mask, so they are matched by bit 10; the
    // other kinds use their own number.
    if (!(mask & (1u << (it->what == kHighLevelEvent ? 10 : it->what)))) continue;
    *event = *it;
    if (remove) q.erase(it);
    return true;
  }
  return false;
}

// Tries the sources from highest rank to lowest and stops at the first match. With remove false
// nothing is used up, so the same event can be found again.
bool FindEvent(EventMask mask, EventRecord* event, bool remove, RgnHandle mouseRgn) {
  State& s = S();
  uint32_t now = Now();
  if ((mask & activMask) && gEventSources.activate) {
    *event = MakeEvent(activateEvt, 0, now);
    if (gEventSources.activate(event, remove)) return true;
  }
  if (FromQueue(s.queue, mask, event, remove)) return true;
  // The signed difference stays right when the tick count wraps past zero.
  if ((mask & autoKeyMask) && s.keyHeld && int32_t(now - s.nextRepeat) >= 0) {
    *event = MakeEvent(autoKey, s.heldMessage, now);
    // The next repeat is counted from the time this one is taken, so a slow program does not get a
    // burst of overdue repeats.
    if (remove) s.nextRepeat = now + kKeyRepThresh;
    return true;
  }
  if ((mask & updateMask) && gEventSources.update) {
    *event = MakeEvent(updateEvt, 0, now);
    if (gEventSources.update(event)) return true;
  }
  if (mask & osMask) {
    if (FromQueue(s.osEvents, osMask, event, remove)) return true;
    // Made afresh at each look while the pointer is outside the region, so it comes back until the
    // caller passes a region that holds the pointer.
    if (mouseRgn && !PtInRgn(s.mouse, mouseRgn)) {
      *event = MakeEvent(osEvt, uintptr_t(mouseMovedMessage) << 24, now);
      return true;
    }
  }
  return FromQueue(s.highLevel, mask, event, remove);
}

// What has been drawn is shown first, as the program may now sleep. At least one full search is
// made even with a sleep of 0.
Boolean GetEvent(EventMask mask, EventRecord* event, uint32_t sleep, RgnHandle mouseRgn, bool remove) {
  FlushScreen();
  Pump();
  Host* host = GetHost();
  uint32_t deadline = Now() + std::min(sleep, kMaxSleep);
  for (;;) {
    DispatchWheels();
    if (FindEvent(mask, event, remove, mouseRgn)) return true;
    uint32_t now = Now();
    auto left = int32_t(deadline - now);
    if (left <= 0) break;
    State& s = S();
    // The sleep is cut short so that a held key's next repeat comes on time.
    if (s.keyHeld && (mask & autoKeyMask)) left = std::max(0, std::min(left, int32_t(s.nextRepeat - now)));
    // Outside events are looked for once a tick; a host that can deliver
    // no input leaves the waiting to them.
    if (gEventSources.outside) {
      // When something came from outside, the search starts again without sleeping.
      if (gEventSources.outside(host->InputPending() ? 0 : kTickMs)) continue;
      left = std::min(left, 1);
    }
    HostEvent h;
    if (host->WaitEvent(&h, uint32_t(left))) {
      TakeHostEvent(h);
      // Everything else that is ready is taken in before the next search, so rank decides between
      // events that arrived together.
      Pump();
    }
  }
  *event = MakeEvent(nullEvent, 0, Now());
  return false;
}

}  // namespace

Boolean WaitNextEvent(EventMask mask, EventRecord* event, uint32_t sleep, RgnHandle mouseRgn) {
  return GetEvent(mask, event, sleep, mouseRgn, true);
}

Boolean GetNextEvent(EventMask mask, EventRecord* event) { return GetEvent(mask, event, 0, nullptr, true); }

Boolean EventAvail(EventMask mask, EventRecord* event) { return GetEvent(mask, event, 0, nullptr, false); }

// Input is pumped first, so a quit request the host has only just delivered counts as well.
Boolean QuitEventPending() {
  Pump();
  const auto& events = S().highLevel;
  return std::any_of(events.begin(), events.end(), [](const EventRecord& e) {
    // The id is put together again from the halves PostHighLevelEvent stored; the 16-bit casts
    // keep a negative half from spreading its sign over the other.
    uint32_t id = uint32_t(uint16_t(e.where.v)) << 16 | uint16_t(e.where.h);
    return e.message == 'aevt' && id == 'quit';
  });
}

void FlushEvents(EventMask whichMask, EventMask stopMask) {
  auto& q = S().queue;
  for (auto it = q.begin(); it != q.end();) {
    EventMask bit = EventMask(1u << it->what);
    // The stop mask is tested first, so an event in both masks ends the flush and stays queued.
    if (stopMask & bit) break;
    it = (whichMask & bit) ? q.erase(it) : it + 1;
  }
  // Repeats of a held key are not in the queue, so they are ended by forgetting the key.
  if (whichMask & autoKeyMask) S().keyHeld = false;
}

OSErr PostEvent(EventKind kind, uint32_t message) {
  // Kinds above 15 have no bit of their own in a 16-bit mask.
  if (kind == nullEvent || kind > 15) return 1;  // evtNotEnb
  Enqueue(MakeEvent(kind, message, Now()));
  return noErr;
}

void PostHighLevelEvent(uint32_t eventClass, uint32_t eventID) {
  EventRecord e = MakeEvent(kHighLevelEvent, eventClass, Now());
  e.where = Point{int16_t(eventID >> 16), int16_t(eventID & 0xFFFF)};
  S().highLevel.push_back(e);
}

Boolean Button() {
  Poll();
  return S().button;
}

Boolean StillDown() {
  if (!Button()) return false;
  EventRecord e;
  // After a quick release and new press the button is down again, but the waiting events show that
  // the first press is over.
  return !FromQueue(S().queue, mDownMask | mUpMask, &e, false);
}

Boolean WaitMouseUpAt(Point* globalMouse) {
  const bool down = StillDown();
  *globalMouse = S().mouse;
  if (down) return true;
  EventRecord e;
  // The release is taken only when it is the first mouse event waiting; a mouse-down ahead of it
  // stays, and so does the release.
  if (FromQueue(S().queue, mDownMask | mUpMask, &e, false) && e.what == mouseUp) {
    FromQueue(S().queue, mUpMask, &e, true);
    *globalMouse = e.where;
  }
  return false;
}

Boolean WaitMouseUp() {
  Point ignored;
  return WaitMouseUpAt(&ignored);
}

void GetGlobalMouse(Point* mouseLoc) {
  Poll();
  *mouseLoc = S().mouse;
}

void GetMouse(Point* mouseLoc) {
  GetGlobalMouse(mouseLoc);
  GlobalToLocal(mouseLoc);
}

uint32_t GetCurrentKeyModifiers() {
  Pump();
  return S().modifiers;
}

// Queues, button and held key start afresh, while wheel handlers are carried over because they
// belong to windows, not to the host.
void ResetEventState() {
  std::map<WindowRef, Handler> handlers = std::move(S().wheelHandlers);
  S() = State();
  S().wheelHandlers = std::move(handlers);
}

uint32_t TickCount() { return Now(); }

void Delay(uint32_t ticks, uint32_t* finalTicks) {
  FlushScreen();
  Host* host = GetHost();
  uint32_t deadline = Now() + std::min(ticks, kMaxSleep);
  // The wait can end early on input, so the time left is worked out again each turn; input that
  // arrives is kept for later calls.
  for (int32_t left; (left = int32_t(deadline - Now())) > 0;) {
    HostEvent h;
    if (host->WaitEvent(&h, uint32_t(left))) TakeHostEvent(h);
  }
  if (finalTicks) *finalTicks = Now();
}

uint32_t GetDblTime() { return kDoubleTime; }
uint32_t GetCaretTime() { return kCaretTime; }
void SysBeep(int16_t) { GetHost()->Beep(); }

// ---- Wheel handlers ----

OSStatus InstallMouseWheelHandler(WindowRef window, EventHandlerProcPtr handler, void* userData) {
  if (!window || !handler) return paramErr;
  // A second handler for the same window replaces the first.
  S().wheelHandlers[window] = Handler{handler, userData};
  return noErr;
}

void RemoveMouseWheelHandler(WindowRef window) { S().wheelHandlers.erase(window); }

// Handlers are given nothing but wheel events, so class and kind are constants.
uint32_t GetEventClass(EventRef) { return kEventClassMouse; }
uint32_t GetEventKind(EventRef) { return kEventMouseWheelMoved; }

OSStatus GetEventParameter(EventRef event, EventParamName name, EventParamType desiredType,
                           EventParamType* actualType, uint32_t bufferSize, uint32_t* actualSize, void* outData) {
  auto* e = reinterpret_cast<const WheelEvent*>(event);
  const void* value;
  EventParamType type;
  uint32_t size;
  switch (name) {
    case kEventParamKeyModifiers: value = &e->modifiers, type = typeUInt32, size = 4; break;
    case kEventParamMouseWheelAxis: value = &e->axis, type = typeMouseWheelAxis, size = 2; break;
    case kEventParamMouseWheelDelta: value = &e->delta, type = typeSInt32, size = 4; break;
    case kEventParamMouseLocation: value = &e->where, type = typeQDPoint, size = sizeof(Point); break;
    default: return eventParameterNotFoundErr;
  }
  // The type must match exactly, as no conversion is made, and on failure none of the outputs is
  // written.
  if (desiredType != type || bufferSize < size) return errAECoercionFail;
  std::memcpy(outData, value, size);
  if (actualType) *actualType = type;
  if (actualSize) *actualSize = size;
  return noErr;
}
