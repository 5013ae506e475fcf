/*
 * Supplies activate and update events to the event code and maintains the window regions behind
 * updates. Activations are queued when the front window changes, while updates are found by
 * looking for a visible window whose update region is not empty. Invalidating adds to that region
 * and validating subtracts from it. Drawing is bracketed by BeginUpdate and EndUpdate, which limit
 * the port to the area that is due.
 */
#include <algorithm>
#include <deque>

#include "toolbox/quickdraw/QuickDraw.h"
#include "toolbox/windows/WindowRecord.h"

namespace {

struct Activation {
  WindowRef window;
  bool active;
};

struct ActivationState {
  // Compared with FrontWindow() to detect a change; null when no window is active.
  WindowRef active = nullptr;  // the window last made active
  std::deque<Activation> pending;
};

ActivationState& Activations() {
  static ActivationState s;
  return s;
}

// Without `remove` the entry stays queued, so a later call reports it again. Modifier bits other
// than activeFlag are kept.
Boolean NextActivate(EventRecord* event, Boolean remove) {
  auto& pending = Activations().pending;
  if (pending.empty()) return false;
  Activation a = pending.front();
  event->message = reinterpret_cast<uintptr_t>(a.window);
  event->modifiers = EventModifiers(a.active ? event->modifiers | activeFlag : event->modifiers & ~activeFlag);
  if (remove) pending.pop_front();
  return true;
}

// Nothing is dequeued: the same window is reported until its update region is emptied, normally by
// BeginUpdate.
Boolean NextUpdate(EventRecord* event) {
  for (WindowRef w : WindowList()) {
    if (!w->visible || EmptyRgn(w->update)) continue;
    event->message = reinterpret_cast<uintptr_t>(w);
    return true;
  }
  return false;
}

WindowRef WindowAt(Point global) {
  WindowRef w = nullptr;
  FindWindow(global, &w);
  return w;
}

}  // namespace

void InstallWindowEventSources() {
  gEventSources.activate = NextActivate;
  gEventSources.update = NextUpdate;
  gEventSources.windowAt = WindowAt;
  gEventSources.screenResized = ScreenResized;
}

void ActivateFrontWindow() {
  ActivationState& s = Activations();
  WindowRef front = FrontWindow();
  if (front == s.active) return;
  if (s.active) {
    HiliteWindow(s.active, false);
    // A window activated and deactivated before anyone looked hears of neither.
    auto unseen = std::find_if(s.pending.begin(), s.pending.end(),
                               [&s](const Activation& a) { return a.window == s.active && a.active; });
    if (unseen != s.pending.end()) {
      s.pending.erase(unseen);
    } else {
      s.pending.push_back(Activation{s.active, false});
    }
  }
  s.active = front;
  if (front) {
    HiliteWindow(front, true);
    s.pending.push_back(Activation{front, true});
  }
}

// Must run before the window is freed: the queue and `active` hold plain pointers, and the next
// ActivateFrontWindow would unhighlight the old one.
void ForgetWindowEvents(WindowRef w) {
  ActivationState& s = Activations();
  std::erase_if(s.pending, [w](const Activation& a) { return a.window == w; });
  if (s.active == w) s.active = nullptr;
}

namespace {

// Adds a local region of the window to its update region, or takes it out.
void ChangeUpdate(WindowRef w, RgnHandle local, bool add) {
  // Works on a copy, so the caller's region keeps its local coordinates. With pixLeft at -100,
  // local 5 becomes global 105.
  RgnHandle global = NewRgn();
  CopyRgn(local, global);
  OffsetRgn(global, int16_t(-w->port.pixLeft), int16_t(-w->port.pixTop));
  (add ? UnionRgn : DiffRgn)(w->update, global, w->update);
  DisposeRgn(global);
}

void ChangeUpdate(WindowRef w, const Rect* local, bool add) {
  RgnHandle rgn = NewRgn();
  RectRgn(rgn, local);
  ChangeUpdate(w, rgn, add);
  DisposeRgn(rgn);
}

}  // namespace

void InvalWindowRgn(WindowRef w, RgnHandle rgn) { ChangeUpdate(w, rgn, true); }
void ValidWindowRgn(WindowRef w, RgnHandle rgn) { ChangeUpdate(w, rgn, false); }
void InvalWindowRect(WindowRef w, const Rect* bounds) { ChangeUpdate(w, bounds, true); }
void ValidWindowRect(WindowRef w, const Rect* bounds) { ChangeUpdate(w, bounds, false); }

// Saves the visible region, then narrows it to the part due for drawing. Calls must not nest, as a
// second one would save the narrowed region.
void BeginUpdate(WindowRef w) {
  GrafPtr port = &w->port;
  CopyRgn(port->visRgn, w->savedVis);
  RgnHandle local = NewRgn();
  CopyRgn(w->update, local);
  OffsetRgn(local, int16_t(port->pixLeft), int16_t(port->pixTop));
  SectRgn(port->visRgn, local, port->visRgn);
  DisposeRgn(local);
  // Emptied before the drawing, so areas invalidated meanwhile are kept for the next update.
  SetEmptyRgn(w->update);
}

void EndUpdate(WindowRef w) { CopyRgn(w->savedVis, w->port.visRgn); }
