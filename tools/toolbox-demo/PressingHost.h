// A host that passes everything to another one; once armed, it presses the
// mouse the first time the program waits for input and lets it go at the
// release tick (never when 0). The demos use it to pull down a menu on a
// real display; "menu open" is printed once the pressed menu shows.
#pragma once

#include <cstdio>
#include <string>

#include "toolbox/hosts/Host.h"

class PressingHost : public Host {
 public:
  explicit PressingHost(Host& to) : to_(to) {}

  void Arm(Point press, Point release, uint32_t releaseTick) {
    press_ = press;
    release_ = release;
    releaseTick_ = releaseTick;
    stage_ = Stage::armed;
  }

  Point ScreenSize() const override { return to_.ScreenSize(); }
  void Present(const PixMap& screen, const Rect* changed, int count) override { to_.Present(screen, changed, count); }
  bool WaitEvent(HostEvent* event, uint32_t timeout) override {
    if (stage_ == Stage::armed && timeout > 0) return Scripted(HostEventKind::mouseDown, press_, Stage::pressed, event);
    if (stage_ == Stage::pressed && releaseTick_ && int32_t(Ticks() - releaseTick_) >= 0)
      return Scripted(HostEventKind::mouseUp, release_, Stage::released, event);
    return to_.WaitEvent(event, timeout);
  }
  uint32_t Ticks() override { return to_.Ticks(); }
  // The first poll after the press comes from the tracking, with the menu drawn and shown.
  void Spin() override {
    to_.Spin();
    if (stage_ == Stage::pressed && !announced_) {
      std::puts("menu open");
      std::fflush(stdout);
      announced_ = true;
    }
  }
  void SetCursor(const Cursor* cursor) override { to_.SetCursor(cursor); }
  std::string ClipboardText() override { return to_.ClipboardText(); }
  void SetClipboardText(const std::string& utf8) override { to_.SetClipboardText(utf8); }
  void Beep() override { to_.Beep(); }

 private:
  enum class Stage { idle, armed, pressed, released };

  bool Scripted(HostEventKind kind, Point where, Stage next, HostEvent* event) {
    *event = HostEvent{};
    event->kind = kind;
    event->when = Ticks();
    event->where = where;
    stage_ = next;
    return true;
  }

  Host& to_;
  Point press_{}, release_{};
  uint32_t releaseTick_ = 0;
  Stage stage_ = Stage::idle;
  bool announced_ = false;
};
