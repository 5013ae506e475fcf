// The host for people: one SDL window showing the virtual screen 1:1.
#pragma once

#include <memory>
#include <string>

#include "toolbox/hosts/Host.h"

class SdlHost : public Host {
 public:
  // Opens the window; null (and the reason in *error) when SDL cannot.
  static std::unique_ptr<SdlHost> Open(int16_t width, int16_t height, const std::string& title, std::string* error);
  // The same with the size chosen from the usable area of the main display
  // (without the desktop's panels; 1024 x 768 when SDL cannot tell it).
  static std::unique_ptr<SdlHost> Open(Point (*chooseSize)(Point desktop), const std::string& title,
                                       std::string* error);
  ~SdlHost() override;
  SdlHost(const SdlHost&) = delete;
  SdlHost& operator=(const SdlHost&) = delete;

  Point ScreenSize() const override;
  Point ScreenCapacity() const override;
  void Present(const PixMap& screen, const Rect* changed, int count) override;
  bool WaitEvent(HostEvent* event, uint32_t timeout) override;
  uint32_t Ticks() override;
  void SetCursor(const Cursor* cursor) override;
  std::string ClipboardText() override;
  void SetClipboardText(const std::string& utf8) override;
  void Beep() override;
  void BringToFront() override;

  // The SDL id of the window, for tests that look at what was shown.
  uint32_t WindowID() const;

 private:
  struct Impl;
  static std::unique_ptr<SdlHost> OpenWindow(int16_t width, int16_t height, const std::string& title,
                                             std::string* error);
  explicit SdlHost(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};
