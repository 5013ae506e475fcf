/*
 * Owns the control records and the per-window lists that hold them, and keeps the screen in step
 * with changes. Setters update the record and then call Redraw, which skips hidden controls.
 * Changes that move, shrink or remove a control call Uncover first, while the record still holds
 * the old rectangle and visibility. List order serves both drawing and hit-testing: later controls
 * are drawn over earlier ones and are found first.
 */
#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <unordered_map>

#include "toolbox/controls/ControlRecord.h"
#include "toolbox/quickdraw/QuickDraw.h"

namespace {

// Each window's controls in the order they were made; a window without
// controls has no entry.
std::unordered_map<WindowRef, std::vector<ControlRef>>& ControlLists() {
  // Allocated once and not deleted, so code running during exit can still use it.
  static auto* lists = new std::unordered_map<WindowRef, std::vector<ControlRef>>;  // reachable to exit
  return *lists;
}

const std::vector<ControlRef>& ControlsOf(WindowRef window) {
  // A shared empty list lets callers loop over a window without controls, and a lookup adds no
  // entry to the map.
  static const std::vector<ControlRef> none;
  auto it = ControlLists().find(window);
  return it == ControlLists().end() ? none : it->second;
}

bool IsKnownProc(int16_t procID) {
  return procID == pushButProc || procID == checkBoxProc || procID == radioButProc || procID == scrollBarProc ||
         procID == kControlProgressBarProc || IsPopupButton(procID);
}

void Redraw(ControlRef c) {
  if (c->visible) DrawControlNow(c);
}

// Erases the control's place and marks it for an update.
void Uncover(ControlRef c) {
  // A hidden control has nothing on screen, and erasing its place could wipe out what is drawn
  // there.
  if (!c->visible) return;
  GrafPtr saved;
  GetPort(&saved);
  SetPortWindowPort(c->window);
  EraseRect(&c->bounds);
  SetPort(saved);
  // The update lets whatever lay beneath the control be drawn again.
  InvalWindowRect(c->window, &c->bounds);
}

void SetTitle(ControlRef c, ConstStr255Param title) {
  // The length byte is copied along with the text; a null title becomes an empty one.
  if (title)
    std::memcpy(c->title, title, size_t(title[0]) + 1);
  else
    c->title[0] = 0;
}

}  // namespace

ControlRef NewControl(WindowRef window, const Rect* bounds, ConstStr255Param title, Boolean visible, int16_t value,
                      int16_t min, int16_t max, int16_t procID, SRefCon refCon) {
  if (!IsKnownProc(procID)) return nullptr;
  auto* c = new (std::nothrow) OpaqueControlRef;
  if (!c) return nullptr;
  c->window = window;
  c->bounds = *bounds;
  c->procID = procID;
  c->min = min;
  // A maximum below the minimum is raised to it, so 5 and 2 give the range 5 to 5. The clamp below
  // needs this order.
  c->max = std::max(min, max);
  c->value = std::clamp(value, c->min, c->max);
  c->visible = visible;
  c->refCon = refCon;
  SetTitle(c, title);
  // Passes the raw arguments, because c->max may have been raised: menu ID 128 with title width 60
  // leaves 128 in c->max, while the call still receives 60.
  if (IsPopupButton(procID) && !AttachPopupMenu(c, min, max)) {
    delete c;
    return nullptr;
  }
  // Listed only once nothing more can fail, so the failure path above just deletes the record.
  ControlLists()[window].push_back(c);
  Redraw(c);
  return c;
}

void DisposeControl(ControlRef c) {
  // Needs the record's window, bounds and visibility, so it comes before the deletion.
  Uncover(c);
  auto it = ControlLists().find(c->window);
  std::erase(it->second, c);
  // Keeps the rule that a window without controls has no entry. The iterator is valid here because
  // the control was listed under its window when made.
  if (it->second.empty()) ControlLists().erase(it);
  if (c->ownsPopupMenu) DisposeMenu(c->popupMenu);
  delete c;
}

// Looks the list up afresh on each pass, since disposing of the last control removes the list
// itself.
void KillControls(WindowRef window) {
  while (!ControlsOf(window).empty()) DisposeControl(ControlsOf(window).back());
}

void DrawControls(WindowRef window) {
  for (ControlRef c : ControlsOf(window)) Redraw(c);
}

void Draw1Control(ControlRef c) { Redraw(c); }

void HiliteControl(ControlRef c, ControlPartCode part) {
  // Tracking sets the hilite on every poll, so this avoids repainting while nothing changes.
  if (c->hilite == part) return;
  c->hilite = part;
  Redraw(c);
}

ControlPartCode GetControlHilite(ControlRef c) { return c->hilite; }
Boolean IsControlActive(ControlRef c) { return c->hilite != kControlInactivePart; }

void ShowControl(ControlRef c) {
  if (c->visible) return;
  c->visible = true;
  Redraw(c);
}

void HideControl(ControlRef c) {
  // Must precede clearing visible, because Uncover does nothing for a hidden control.
  Uncover(c);
  c->visible = false;
}

Boolean IsControlVisible(ControlRef c) { return c->visible; }

OSErr SetWindowDefaultButton(WindowRef window, ControlRef control) {
  // A null control passes and clears the default from the whole window.
  if (control && control->window != window) return paramErr;
  for (ControlRef c : ControlsOf(window)) {
    bool isDefault = c == control;
    // Skips controls whose state stays the same, so just the old and new default are redrawn.
    if (c->isDefault == isDefault) continue;
    c->isDefault = isDefault;
    Redraw(c);
  }
  return noErr;
}

OSErr GetWindowDefaultButton(WindowRef window, ControlRef* control) {
  *control = nullptr;
  // SetWindowDefaultButton leaves at most one control marked, so the order of the search does not
  // matter.
  for (ControlRef c : ControlsOf(window))
    if (c->isDefault) *control = c;
  return noErr;
}

void SetControlValue(ControlRef c, int16_t value) {
  // Clamping before the comparison means that setting 150 on a control already at its maximum of
  // 100 redraws nothing.
  value = std::clamp(value, c->min, c->max);
  if (value == c->value) return;
  c->value = value;
  if (IsPopupButton(c->procID) && (c->procID & kControlPopupVariableWidthVariant)) {
    // The old box is erased before the right edge moves; otherwise a narrower new item would leave
    // part of the wider box behind.
    Uncover(c);
    c->bounds.right = int16_t(c->bounds.left + PopupWidthForValue(c));
  }
  Redraw(c);
}

int16_t GetControlValue(ControlRef c) { return c->value; }

void SetControlMinimum(ControlRef c, int16_t min) {
  c->min = min;
  // The new minimum wins and pushes the maximum up if needed: range 0 to 5 with minimum 10 becomes
  // 10 to 10, and the value follows.
  c->max = std::max(c->max, min);
  c->value = std::clamp(c->value, c->min, c->max);
  Redraw(c);
}

int16_t GetControlMinimum(ControlRef c) { return c->min; }

void SetControlMaximum(ControlRef c, int16_t max) {
  c->max = max;
  // Mirrors SetControlMinimum: here the new maximum wins and pulls the minimum down.
  c->min = std::min(c->min, max);
  c->value = std::clamp(c->value, c->min, c->max);
  Redraw(c);
}

int16_t GetControlMaximum(ControlRef c) { return c->max; }

void SetControlTitle(ControlRef c, ConstStr255Param title) {
  SetTitle(c, title);
  Redraw(c);
}

void SetControlTitleWithCFString(ControlRef c, CFStringRef title) {
  std::string text = StringObjectMacRoman(title);
  Str255 pascal;
  // A length byte can't hold more than 255, so longer text is cut there.
  pascal[0] = uint8_t(std::min<size_t>(text.size(), 255));
  std::memcpy(pascal + 1, text.data(), pascal[0]);
  SetControlTitle(c, pascal);
}

// Copies the length byte and the used characters; bytes after them in the caller's buffer are
// untouched.
void GetControlTitle(ControlRef c, Str255 title) { std::memcpy(title, c->title, size_t(c->title[0]) + 1); }
void SetControlReference(ControlRef c, SRefCon data) { c->refCon = data; }
SRefCon GetControlReference(ControlRef c) { return c->refCon; }
void SetControlAction(ControlRef c, ControlActionUPP action) { c->action = action; }
ControlActionUPP GetControlAction(ControlRef c) { return c->action; }
int16_t GetControlVariant(ControlRef c) { return c->procID; }
WindowRef GetControlOwner(ControlRef c) { return c->window; }

Rect* GetControlBounds(ControlRef c, Rect* bounds) {
  *bounds = c->bounds;
  return bounds;
}

void MoveControl(ControlRef c, int16_t h, int16_t v) {
  Uncover(c);
  // Offsets by the distance from the old corner, which keeps the size: moving left from 20 to h 50
  // shifts both sides by 30.
  OffsetRect(&c->bounds, int16_t(h - c->bounds.left), int16_t(v - c->bounds.top));
  Redraw(c);
}

void SizeControl(ControlRef c, int16_t w, int16_t h) {
  Uncover(c);
  c->bounds.right = int16_t(c->bounds.left + w);
  c->bounds.bottom = int16_t(c->bounds.top + h);
  Redraw(c);
}

ControlPartCode TestControl(ControlRef c, Point testPoint) {
  // Stops tracking and FindControl from reacting to a hidden or inactive control; PartAt itself
  // ignores both states.
  if (!c->visible || c->hilite == kControlInactivePart) return kControlNoPart;
  return PartAt(c, testPoint);
}

ControlPartCode FindControl(Point testPoint, WindowRef window, ControlRef* control) {
  *control = nullptr;
  const auto& list = ControlsOf(window);
  // Runs from the last made to the first, so where controls overlap the one drawn on top gets the
  // click.
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    // kControlNoPart is zero, so a miss falls through to the next control.
    if (ControlPartCode part = TestControl(*it, testPoint)) {
      *control = *it;
      return part;
    }
  }
  return kControlNoPart;
}
