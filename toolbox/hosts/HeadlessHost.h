// A host without a display, for tests and CI: a fixed screen, a virtual tick
// clock and scripted input.
//
// The clock moves only when the program waits (an event wait or Delay runs
// the clock forward to the next scripted input or to the end of the wait),
// when it polls the mouse (each poll is one tick), and in busy loops that
// read the clock over and over (one tick per 100 reads).
//
// Scripted input is queued with a due time: each Post call queues an input
// at the script time, which starts at the current tick and moves forward
// with ScriptWait.
#pragma once

#include <deque>
#include <string>

#include "toolbox/hosts/Host.h"

class HeadlessHost : public Host {
 public:
  // The screen may grow up to the capacity (no less than its size).
  HeadlessHost(int16_t width = 1024, int16_t height = 768, int16_t capacityWidth = 0, int16_t capacityHeight = 0);

  Point ScreenSize() const override { return size_; }
  Point ScreenCapacity() const override { return capacity_; }
  void Present(const PixMap& screen, const Rect* changed, int count) override;
  bool WaitEvent(HostEvent* event, uint32_t timeout) override;
  uint32_t Ticks() override;
  void Spin() override;
  void SetCursor(const Cursor* cursor) override;
  // Only scripted input can come.
  bool InputPending() override { return !script_.empty(); }
  std::string ClipboardText() override { return clipboard_; }
  void SetClipboardText(const std::string& utf8) override {
    clipboard_ = utf8;
    clipboardImage_.clear();
  }
  void SetClipboardImage(const std::string& png) override {
    clipboard_.clear();
    clipboardImage_ = png;
  }
  const std::string& ClipboardImage() const { return clipboardImage_; }
  void Beep() override { ++beeps_; }
  void BringToFront() override { ++raises_; }

  // ---- Script ----
  void ScriptWait(uint32_t ticks);  // later inputs come this much later
  void MouseMove(Point where);
  void MouseDown(Point where, uint16_t modifiers = 0);
  void MouseUp(Point where, uint16_t modifiers = 0);
  void Click(Point where, uint16_t modifiers = 0);  // down, then up one tick later
  void KeyDown(uint8_t keyCode, uint8_t charCode, uint16_t modifiers = 0);
  void KeyUp(uint8_t keyCode, uint8_t charCode, uint16_t modifiers = 0);
  // Down and up of the key that types a Mac Roman character on a US
  // keyboard (Shift added where the character needs it).
  void TypeChar(uint8_t charCode, uint16_t modifiers = 0);
  void Wheel(Point where, int16_t axis, int32_t delta, uint16_t modifiers = 0);
  void Focus(bool front);
  void RequestQuit();
  // The host window is resized by the user to this size.
  void Resize(int16_t width, int16_t height);
  size_t PendingInput() const { return script_.size(); }

  // ---- What the program did ----
  uint32_t Now() const { return now_; }
  void AdvanceClock(uint32_t ticks) { now_ += ticks; }
  int Beeps() const { return beeps_; }
  int Raises() const { return raises_; }  // times the program was brought to the front
  int Frames() const { return frames_; }
  bool CursorVisible() const { return cursorVisible_; }
  const Cursor& LastCursor() const { return cursor_; }
  // Writes the screen, or the port rectangle of a port, as a PNG file.
  bool SnapshotScreen(const std::string& path) const;
  bool SnapshotPort(GrafPtr port, const std::string& path) const;

 private:
  void Post(HostEvent e);
  void PostInput(HostEventKind kind, Point where, uint16_t modifiers, uint8_t keyCode = 0, uint8_t charCode = 0);

  Point size_;
  Point capacity_;
  uint32_t now_ = 0;
  uint32_t scriptTime_ = 0;
  uint32_t clockReads_ = 0;
  Point mouse_{};
  std::deque<HostEvent> script_;
  std::string clipboard_;
  std::string clipboardImage_;  // PNG
  int beeps_ = 0;
  int raises_ = 0;
  int frames_ = 0;
  bool cursorVisible_ = true;
  Cursor cursor_{};
};
