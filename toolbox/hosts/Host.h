// The host: what the toolbox needs of the machine it runs on. The toolbox
// draws into one virtual screen; the host shows it, delivers input, keeps the
// clock and holds the text clipboard. SdlHost serves people, HeadlessHost
// tests and CI. Only the host implementations know the real display.
#pragma once

#include <cstdint>
#include <string>

#include "toolbox/quickdraw/QuickDrawTypes.h"

enum class HostEventKind : uint8_t {
  mouseDown,
  mouseUp,
  mouseMoved,
  keyDown,
  keyUp,
  wheel,
  focusIn,      // the program came to the front
  focusOut,     // another program came to the front
  quitRequest,  // the host window was asked to close
  screenResized,  // the host window has a new size, given as `where` (v height, h width)
};

struct HostEvent {
  HostEventKind kind = HostEventKind::mouseMoved;
  uint32_t when = 0;       // ticks
  Point where{};           // the mouse, in screen coordinates (screenResized: the size)
  uint16_t modifiers = 0;  // cmdKey, shiftKey, alphaLock, optionKey, controlKey bits
  uint8_t keyCode = 0;     // virtual key code
  uint8_t charCode = 0;    // Mac Roman character of the key, 0 when none
  int16_t wheelAxis = 1;   // 0 horizontal, 1 vertical
  int32_t wheelDelta = 0;  // positive: up or left
};

class Host {
 public:
  virtual ~Host() = default;

  // Size of the virtual screen in pixels (h = width, v = height).
  virtual Point ScreenSize() const = 0;
  // The largest size the screen may take when the host window grows: the
  // screen's pixels are made this large once, so that ports never move.
  virtual Point ScreenCapacity() const { return ScreenSize(); }
  // Shows the given rectangles of the screen's pixels.
  virtual void Present(const PixMap& screen, const Rect* changed, int count) = 0;
  // Waits at most `timeout` ticks for input; false when none came.
  virtual bool WaitEvent(HostEvent* event, uint32_t timeout) = 0;
  // The clock, in ticks of 1/60 s since the host started.
  virtual uint32_t Ticks() = 0;
  // Called by every busy loop that polls the mouse or the keyboard.
  virtual void Spin() {}
  // False when no input can come any more, so a wait for it would never end.
  virtual bool InputPending() { return true; }
  // Shows the cursor, or hides it when null.
  virtual void SetCursor(const Cursor* cursor) = 0;
  // The clipboard's text, UTF-8.
  virtual std::string ClipboardText() = 0;
  virtual void SetClipboardText(const std::string& utf8) = 0;
  // A picture for other programs, as PNG bytes, in place of the text; a
  // host without pictures on its clipboard leaves the clipboard alone.
  virtual void SetClipboardImage(const std::string& /*png*/) {}
  virtual void Beep() = 0;
  // Raises the program's window above those of other programs.
  virtual void BringToFront() {}
};

// The installed host. When none was installed, a headless host of
// 1024 x 768 pixels is made on first use.
Host* GetHost();
// Installs a host (null: back to the default) and sizes the screen for it.
// Ports made on the old screen must not be used afterwards.
void SetHost(Host* host);
// True while an installed host (not the default one) runs the screen.
bool IsHostInstalled();
