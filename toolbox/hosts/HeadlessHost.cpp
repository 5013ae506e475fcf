/*
 * Plays a queue of timed inputs against a virtual tick clock and records what the program does in
 * return. The input methods build an event and pass it to Post, which stamps it with the script
 * time and appends it; WaitEvent later takes events from the front and moves the clock to their
 * due time. Script time never falls behind the clock when an event is queued, so the queue stays
 * in due order. Snapshots write the current pixels as PNG files.
 */
#include "toolbox/hosts/HeadlessHost.h"

#include <algorithm>

#include "toolbox/events/Events.h"
#include "toolbox/events/KeyCodes.h"
#include "toolbox/hosts/PngWriter.h"
#include "toolbox/quickdraw/QDRaster.h"
#include "toolbox/hosts/Screen.h"

namespace {
constexpr uint32_t kReadsPerTick = 100;
}

// Point takes the vertical value first. A capacity left at 0 becomes the size itself.
HeadlessHost::HeadlessHost(int16_t width, int16_t height, int16_t capacityWidth, int16_t capacityHeight)
    : size_{height, width}, capacity_{std::max(height, capacityHeight), std::max(width, capacityWidth)} {}

void HeadlessHost::Present(const PixMap&, const Rect*, int count) {
  if (count > 0) ++frames_;
}

bool HeadlessHost::WaitEvent(HostEvent* event, uint32_t timeout) {
  clockReads_ = 0;
  // The signed difference keeps the order right when the tick count wraps: with now_ 0xFFFFFFF0
  // and timeout 0x20 the wait ends at 0x10, and an event due at 5 gives -11, so it is delivered.
  if (!script_.empty() && int32_t(script_.front().when - (now_ + timeout)) <= 0) {
    *event = script_.front();
    script_.pop_front();
    // A resize carries the new size as its point.
    if (event->kind == HostEventKind::screenResized) size_ = event->where;
    // An overdue event must not turn the clock back.
    if (int32_t(event->when - now_) > 0) now_ = event->when;
    return true;
  }
  now_ += timeout;
  return false;
}

uint32_t HeadlessHost::Ticks() {
  // The 100th read in a row already returns the new tick; a wait or Spin starts the count again.
  if (++clockReads_ >= kReadsPerTick) {
    clockReads_ = 0;
    ++now_;
  }
  return now_;
}

void HeadlessHost::Spin() {
  clockReads_ = 0;
  ++now_;
}

void HeadlessHost::SetCursor(const Cursor* cursor) {
  cursorVisible_ = cursor != nullptr;
  if (cursor) cursor_ = *cursor;
}

void HeadlessHost::ScriptWait(uint32_t ticks) {
  // Waits count from the present once the clock has passed the script: script time 10, clock 50
  // and a wait of 5 give 55, not 15.
  if (int32_t(scriptTime_ - now_) < 0) scriptTime_ = now_;
  scriptTime_ += ticks;
}

void HeadlessHost::Post(HostEvent e) {
  if (int32_t(scriptTime_ - now_) < 0) scriptTime_ = now_;
  e.when = scriptTime_;
  mouse_ = e.where;
  script_.push_back(e);
}

void HeadlessHost::PostInput(HostEventKind kind, Point where, uint16_t modifiers, uint8_t keyCode, uint8_t charCode) {
  HostEvent e;
  e.kind = kind;
  e.where = where;
  e.modifiers = modifiers;
  e.keyCode = keyCode;
  e.charCode = charCode;
  Post(e);
}

void HeadlessHost::MouseMove(Point where) { PostInput(HostEventKind::mouseMoved, where, 0); }

void HeadlessHost::MouseDown(Point where, uint16_t modifiers) { PostInput(HostEventKind::mouseDown, where, modifiers); }

void HeadlessHost::MouseUp(Point where, uint16_t modifiers) { PostInput(HostEventKind::mouseUp, where, modifiers); }

void HeadlessHost::Click(Point where, uint16_t modifiers) {
  MouseDown(where, modifiers);
  ScriptWait(1);
  MouseUp(where, modifiers);
}

void HeadlessHost::KeyDown(uint8_t keyCode, uint8_t charCode, uint16_t modifiers) {
  PostInput(HostEventKind::keyDown, mouse_, modifiers, keyCode, charCode);
}

void HeadlessHost::KeyUp(uint8_t keyCode, uint8_t charCode, uint16_t modifiers) {
  PostInput(HostEventKind::keyUp, mouse_, modifiers, keyCode, charCode);
}

void HeadlessHost::TypeChar(uint8_t charCode, uint16_t modifiers) {
  bool shifted = false;
  uint8_t code = KeyCodeForChar(charCode, &shifted);
  if (shifted) modifiers |= shiftKey;
  KeyDown(code, charCode, modifiers);
  KeyUp(code, charCode, modifiers);
}

void HeadlessHost::Wheel(Point where, int16_t axis, int32_t delta, uint16_t modifiers) {
  HostEvent e;
  e.kind = HostEventKind::wheel;
  e.where = where;
  e.wheelAxis = axis;
  e.wheelDelta = delta;
  e.modifiers = modifiers;
  Post(e);
}

void HeadlessHost::Focus(bool front) {
  PostInput(front ? HostEventKind::focusIn : HostEventKind::focusOut, mouse_, 0);
}

void HeadlessHost::RequestQuit() { PostInput(HostEventKind::quitRequest, mouse_, 0); }

void HeadlessHost::Resize(int16_t width, int16_t height) {
  HostEvent e;
  e.kind = HostEventKind::screenResized;
  e.where = Point{height, width};
  // Post takes every event's point as the mouse position, but here it is a size, so the old
  // position is put back for later key and focus events.
  const Point mouse = mouse_;
  Post(e);
  mouse_ = mouse;
}

bool HeadlessHost::SnapshotScreen(const std::string& path) const {
  const PixMap& screen = ScreenPixMap();
  return WritePng(path, screen, 0, 0, size_.h, size_.v);
}

bool HeadlessHost::SnapshotPort(GrafPtr port, const std::string& path) const {
  const Rect& r = port->portRect;
  // Subtracting the pixel origin turns port coordinates into image ones: left 0 with pixLeft -40
  // starts at column 40.
  return WritePng(path, DeviceImage(port), r.left - port->pixLeft, r.top - port->pixTop, r.right - port->pixLeft,
                  r.bottom - port->pixTop);
}
