// The one place that knows SDL. It shows the screen's changed rectangles
// through a streaming texture and turns SDL events into host events:
//   - left button: mouse down/up; right button: the same with the Control
//     modifier (a contextual click); other buttons are ignored;
//   - motion: mouse moved; wheel: axis 1 (vertical, positive up) or 0
//     (horizontal, positive right) with the notch count;
//   - keys: Mac virtual key codes from the key's position, the character
//     from the text the key typed (Mac Roman) or, with Command or for
//     special keys, from the key itself; SDL's own key repeat is dropped
//     (the Event Manager makes auto-key events);
//   - Control -> Command, Alt -> Option, Super -> Control, Shift, Caps Lock;
//   - focus gained/lost -> resume/suspend; close or quit -> quit request;
//     exposure -> the whole screen is shown again; a new size of the
//     window (the user resized or maximised it) -> the screen's new size,
//     within the desktop's size, which the screen's pixels are made for.
// Events of other windows are dropped.
#include "toolbox/hosts/SdlHost.h"

#include <SDL.h>

#include <algorithm>
#include <deque>
#include <map>
#include <vector>

#include "toolbox/memory/Endian.h"
#include "toolbox/events/Events.h"
#include "toolbox/events/KeyCodes.h"
#include "toolbox/text/MacRomanGlyphMap.h"
#include "toolbox/text/TextEncoding.h"

namespace {

// Ties a key's position to its Mac key code. A nonzero charCode wins over typed text.
struct ScanKey {
  SDL_Scancode scan;
  uint8_t code;
  uint8_t charCode;  // 0: the character comes from the typed text
};

// Keys by position; characters for keys that type none.
constexpr ScanKey kScanKeys[] = {
    {SDL_SCANCODE_A, 0x00, 0},    {SDL_SCANCODE_S, 0x01, 0},    {SDL_SCANCODE_D, 0x02, 0},
    {SDL_SCANCODE_F, 0x03, 0},    {SDL_SCANCODE_H, 0x04, 0},    {SDL_SCANCODE_G, 0x05, 0},
    {SDL_SCANCODE_Z, 0x06, 0},    {SDL_SCANCODE_X, 0x07, 0},    {SDL_SCANCODE_C, 0x08, 0},
    {SDL_SCANCODE_V, 0x09, 0},    {SDL_SCANCODE_B, 0x0B, 0},    {SDL_SCANCODE_Q, 0x0C, 0},
    {SDL_SCANCODE_W, 0x0D, 0},    {SDL_SCANCODE_E, 0x0E, 0},    {SDL_SCANCODE_R, 0x0F, 0},
    {SDL_SCANCODE_Y, 0x10, 0},    {SDL_SCANCODE_T, 0x11, 0},    {SDL_SCANCODE_1, 0x12, 0},
    {SDL_SCANCODE_2, 0x13, 0},    {SDL_SCANCODE_3, 0x14, 0},    {SDL_SCANCODE_4, 0x15, 0},
    {SDL_SCANCODE_6, 0x16, 0},    {SDL_SCANCODE_5, 0x17, 0},    {SDL_SCANCODE_EQUALS, 0x18, 0},
    {SDL_SCANCODE_9, 0x19, 0},    {SDL_SCANCODE_7, 0x1A, 0},    {SDL_SCANCODE_MINUS, 0x1B, 0},
    {SDL_SCANCODE_8, 0x1C, 0},    {SDL_SCANCODE_0, 0x1D, 0},    {SDL_SCANCODE_RIGHTBRACKET, 0x1E, 0},
    {SDL_SCANCODE_O, 0x1F, 0},    {SDL_SCANCODE_U, 0x20, 0},    {SDL_SCANCODE_LEFTBRACKET, 0x21, 0},
    {SDL_SCANCODE_I, 0x22, 0},    {SDL_SCANCODE_P, 0x23, 0},    {SDL_SCANCODE_L, 0x25, 0},
    {SDL_SCANCODE_J, 0x26, 0},    {SDL_SCANCODE_APOSTROPHE, 0x27, 0},
    {SDL_SCANCODE_K, 0x28, 0},    {SDL_SCANCODE_SEMICOLON, 0x29, 0},
    {SDL_SCANCODE_BACKSLASH, 0x2A, 0},                          {SDL_SCANCODE_COMMA, 0x2B, 0},
    {SDL_SCANCODE_SLASH, 0x2C, 0},  {SDL_SCANCODE_N, 0x2D, 0},  {SDL_SCANCODE_M, 0x2E, 0},
    {SDL_SCANCODE_PERIOD, 0x2F, 0}, {SDL_SCANCODE_GRAVE, 0x32, 0}, {SDL_SCANCODE_SPACE, kVK_Space, 0},
    {SDL_SCANCODE_RETURN, kVK_Return, kReturnCharCode},
    {SDL_SCANCODE_TAB, kVK_Tab, kTabCharCode},
    {SDL_SCANCODE_BACKSPACE, kVK_Delete, kBackspaceCharCode},
    {SDL_SCANCODE_ESCAPE, kVK_Escape, kEscapeCharCode},
    {SDL_SCANCODE_KP_ENTER, kVK_ANSI_KeypadEnter, kEnterCharCode},
    {SDL_SCANCODE_LEFT, kVK_LeftArrow, kLeftArrowCharCode},
    {SDL_SCANCODE_RIGHT, kVK_RightArrow, kRightArrowCharCode},
    {SDL_SCANCODE_UP, kVK_UpArrow, kUpArrowCharCode},
    {SDL_SCANCODE_DOWN, kVK_DownArrow, kDownArrowCharCode},
    {SDL_SCANCODE_HOME, kVK_Home, kHomeCharCode},
    {SDL_SCANCODE_END, kVK_End, kEndCharCode},
    {SDL_SCANCODE_PAGEUP, kVK_PageUp, kPageUpCharCode},
    {SDL_SCANCODE_PAGEDOWN, kVK_PageDown, kPageDownCharCode},
    {SDL_SCANCODE_DELETE, kVK_ForwardDelete, kDeleteCharCode},
    {SDL_SCANCODE_INSERT, kVK_Help, kHelpCharCode},
    {SDL_SCANCODE_F1, kVK_F1, kFunctionKeyCharCode},            {SDL_SCANCODE_F2, kVK_F2, kFunctionKeyCharCode},
    {SDL_SCANCODE_F3, kVK_F3, kFunctionKeyCharCode},            {SDL_SCANCODE_F4, kVK_F4, kFunctionKeyCharCode},
    {SDL_SCANCODE_F5, kVK_F5, kFunctionKeyCharCode},            {SDL_SCANCODE_F6, kVK_F6, kFunctionKeyCharCode},
    {SDL_SCANCODE_F7, kVK_F7, kFunctionKeyCharCode},            {SDL_SCANCODE_F8, kVK_F8, kFunctionKeyCharCode},
    {SDL_SCANCODE_F9, kVK_F9, kFunctionKeyCharCode},            {SDL_SCANCODE_F10, kVK_F10, kFunctionKeyCharCode},
    {SDL_SCANCODE_F11, kVK_F11, kFunctionKeyCharCode},          {SDL_SCANCODE_F12, kVK_F12, kFunctionKeyCharCode},
};

// Null for a position that is not in the table; Key still reports such a key.
const ScanKey* FindScanKey(SDL_Scancode scan) {
  for (const ScanKey& k : kScanKeys)
    if (k.scan == scan) return &k;
  return nullptr;
}

// The Ctrl, Shift, Alt and GUI masks each cover the left and the right key, so either one sets the
// Mac bit.
uint16_t MacModifiers(uint16_t mod) {
  uint16_t m = 0;
  if (mod & KMOD_CTRL) m |= cmdKey;
  if (mod & KMOD_SHIFT) m |= shiftKey;
  if (mod & KMOD_ALT) m |= optionKey;
  if (mod & KMOD_GUI) m |= controlKey;
  if (mod & KMOD_CAPS) m |= alphaLock;
  return m;
}

// The first character of UTF-8 text in Mac Roman; a letter Mac Roman lacks
// gives the first letter of its Latin spelling; 0 when it has none.
uint8_t FirstMacRoman(const char* utf8) {
  size_t pos = 0;
  char32_t cp;
  // Decoding moves pos past the first character, so pos is also its length in bytes for the
  // transliteration below.
  if (!DecodeUTF8(utf8, &pos, &cp)) return 0;
  int mac = MacRomanForCodePoint(cp);
  if (mac > 0) return uint8_t(mac);
  const std::string latin = UTF8ToMacRomanTransliterated(std::string_view(utf8, pos));
  // A question mark here counts as having no Latin spelling.
  return latin.empty() || latin[0] == '?' ? 0 : uint8_t(latin[0]);
}

// The character a key gives without typed text (with Command held): its
// unshifted character, shifted by the US layout when Shift is down.
uint8_t KeyCharacter(SDL_Keycode sym, bool shift) {
  // SDL key codes of printing keys are their ASCII characters; codes such as those of the arrows
  // lie far above 0x7F and give 0.
  if (sym < 0x20 || sym >= 0x7F) return 0;
  return shift ? ShiftedChar(uint8_t(sym)) : uint8_t(sym);
}

}  // namespace

// The SDL objects and the queue between SDL and the toolbox. Translate and its helpers append host
// events to pending, and WaitEvent takes them from the front. One SDL event may yield none, one or
// two host events.
struct SdlHost::Impl {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  // The part of the screen now shown, which follows the window's size up to the capacity.
  Point size{};
  // Fixed once the window is open. The texture has this size, so a larger window needs no new
  // texture.
  Point capacity{};
  uint64_t startMs = 0;
  std::deque<HostEvent> pending;
  // Cursors made so far, keyed by image, mask and hot spot, so that setting the same one again
  // makes nothing new. They are owned here and freed in the destructor.
  std::map<std::vector<uint16_t>, SDL_Cursor*> cursors;

  // Frees what depends on the window before the window, and leaves the video subsystem until last.
  // The null tests let it clean up after an opening that failed halfway; the final call balances
  // InitVideo.
  ~Impl() {
    for (auto& [key, cursor] : cursors) SDL_FreeCursor(cursor);
    if (texture) SDL_DestroyTexture(texture);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  // Multiplies before dividing to keep parts of a second: 500 ms gives 500 * 60 / 1000 = 30 ticks.
  // The product is 64 bits wide, so it does not overflow before the cast.
  uint32_t Now() const { return uint32_t((SDL_GetTicks64() - startMs) * 60 / 1000); }

  // Fills in what all events share. Point takes v before h, hence y before x. The modifiers are
  // those held now, at translation.
  HostEvent Base(HostEventKind kind, int32_t x, int32_t y) {
    HostEvent e;
    e.kind = kind;
    e.when = Now();
    e.where = Point{int16_t(y), int16_t(x)};
    e.modifiers = MacModifiers(uint16_t(SDL_GetModState()));
    return e;
  }

  // For events that carry no position of their own: uses the last mouse position SDL knows.
  HostEvent MousePosition(HostEventKind kind) {
    int x = 0, y = 0;
    SDL_GetMouseState(&x, &y);
    return Base(kind, x, y);
  }

  void Key(const SDL_KeyboardEvent& k) {
    if (k.repeat) return;
    HostEvent e = MousePosition(k.type == SDL_KEYDOWN ? HostEventKind::keyDown : HostEventKind::keyUp);
    // The event's own modifiers replace those from Base, since the keys held may have changed
    // while the event waited in the queue.
    e.modifiers = MacModifiers(k.keysym.mod);
    const ScanKey* key = FindScanKey(k.keysym.scancode);
    bool shift = k.keysym.mod & KMOD_SHIFT;
    // A key outside the table is still sent, with the code 0xFF.
    e.keyCode = key ? key->code : 0xFF;
    if (key && key->charCode) {
      e.charCode = key->charCode;
    } else if (k.type == SDL_KEYDOWN && !(e.modifiers & (cmdKey | controlKey))) {
      // The typed text follows the key in the same batch of events.
      SDL_Event text;
      // Brings newly arrived input into SDL's queue, so that the key's text can be found there.
      SDL_PumpEvents();
      // Takes the text event out of the queue. Left there, it would reach Text later and the same
      // character would be typed twice.
      if (SDL_PeepEvents(&text, 1, SDL_GETEVENT, SDL_TEXTINPUT, SDL_TEXTINPUT) == 1)
        e.charCode = FirstMacRoman(text.text.text);
      else
        e.charCode = KeyCharacter(k.keysym.sym, shift);
    } else {
      // Key releases come here, and so do keys with Command or Control. Ctrl+C, for example, has
      // cmdKey set by MacModifiers and yields the character c with key code 0x08.
      e.charCode = KeyCharacter(k.keysym.sym, shift);
    }
    pending.push_back(e);
  }

  // Text typed without a key of its own (composed characters).
  void Text(const SDL_TextInputEvent& t) {
    uint8_t c = FirstMacRoman(t.text);
    // Text with neither a Mac Roman character nor a Latin spelling produces no event.
    if (!c) return;
    // Sends a full press: a key down and then a key up, both with the same time, place and
    // character.
    HostEvent e = MousePosition(HostEventKind::keyDown);
    bool shifted = false;
    e.keyCode = KeyCodeForChar(c, &shifted);
    e.charCode = c;
    pending.push_back(e);
    e.kind = HostEventKind::keyUp;
    pending.push_back(e);
  }

  void Translate(const SDL_Event& ev) {
    switch (ev.type) {
      // This event names no window, so there is no window ID to compare.
      case SDL_QUIT: pending.push_back(MousePosition(HostEventKind::quitRequest)); return;
      case SDL_WINDOWEVENT:
        if (ev.window.windowID != SDL_GetWindowID(window)) return;
        switch (ev.window.event) {
          case SDL_WINDOWEVENT_CLOSE: pending.push_back(MousePosition(HostEventKind::quitRequest)); return;
          case SDL_WINDOWEVENT_FOCUS_GAINED: pending.push_back(MousePosition(HostEventKind::focusIn)); return;
          case SDL_WINDOWEVENT_FOCUS_LOST: pending.push_back(MousePosition(HostEventKind::focusOut)); return;
          // The texture still holds the last pixels presented, so it can be drawn again without
          // asking the toolbox, and no host event is queued.
          case SDL_WINDOWEVENT_EXPOSED: Show(); return;
          case SDL_WINDOWEVENT_SIZE_CHANGED: {
            // data1 is the width and data2 the height. With a capacity of 1920 x 1080, a window of
            // 2000 x 900 gives a screen of 1920 x 900.
            const Point wanted{int16_t(std::min<int>(ev.window.data2, capacity.v)),
                               int16_t(std::min<int>(ev.window.data1, capacity.h))};
            // Growing further beyond the capacity leaves the screen's size as it is, so nothing is
            // reported.
            if (wanted.h == size.h && wanted.v == size.v) return;
            // Stored before the event is queued, so ScreenSize() already gives the new size when
            // the toolbox handles the event.
            size = wanted;
            HostEvent e = MousePosition(HostEventKind::screenResized);
            // Replaces the mouse position that MousePosition filled in.
            e.where = size;
            pending.push_back(e);
            return;
          }
          default: return;
        }
      case SDL_MOUSEMOTION:
        if (ev.motion.windowID == SDL_GetWindowID(window))
          pending.push_back(Base(HostEventKind::mouseMoved, ev.motion.x, ev.motion.y));
        return;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        const SDL_MouseButtonEvent& b = ev.button;
        if (b.windowID != SDL_GetWindowID(window) || (b.button != SDL_BUTTON_LEFT && b.button != SDL_BUTTON_RIGHT))
          return;
        HostEvent e = Base(b.type == SDL_MOUSEBUTTONDOWN ? HostEventKind::mouseDown : HostEventKind::mouseUp, b.x, b.y);
        // Added to the keys really held, on press and release alike, so Shift with the right
        // button gives both modifiers.
        if (b.button == SDL_BUTTON_RIGHT) e.modifiers |= controlKey;
        pending.push_back(e);
        return;
      }
      case SDL_MOUSEWHEEL: {
        const SDL_MouseWheelEvent& w = ev.wheel;
        if (w.windowID != SDL_GetWindowID(window)) return;
        // SDL reports reversed values for a flipped wheel; the factor turns them back, so a
        // flipped -2 becomes 2.
        int flip = w.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1;
        // One SDL event can move both axes. Each axis that moved gets its own host event, the
        // vertical one first.
        if (w.y) {
          HostEvent e = MousePosition(HostEventKind::wheel);
          e.wheelAxis = 1;
          e.wheelDelta = w.y * flip;
          pending.push_back(e);
        }
        if (w.x) {
          HostEvent e = MousePosition(HostEventKind::wheel);
          e.wheelAxis = 0;
          e.wheelDelta = w.x * flip;
          pending.push_back(e);
        }
        return;
      }
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        if (ev.key.windowID == SDL_GetWindowID(window)) Key(ev.key);
        return;
      case SDL_TEXTINPUT:
        if (ev.text.windowID == SDL_GetWindowID(window)) Text(ev.text);
        return;
      default: return;
    }
  }

  // The screen's part of the texture, one pixel per pixel at the top left.
  void Show() {
    // The same rectangle serves as source and target, so nothing is scaled. The clear covers the
    // rest of a window larger than the capacity.
    const SDL_Rect shown{0, 0, size.h, size.v};
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, texture, &shown, &shown);
    SDL_RenderPresent(renderer);
  }
};

namespace {

// Must succeed before any display is queried or window made. The caller may pass a null error.
bool InitVideo(std::string* error) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
  if (error) *error = SDL_GetError();
  return false;
}

Point UsableDesktop() {
  SDL_Rect usable;
  // v comes first, so this is 1024 wide and 768 high.
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return Point{768, 1024};
  // The limit keeps the cast within int16_t, whose largest value is 32767: a width of 40000
  // becomes 32000.
  return Point{int16_t(std::min(usable.h, 32000)), int16_t(std::min(usable.w, 32000))};
}

}  // namespace

std::unique_ptr<SdlHost> SdlHost::Open(int16_t width, int16_t height, const std::string& title,
                                       std::string* error) {
  return InitVideo(error) ? OpenWindow(width, height, title, error) : nullptr;
}

std::unique_ptr<SdlHost> SdlHost::Open(Point (*chooseSize)(Point desktop), const std::string& title,
                                       std::string* error) {
  // Video comes first, because UsableDesktop asks SDL about the display.
  if (!InitVideo(error)) return nullptr;
  const Point size = chooseSize(UsableDesktop());
  return OpenWindow(size.h, size.v, title, error);
}

// Video is initialised.
std::unique_ptr<SdlHost> SdlHost::OpenWindow(int16_t width, int16_t height, const std::string& title,
                                             std::string* error) {
  // Made before any SDL object, so that on a failed return its destructor releases whatever was
  // created, and the video subsystem too.
  auto impl = std::make_unique<Impl>();
  impl->size = Point{height, width};
  SDL_DisplayMode desktop;
  // The capacity is the whole desktop but never less than the window: on a 1920 x 1080 desktop a
  // 1280 x 800 window gets 1920 x 1080, while a width of 2560 stays 2560.
  if (SDL_GetDesktopDisplayMode(0, &desktop) == 0)
    impl->capacity = Point{int16_t(std::clamp<int>(desktop.h, height, 32000)),
                           int16_t(std::clamp<int>(desktop.w, width, 32000))};
  else
    impl->capacity = impl->size;
  impl->startMs = SDL_GetTicks64();
  impl->window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                  SDL_WINDOW_RESIZABLE);
  // Each step runs only if the one before succeeded, so testing the texture alone covers all
  // three. The index -1 lets SDL pick the renderer.
  if (impl->window) impl->renderer = SDL_CreateRenderer(impl->window, -1, 0);
  if (impl->renderer)
    impl->texture = SDL_CreateTexture(impl->renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                      impl->capacity.h, impl->capacity.v);
  if (!impl->texture) {
    if (error) *error = SDL_GetError();
    return nullptr;
  }
  // SDL sends text events only while text input is on, and Key and Text depend on them.
  SDL_StartTextInput();
  // The constructor is private, so std::make_unique cannot call it.
  return std::unique_ptr<SdlHost>(new SdlHost(std::move(impl)));
}

SdlHost::SdlHost(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defined here, where Impl is complete, as unique_ptr needs in order to delete it.
SdlHost::~SdlHost() = default;

Point SdlHost::ScreenSize() const { return impl_->size; }

Point SdlHost::ScreenCapacity() const { return impl_->capacity; }

uint32_t SdlHost::WindowID() const { return SDL_GetWindowID(impl_->window); }

void SdlHost::Present(const PixMap& screen, const Rect* changed, int count) {
  for (int i = 0; i < count; ++i) {
    const Rect& r = changed[i];
    SDL_Rect area{r.left, r.top, r.right - r.left, r.bottom - r.top};
    // Address of the rectangle's first pixel: with rowBytes 7680, top 10 and left 20 the offset is
    // 76800 + 80 = 76880.
    const char* pixels = screen.baseAddr + int64_t(r.top) * screen.rowBytes + int64_t(r.left) * 4;
    // The pitch is that of the whole screen, so SDL skips from row to row even when the area is
    // narrower.
    SDL_UpdateTexture(impl_->texture, &area, pixels, screen.rowBytes);
  }
  // Drawn once after all the updates, and in full, since SDL does not promise to keep the back
  // buffer after a present.
  impl_->Show();
}

bool SdlHost::WaitEvent(HostEvent* event, uint32_t timeout) {
  uint32_t deadline = impl_->Now() + timeout;
  for (;;) {
    // Events already translated go out first, in order, before SDL is asked for more.
    if (!impl_->pending.empty()) {
      *event = impl_->pending.front();
      impl_->pending.pop_front();
      return true;
    }
    // The signed difference stays right when the tick counter wraps, for timeouts below 2^31
    // ticks: deadline 5 at time 0xFFFFFFFB leaves 10.
    auto left = int32_t(deadline - impl_->Now());
    SDL_Event ev;
    // Rounded up so the wait does not end just short of the deadline: one tick is 16 + 1 = 17 ms.
    // With no time left, SDL is only polled.
    bool got = left > 0 ? SDL_WaitEventTimeout(&ev, left * 1000 / 60 + 1) : SDL_PollEvent(&ev);
    // An SDL event that yields no host event leads to another round with the time left. The
    // deadline is tested only when SDL had nothing, so a timeout of 0 still works through the
    // events already queued.
    if (got)
      impl_->Translate(ev);
    else if (int32_t(deadline - impl_->Now()) <= 0)
      return false;
  }
}

uint32_t SdlHost::Ticks() { return impl_->Now(); }

void SdlHost::SetCursor(const Cursor* cursor) {
  if (!cursor) {
    SDL_ShowCursor(SDL_DISABLE);
    return;
  }
  // The key has 34 words: 16 of image, 16 of mask and the two hot spot coordinates.
  std::vector<uint16_t> key(cursor->data, cursor->data + 16);
  key.insert(key.end(), cursor->mask, cursor->mask + 16);
  key.push_back(uint16_t(cursor->hotSpot.h));
  key.push_back(uint16_t(cursor->hotSpot.v));
  // A new key inserts a null pointer, and the reference lets the cursor made below be stored
  // straight in the map.
  SDL_Cursor*& made = impl_->cursors[key];
  if (!made) {
    uint8_t data[32], mask[32];
    for (int i = 0; i < 16; ++i) {
      // SDL reads cursor rows as bytes with the leftmost pixel in the highest bit, so 0x8000 must
      // be stored as 0x80, 0x00.
      PutBE16(data + 2 * i, cursor->data[i]);
      PutBE16(mask + 2 * i, cursor->mask[i]);
    }
    made = SDL_CreateCursor(data, mask, 16, 16, cursor->hotSpot.h, cursor->hotSpot.v);
  }
  // If SDL could not make the cursor, the previous one stays, and the next call with this image
  // tries again.
  if (made) SDL_SetCursor(made);
  // Needed after an earlier null call, which hid the cursor.
  SDL_ShowCursor(SDL_ENABLE);
}

std::string SdlHost::ClipboardText() {
  char* text = SDL_GetClipboardText();
  // SDL allocated the text, so it is copied before SDL_free releases it.
  std::string out = text ? text : "";
  SDL_free(text);
  return out;
}

void SdlHost::SetClipboardText(const std::string& utf8) { SDL_SetClipboardText(utf8.c_str()); }

// SDL has no system sound; the window flashes instead.
void SdlHost::Beep() { SDL_FlashWindow(impl_->window, SDL_FLASH_BRIEFLY); }

void SdlHost::BringToFront() { SDL_RaiseWindow(impl_->window); }
