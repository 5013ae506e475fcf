/*
 * Sets theme colours, saves and restores drawing settings, and draws popup arrows, all on the
 * current QuickDraw port. The setters translate a few theme constants into fixed colours and
 * refuse the rest with paramErr. A saved state is a heap object: GetThemeDrawingState makes it,
 * and the caller gives it back either through SetThemeDrawingState with disposeNow or through
 * DisposeThemeDrawingState, not both.
 */
#include "toolbox/controls/Appearance.h"

#include <new>

#include "toolbox/controls/ControlDrawing.h"
#include "toolbox/controls/ControlLook.h"
#include "toolbox/quickdraw/QuickDraw.h"
#include "toolbox/text/Fonts.h"

struct OpaqueThemeDrawingState {
  PenState pen{};
  RGBColor fore{};
  RGBColor back{};
  int16_t textMode = srcOr;
};

OSStatus SetThemeBackground(ThemeBrush brush, int16_t, Boolean) {
  uint32_t rgb;
  switch (brush) {
    case kThemeBrushWhite:
      rgb = 0xFFFFFF;
      break;
    case kThemeBrushModelessDialogBackgroundActive:
      rgb = kDialogBackgroundColor;
      break;
    default:
      return paramErr;
  }
  // This sets only the background colour of the port; nothing is erased or painted until later
  // drawing uses it.
  RGBColor c = ColorFromRGB(rgb);
  RGBBackColor(&c);
  return noErr;
}

OSStatus SetThemeTextColor(ThemeTextColor color, int16_t, Boolean) {
  if (color != kThemeTextColorDialogActive && color != kThemeTextColorDialogInactive) return paramErr;
  SetForeRGB(color == kThemeTextColorDialogActive ? kControlTextColor : kControlDisabledTextColor);
  return noErr;
}

OSStatus GetThemeDrawingState(ThemeDrawingState* state) {
  *state = new (std::nothrow) OpaqueThemeDrawingState;
  // The nothrow form of new returns null instead of throwing, so lack of memory becomes an error
  // code.
  if (!*state) return memFullErr;
  GetPenState(&(*state)->pen);
  GetForeColor(&(*state)->fore);
  GetBackColor(&(*state)->back);
  (*state)->textMode = GetPortTextMode(GetQDGlobalsThePort());
  return noErr;
}

OSStatus SetThemeDrawingState(ThemeDrawingState state, Boolean disposeNow) {
  SetPenState(&state->pen);
  RGBForeColor(&state->fore);
  RGBBackColor(&state->back);
  TextMode(state->textMode);
  // With disposeNow false the state stays valid and can be applied again.
  if (disposeNow) delete state;
  return noErr;
}

OSStatus DisposeThemeDrawingState(ThemeDrawingState state) {
  delete state;
  return noErr;
}

OSStatus DrawThemePopupArrow(const Rect* bounds, ThemeArrowOrientation orientation, ThemePopupArrowSize size,
                             ThemeDrawState state, ThemeEraseUPP, void*) {
  if (orientation > kThemeArrowUp || size > kThemeArrow9pt) return paramErr;
  RGBColor saved;
  GetForeColor(&saved);
  PenState pen;
  GetPenState(&pen);
  PenNormal();
  SetForeRGB(state == kThemeStateInactive ? kControlDisabledTextColor : kControlTextColor);
  // An arrow with base 9 has 5 rows and one with base 5 has 3, each ending in a single pixel.
  int16_t base = size == kThemeArrow9pt ? 9 : 5, rows = int16_t((base + 1) / 2);
  // Row i, counted from the base, spans base - 2i pixels across.
  for (int16_t i = 0; i < rows; ++i) {
    // LineTo draws its end pixel too, so row 0 of base 9 runs from 0 to 8 and row 4 from 4 to 4.
    auto far = int16_t(base - 1 - i);
    switch (orientation) {
      case kThemeArrowDown:
        MoveTo(int16_t(bounds->left + i), int16_t(bounds->top + i));
        LineTo(int16_t(bounds->left + far), int16_t(bounds->top + i));
        break;
      case kThemeArrowUp:
        // The base is the lowest row here, so rows are counted upwards from the bottom.
        MoveTo(int16_t(bounds->left + i), int16_t(bounds->top + rows - 1 - i));
        LineTo(int16_t(bounds->left + far), int16_t(bounds->top + rows - 1 - i));
        break;
      case kThemeArrowRight:
        MoveTo(int16_t(bounds->left + i), int16_t(bounds->top + i));
        LineTo(int16_t(bounds->left + i), int16_t(bounds->top + far));
        break;
      default:
        MoveTo(int16_t(bounds->left + rows - 1 - i), int16_t(bounds->top + i));
        LineTo(int16_t(bounds->left + rows - 1 - i), int16_t(bounds->top + far));
        break;
    }
  }
  // The pen state includes the pen's position, so the caller's next LineTo starts where it would
  // have without the arrow.
  SetPenState(&pen);
  RGBForeColor(&saved);
  return noErr;
}
