// The SDL host with SDL's off-screen driver, and under a virtual X server
// (when Xvfb is installed): what the window shows equals the screen.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "XWindowGrab.h"
#include "XvfbRun.h"
#include "toolbox/quickdraw/Cursors.h"
#include "toolbox/events/Events.h"
#include "toolbox/text/Fonts.h"
#include "toolbox/quickdraw/QuickDraw.h"
#include "toolbox/hosts/Screen.h"
#include "toolbox/hosts/SdlHost.h"

namespace {

// Colour bands, a circle and a line of text on the screen.
void DrawScene(int16_t width, int16_t height) {
  GrafPort port;
  OpenPort(&port);
  // Both ramps come from x. Red goes through a uint16_t cast, so on a 320-pixel screen it wraps: x
  // = 224 gives 67200, stored as 1664. Green falls to 3135 at x = 312 and stays positive.
  for (int16_t x = 0; x < width; x += 8) {
    RGBColor c{uint16_t(x * 300), uint16_t(0xFFFF - x * 200), 0x8000};
    RGBForeColor(&c);
    Rect band{0, x, height, int16_t(x + 8)};
    PaintRect(&band);
  }
  ForeColor(blackColor);
  Rect circle{10, 10, 60, 60};
  PaintOval(&circle);
  TextFont(applFont);
  TextSize(18);
  MoveTo(70, 40);
  DrawText("Qxf7#", 0, 5);
  ClosePort(&port);
}

// SDL reads these hints while it starts video and makes its window and renderer, so they are set
// before Open. On failure the result is null and the callers print error.
std::unique_ptr<SdlHost> OpenWith(const char* driver, int16_t w, int16_t h, std::string* error) {
  SDL_SetHint(SDL_HINT_VIDEODRIVER, driver);
  // SDL loads and unloads the GL drivers itself; the leak checker could not
  // name what they leave behind, so the tests draw without GL.
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  return SdlHost::Open(w, h, "SdlHostTest", error);
}

// An SDL host on the off-screen driver (or the dummy one), installed.
std::unique_ptr<SdlHost> OpenWithoutDisplay(int16_t w, int16_t h) {
  std::string error;
  std::unique_ptr<SdlHost> sdl = OpenWith("offscreen", w, h, &error);
  // The second attempt reuses error, so a failure of both drivers reports the dummy driver's
  // message. The null result then stops the calling test at its own ASSERT_TRUE.
  if (!sdl) sdl = OpenWith("dummy", w, h, &error);
  EXPECT_TRUE(sdl) << error;
  // The installed host is a raw pointer and the caller keeps ownership, so a test must end with
  // CloseHost while sdl is still alive.
  if (sdl) SetHost(sdl.get());
  return sdl;
}

// Uninstalls the host before destroying it, so the toolbox is not left pointing at a dead object.
// The driver hint is reset to let a later test choose its own; the two drawing hints stay set.
void CloseHost(std::unique_ptr<SdlHost>& sdl) {
  SetHost(nullptr);
  sdl.reset();
  SDL_ResetHint(SDL_HINT_VIDEODRIVER);
}

TEST(SdlHostTest, PresentsAFrameWithTheOffscreenDriver) {
  std::unique_ptr<SdlHost> sdl = OpenWithoutDisplay(320, 200);
  ASSERT_TRUE(sdl);
  EXPECT_EQ(ScreenPixMap().bounds.right, 320);
  DrawScene(320, 200);
  QDFlushPortBuffer(nullptr, nullptr);
  InitCursor();
  uint32_t before = TickCount();
  EventRecord e;
  WaitNextEvent(everyEvent, &e, 3, nullptr);
  // The wait asks for 3 ticks but only 2 are required, because the first count may be read just
  // before a tick changes.
  EXPECT_GE(TickCount(), before + 2);
  CloseHost(sdl);
}

SDL_Event KeyEvent(uint32_t window, Uint32 type, SDL_Scancode scan, SDL_Keycode sym, Uint16 mod) {
  SDL_Event e{};
  e.key.type = type;
  e.key.windowID = window;
  e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.scancode = scan;
  e.key.keysym.sym = sym;
  e.key.keysym.mod = mod;
  return e;
}

SDL_Event TextEvent(uint32_t window, const char* utf8) {
  SDL_Event e{};
  e.text.type = SDL_TEXTINPUT;
  e.text.windowID = window;
  // Copies at most one byte less than the field holds; the event was zeroed above, so the text
  // stays terminated even when it is cut.
  std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
  return e;
}

// The wheel handler below captures nothing, so it adds up its deltas here.
int gWheelDelta = 0;

TEST(SdlHostTest, TranslatesSdlEventsIntoMacEvents) {
  std::unique_ptr<SdlHost> sdl = OpenWithoutDisplay(320, 200);
  ASSERT_TRUE(sdl);
  gWheelDelta = 0;
  uint32_t id = sdl->WindowID();
  // A made-up window value. The windowAt stub returns the same value for any point, which ties the
  // wheel event to the handler installed on it.
  const WindowRef window = reinterpret_cast<WindowRef>(uintptr_t(1));
  gEventSources.windowAt = [](Point) { return reinterpret_cast<WindowRef>(uintptr_t(1)); };
  InstallMouseWheelHandler(
      window,
      [](EventHandlerCallRef, EventRef event, void*) {
        int32_t delta = 0;
        GetEventParameter(event, kEventParamMouseWheelDelta, typeSInt32, nullptr, 4, nullptr, &delta);
        gWheelDelta += delta;
        return OSStatus(noErr);
      },
      nullptr);

  // Eleven events go in and seven come out. The A key and its text "A" make one event, the emoji
  // types nothing, the wheel goes to the handler, and the B key names another window: 11 - 4 = 7.
  std::vector<SDL_Event> in = {
      KeyEvent(id, SDL_KEYDOWN, SDL_SCANCODE_Q, SDLK_q, KMOD_LCTRL),
      KeyEvent(id, SDL_KEYDOWN, SDL_SCANCODE_A, SDLK_a, KMOD_LSHIFT),
      TextEvent(id, "A"),
      TextEvent(id, "\xC3\xA9"),  // e-acute typed by composition
      TextEvent(id, "\xC5\x99"),  // r caron, which Mac Roman lacks: typed as r
      TextEvent(id, "\xF0\x9F\x98\x80"),  // an emoji: nothing typed
      KeyEvent(id, SDL_KEYDOWN, SDL_SCANCODE_HOME, SDLK_HOME, KMOD_LALT | KMOD_LGUI),
  };
  SDL_Event button{};
  button.button.type = SDL_MOUSEBUTTONDOWN;
  button.button.windowID = id;
  button.button.button = SDL_BUTTON_RIGHT;
  button.button.x = 30;
  button.button.y = 40;
  in.push_back(button);
  SDL_Event wheel{};
  wheel.wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.windowID = id;
  wheel.wheel.y = 2;
  in.push_back(wheel);
  SDL_Event other = KeyEvent(id + 99, SDL_KEYDOWN, SDL_SCANCODE_B, SDLK_b, 0);
  in.push_back(other);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  in.push_back(quit);
  for (SDL_Event& e : in) ASSERT_EQ(SDL_PushEvent(&e), 1);

  struct Got {
    EventKind what;
    uint32_t charCode, keyCode;
    uint16_t modifiers;
  };
  std::vector<Got> got;
  EventRecord e;
  // Collects until a wait of 2 ticks brings nothing. Key-ups are masked out, and btnState is
  // stripped so that the modifiers can be compared exactly.
  while (WaitNextEvent(everyEvent & ~keyUpMask, &e, 2, nullptr))
    got.push_back(Got{e.what, uint32_t(e.message & charCodeMask), uint32_t((e.message & keyCodeMask) >> 8),
                      uint16_t(e.modifiers & ~btnState)});
  ASSERT_EQ(got.size(), 7u);
  EXPECT_EQ(got[0].charCode, uint32_t('q'));
  EXPECT_EQ(got[0].keyCode, 0x0Cu);
  // The PC Control key arrives as the Mac command key; further down, Alt arrives as option and the
  // GUI key as control.
  EXPECT_EQ(got[0].modifiers, cmdKey);
  EXPECT_EQ(got[1].charCode, uint32_t('A'));
  EXPECT_EQ(got[1].modifiers, shiftKey);
  // 0x8E is e-acute in Mac Roman, converted from the two UTF-8 bytes.
  EXPECT_EQ(got[2].charCode, 0x8Eu);
  EXPECT_EQ(got[3].charCode, uint32_t('r'));
  EXPECT_EQ(got[4].charCode, 1u);
  EXPECT_EQ(got[4].keyCode, 115u);
  EXPECT_EQ(got[4].modifiers, optionKey | controlKey);
  EXPECT_EQ(got[5].what, mouseDown);
  // A right click is reported as a mouse-down with control held, the Mac form of a context click.
  EXPECT_EQ(got[5].modifiers & controlKey, controlKey);
  EXPECT_EQ(got[6].what, kHighLevelEvent);
  EXPECT_EQ(gWheelDelta, 2);

  RemoveMouseWheelHandler(window);
  // Puts the default sources back, or the windowAt stub would leak into later tests.
  gEventSources = EventSources();
  CloseHost(sdl);
}

TEST(SdlHostTest, UnderXvfbTheWindowShowsTheScreen) {
  // The test runs twice: the outer process only starts this same test under Xvfb and checks its
  // exit code, and the child does the drawing below.
  if (!InXvfbChild()) {
    if (!XvfbAvailable()) GTEST_SKIP() << "Xvfb is not installed";
    std::string output;
    EXPECT_EQ(RunTestUnderXvfb("SdlHostTest.UnderXvfbTheWindowShowsTheScreen", 60000, &output), 0) << output;
    return;
  }
  const int16_t w = 200, h = 120;
  std::string error;
  std::unique_ptr<SdlHost> sdl = OpenWith("x11", w, h, &error);
  ASSERT_TRUE(sdl) << error;
  SetHost(sdl.get());
  DrawScene(w, h);
  EventRecord e;
  WaitNextEvent(everyEvent, &e, 20, nullptr);  // lets the window appear
  // Marks the whole screen as changed, so the flush sends all of it to the window before the grab.
  NoteScreenDamage(0, 0, w, h);
  FlushScreen();

  std::vector<uint32_t> shown;
  ASSERT_TRUE(GrabSdlWindow(sdl->WindowID(), w, h, &shown));
  const PixMap& screen = ScreenPixMap();
  int different = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Rows are found by rowBytes, which may be wider than w pixels, while shown is packed. The
      // mask drops the top byte, which carries no colour.
      uint32_t drawn = reinterpret_cast<const uint32_t*>(screen.baseAddr + y * screen.rowBytes)[x] & 0xFFFFFF;
      different += shown[size_t(y * w + x)] != drawn;
    }
  EXPECT_EQ(different, 0);
  // The scene itself was shown, not an empty window.
  EXPECT_GT(std::count_if(shown.begin(), shown.end(), [&](uint32_t p) { return p != shown[0]; }), w * h / 2);
  // The host is uninstalled here because sdl destroys it when the test returns.
  SetHost(nullptr);
}

}  // namespace
