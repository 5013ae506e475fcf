// A window to edit text in, with scripted keys and clicks, for the tests of
// both text engines. Text is set in the monospaced font so that every
// character has the same advance.
#pragma once

#include <string>

#include "DisplayTest.h"
#include "toolbox/events/Events.h"
#include "toolbox/text/Fonts.h"
#include "toolbox/windows/Windows.h"

class TextWindowTest : public DisplayTest {
 protected:
  static constexpr Rect kContent{30, 10, 230, 310};  // global
  WindowRef window = nullptr;
  int16_t advance = 0;  // of every character of the monospaced font
  FontInfo info{};

  void SetUp() override {
    DisplayTest::SetUp();
    window = NewCWindow(nullptr, &kContent, reinterpret_cast<const unsigned char*>("\4Text"), true, plainDBox,
                        kFirstWindowOfClass, false, nullptr);
    SetPortWindowPort(window);
    TextFont(kFontIDMono);
    TextSize(10);
    advance = CharWidth('m');
    GetFontInfo(&info);
  }
  void TearDown() override {
    DisposeWindow(window);
    gEventSources = EventSources();
    DisplayTest::TearDown();
  }

  // Whether any pixel of r in the current port is not white.
  static bool Ink(const Rect& r) {
    for (int16_t v = r.top; v < r.bottom; ++v)
      for (int16_t h = r.left; h < r.right; ++h)
        if (Probe(h, v) != kWhite) return true;
    return false;
  }
  int16_t LineHeight() const { return int16_t(info.ascent + info.descent + info.leading); }
  static Point Global(Point local) { return Point{int16_t(local.v + kContent.top), int16_t(local.h + kContent.left)}; }

  // Scripts the keys that type `text` and hands each key-down to `key`
  // with its character and modifiers.
  template <class KeyHandler>
  void Type(const std::string& text, KeyHandler key, uint16_t modifiers = 0) {
    for (char c : text) host.TypeChar(uint8_t(c), modifiers);
    DeliverKeys(key);
  }
  // Hands every scripted key-down to `key`.
  template <class KeyHandler>
  void DeliverKeys(KeyHandler key) {
    EventRecord e;
    while (host.PendingInput() > 0 || EventAvail(keyDownMask | keyUpMask, &e))
      if (WaitNextEvent(keyDownMask | keyUpMask, &e, 1, nullptr) && e.what == keyDown)
        key(uint8_t(e.message & charCodeMask), e.modifiers);
  }
  // Scripts a click (press, then release `hold` ticks later, optionally
  // somewhere else), takes the mouse-down and hands it to `click` in local
  // coordinates with its modifiers and time.
  template <class ClickHandler>
  void Click(Point local, ClickHandler click, uint16_t modifiers = 0, Point release = Point{-1, -1},
             uint32_t hold = 1) {
    if (release.h < 0) release = local;
    host.MouseDown(Global(local), modifiers);
    host.ScriptWait(hold);
    host.MouseMove(Global(release));
    host.ScriptWait(hold);
    host.MouseUp(Global(release), modifiers);
    EventRecord e;
    ASSERT_TRUE(WaitNextEvent(mDownMask, &e, 600, nullptr));
    GlobalToLocal(&e.where);
    click(e.where, e.modifiers, e.when);
    EXPECT_FALSE(EventAvail(mUpMask, &e)) << "the mouse-up was left in the queue";
  }
};
