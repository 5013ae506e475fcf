/*
 * Draws text and icons through the theme, tests keys, runs pop-up menus and fits saved window
 * places to the desktop. Truncated text runs from DrawTruncText through truncate and FitChars to
 * DrawMyText, which makes a string object and hands it to DrawAtPen; measuring and drawing both
 * use the current port's font, so the port and its font must be set first. GetWindowPos and
 * RestoreWindowPos are a pair: the global rectangle filled in by the first is what the second
 * takes back.
 */
#include "framework/Utilities.h"

#include <algorithm>
#include <cstring>

#include "foundation/Failure.h"
#include "foundation/Strings.h"
#include "framework/CDesktop.h"
#include "framework/CWindow.h"
#include "toolbox/controls/Appearance.h"
#include "toolbox/events/KeyCodes.h"
#include "toolbox/hosts/Screen.h"
#include "toolbox/quickdraw/QuickDraw.h"
#include "toolbox/text/Fonts.h"
#include "toolbox/text/Justification.h"
#include "toolbox/text/StringObjects.h"
#include "toolbox/text/TextUtils.h"

namespace {

constexpr unsigned char kEllipsis = 0xC9;
constexpr int16_t kMaxDrawn = 127;
constexpr uint8_t kKeypadDecimal = 0x41;
constexpr int16_t kHighestHMenuID = 215;
constexpr CharParameter kBullet = 0xA5;

// Characters of text that fit in width pixels.
int16_t FitChars(const char* text, int16_t length, int32_t width) {
  // PixelToChar answers with a caret offset and the half of the character that was hit. On a
  // trailing half the offset is already past a character that is only partly inside width, so that
  // one is taken off again. The width is passed as 16.16 fixed point, hence the shift.
  Boolean leading = true;
  Fixed remaining;
  int16_t n = PixelToChar(text, length, 0, Fixed(width << 16), &leading, &remaining, onlyStyleRun, Point{1, 1},
                          Point{1, 1});
  return leading ? n : int16_t(n - 1);
}

// Draws a string object in the port's font, baseline at the pen.
void DrawAtPen(CFStringRef string) {
  Point size{0, 0};
  int16_t baseline = 0;
  GetThemeTextDimensions(string, kThemeCurrentPortFont, kThemeStateActive, false, &size, &baseline);
  Point pen;
  GetPen(&pen);
  // The baseline comes back as an offset from the bottom of the text, normally negative. With the
  // pen at v 100, baseline -3 and height 12, the box runs from 91 to 103 and the letters stand on
  // 100.
  Rect box{int16_t(pen.v - baseline - size.v), pen.h, int16_t(pen.v - baseline), int16_t(pen.h + size.h)};
  DrawThemeTextBox(string, kThemeCurrentPortFont, kThemeStateActive, false, &box, teFlushDefault, nullptr);
  // Where the theme's drawing left the pen is its own affair.
  MoveTo(int16_t(pen.h + size.h), pen.v);
}

}  // namespace

Boolean OptionKeyIsDown() { return (GetCurrentKeyModifiers() & optionKey) != 0; }

Boolean ControlKeyIsDown() { return (GetCurrentKeyModifiers() & controlKey) != 0; }

// The layer's keyboard is the US layout, where the period key and the
// keypad's decimal key type the period with or without Command.
Boolean IsCancelEvent(const EventRecord* event) {
  if ((event->what != keyDown && event->what != autoKey) || !(event->modifiers & cmdKey)) return false;
  // The key code is tested as well as the character, because modifiers held along with Command can
  // change the character the key gives.
  auto keyCode = uint8_t((event->message & keyCodeMask) >> 8);
  return keyCode == kVK_ANSI_Period || keyCode == kKeypadDecimal || (event->message & charCodeMask) == '.';
}

Boolean AbortInQueue() {
  EventRecord event;
  // EventAvail leaves the event in the queue, so a key that is not a cancel is still there for the
  // normal event loop.
  if (!EventAvail(keyDownMask, &event) || !IsCancelEvent(&event)) return false;
  FlushEvents(keyDownMask, 0);
  return true;
}

int16_t truncate(const char* text, int16_t length, int16_t width) {
  if (width <= 0) return 0;
  // The whole text is tried first, so room for the ellipsis is taken only when something must be
  // cut. With width 50 and an ellipsis of 10, a text of 60 pixels is cut to what fits in 40. The
  // count is held at 0 when not even one character fits beside the ellipsis.
  int16_t n = FitChars(text, length, width);
  if (n >= length) return length;
  return std::max<int16_t>(0, FitChars(text, length, int16_t(width - CharWidth(kEllipsis))));
}

void DrawTruncText(const char* text, int16_t length, int16_t width) {
  if (width <= 0 || length <= 0) {
    DrawMyText(text, 0, length);
    return;
  }
  int16_t n = truncate(text, length, width);
  if (n >= length) {
    DrawMyText(text, 0, length);
    return;
  }
  // Drawn from a copy: the caller's text may be constant or shared.
  char cut[kMaxDrawn + 1];
  int16_t kept = std::min(n, kMaxDrawn);
  std::memcpy(cut, text, size_t(kept));
  cut[kept] = char(kEllipsis);
  DrawMyText(cut, 0, int16_t(kept + 1));
}

void DrawMyText(const char* text, int16_t, int16_t length) {
  char buffer[kMaxDrawn + 1];
  // A negative length becomes 0, and one place stays free for the closing zero. A zero byte inside
  // the text ends the drawing early, since the string object is made from a C string.
  int16_t n = std::clamp<int16_t>(length, 0, kMaxDrawn);
  std::memcpy(buffer, text, size_t(n));
  buffer[n] = 0;
  CFStringRef string = CFStringCreateWithCString(nullptr, buffer, kCFStringEncodingMacRoman);
  if (!string) return;
  DrawAtPen(string);
  CFRelease(string);
}

// Draws nothing when the string object cannot be made. The bytes are read as Mac Roman, as in
// DrawThemedCString.
void DrawThemedPString(ConstStr255Param text, const Rect* rect, int16_t themeFont) {
  CFStringRef string = CFStringCreateWithPascalString(nullptr, text, kCFStringEncodingMacRoman);
  if (!string) return;
  DrawThemeTextBox(string, ThemeFontID(themeFont), kThemeStateActive, false, rect, teFlushDefault, nullptr);
  CFRelease(string);
}

void DrawThemedCString(const char* text, const Rect* rect, int16_t themeFont) {
  CFStringRef string = CFStringCreateWithCString(nullptr, text, kCFStringEncodingMacRoman);
  if (!string) return;
  DrawThemeTextBox(string, ThemeFontID(themeFont), kThemeStateActive, false, rect, teFlushDefault, nullptr);
  CFRelease(string);
}

// The system answers 0 for its own font and for names it does not know.
void GetFontNumber(ConstStr255Param name, int16_t* number) {
  GetFNum(name, number);
  if (*number != 0) return;
  Str255 systemName;
  // Tells the two meanings of 0 apart: if the name is the system font's own, in whatever case, 0
  // stands; otherwise it becomes -1.
  GetFontName(systemFont, systemName);
  if (pstrcasecmp(name, systemName) != 0) *number = -1;
}

int16_t PopUpSelect(MenuRef menu, Point where, int16_t item, Boolean useCurrentFont) {
  CharParameter savedMark = noMark;
  if (item > 0) {
    // The item's own mark is kept and put back after tracking, so the menu is unchanged for its
    // next use.
    GetItemMark(menu, item, &savedMark);
    SetItemMark(menu, item, useCurrentFont ? kBullet : CharParameter(checkMark));
  }
  int32_t choice = PopUpMenuSelect(menu, where.v, where.h, item > 0 ? item : 1);
  if (item > 0) SetItemMark(menu, item, savedMark);
  // The low word is the item and the high word the menu ID, which is dropped.
  return int16_t(choice & 0xFFFF);
}

// Passing item 0 leaves the marks alone and puts item 1 at the point; the caller's item and flag
// are not used.
int16_t PullDownSelect(MenuRef menu, Point where, int16_t, Boolean) { return PopUpSelect(menu, where, 0, true); }

int16_t GetFreeHMenuID() {
  // GetMenuHandle finds only menus in the menu list, so a menu must be inserted before the next ID
  // is asked for, or the same ID comes back.
  for (int16_t id = kHighestHMenuID; id >= 1; --id)
    if (!GetMenuHandle(id)) return id;
  return -1;
}

Boolean GetWindowPos(CWindow* window, Rect* saved) {
  if (!window || !window->visible) return false;
  window->Prepare();
  Rect port;
  GetPortBounds(window->GetMacPort(), &port);
  Point topLeft = window->ContentTopLeft();
  // Moves the local port rectangle to its global place. A port of 300 by 200 with its content at h
  // 40, v 60 becomes left 40, top 60, right 340, bottom 260.
  OffsetRect(&port, int16_t(topLeft.h - port.left), int16_t(topLeft.v - port.top));
  // The old contents of *saved are compared, so the caller must have set them before the first
  // call.
  if (std::memcmp(&port, saved, sizeof(Rect)) == 0) return false;
  *saved = port;
  return true;
}

void RestoreWindowPos(CWindow* window, const Rect* saved) {
  Rect bounds;
  gDesktop->GetBounds(&bounds);
  InsetRect(&bounds, 6, 6);
  bounds.top = int16_t(bounds.top + 18);
  // sizeRect holds sizes, not a place: left and top are the least width and height, right and
  // bottom the greatest.
  const Rect& limits = window->sizeRect;
  // Narrowed to the desktop, but never below the window's least size.
  int32_t width = std::min<int32_t>(saved->right - saved->left, bounds.right - bounds.left);
  width = width < limits.left ? limits.left : std::min<int32_t>(width, limits.right);
  int32_t height = std::min<int32_t>(saved->bottom - saved->top, bounds.bottom - bounds.top);
  height = height < limits.top ? limits.top : std::min<int32_t>(height, limits.bottom);
  // The size is settled before the place, which depends on it. With bounds from 6 to 1018, a saved
  // width of 1200 becomes 1012 if the limits allow, and a saved left of 10 then moves to 6.
  int32_t left = saved->left < bounds.left ? bounds.left : std::min<int32_t>(saved->left, bounds.right - width);
  int32_t top = saved->top < bounds.top ? bounds.top : std::min<int32_t>(saved->top, bounds.bottom - height);
  window->Move(int16_t(left), int16_t(top));
  window->ChangeSize(int16_t(width), int16_t(height));
}

Boolean IsSystemWindow(WindowRef window) { return window && GetWindowKind(window) < 0; }

void DrawIcon(const Rect* rect, IconAlignmentType alignment, IconTransformType transform, int16_t iconID) {
  FailOSErr(PlotIconID(rect, alignment, transform, iconID));
}

void GetBestDepth(GrafPtr, int16_t* depth, Boolean* isColor) {
  GDHandle device = GetMainDevice();
  if (!device) {
    *depth = 1;
    *isColor = false;
    return;
  }
  // Reads the main screen, whatever port is passed. Depths below 4 count as 1, so a 2-bit screen
  // reports 1; bit 0 of gdFlags marks a colour device.
  int16_t pixelSize = (*(*device)->gdPMap)->pixelSize;
  *depth = pixelSize <= 3 ? 1 : pixelSize;
  *isColor = ((*device)->gdFlags & 1) != 0;
}

// The arguments go left, top, right, bottom, while a Rect stores top first. Two calls in one
// expression give the same pointer, so both would see the later values.
Rect* ARect(int16_t left, int16_t top, int16_t right, int16_t bottom) {
  static Rect rect;
  rect = Rect{top, left, bottom, right};
  return &rect;
}
