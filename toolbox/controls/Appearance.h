// Theme colours, the theme drawing state, the pop-up arrow and theme text,
// drawn in the layer's flat look into the current port.
#pragma once

#include <cstdint>

#include "toolbox/quickdraw/QuickDrawTypes.h"
#include "toolbox/text/Justification.h"
#include "toolbox/text/StringObjects.h"

typedef int16_t ThemeBrush;
typedef int16_t ThemeTextColor;
typedef uint16_t ThemeArrowOrientation;
typedef uint16_t ThemePopupArrowSize;
typedef uint32_t ThemeDrawState;
typedef uint16_t ThemeFontID;
typedef struct OpaqueThemeDrawingState* ThemeDrawingState;
// Would erase behind the arrow; the layer's arrows draw over what is there.
typedef void* ThemeEraseUPP;

enum : ThemeBrush {
  kThemeBrushWhite = -2,
  kThemeBrushModelessDialogBackgroundActive = 5,
};

enum : ThemeTextColor {
  kThemeTextColorDialogActive = 1,
  kThemeTextColorDialogInactive = 2,
};

enum : ThemeArrowOrientation { kThemeArrowLeft = 0, kThemeArrowDown = 1, kThemeArrowRight = 2, kThemeArrowUp = 3 };
enum : ThemePopupArrowSize { kThemeArrow5pt = 0, kThemeArrow9pt = 1 };
enum : ThemeDrawState { kThemeStateInactive = 0, kThemeStateActive = 1, kThemeStatePressed = 2 };

// The port's background colour from a brush; paramErr for a brush unknown.
OSStatus SetThemeBackground(ThemeBrush brush, int16_t depth, Boolean isColorDevice);
// The port's foreground colour for text; paramErr for a colour unknown.
OSStatus SetThemeTextColor(ThemeTextColor color, int16_t depth, Boolean isColorDevice);

// The current port's pen, colours and text mode, to be put back later.
OSStatus GetThemeDrawingState(ThemeDrawingState* state);
// Puts a captured state back; disposes of it when disposeNow.
OSStatus SetThemeDrawingState(ThemeDrawingState state, Boolean disposeNow);
OSStatus DisposeThemeDrawingState(ThemeDrawingState state);

// A solid triangle whose base is as wide as the size says (5 or 9 pixels)
// and half as high, rounded up, from the top-left of bounds; grey when
// inactive.
OSStatus DrawThemePopupArrow(const Rect* bounds, ThemeArrowOrientation orientation, ThemePopupArrowSize size,
                             ThemeDrawState state, ThemeEraseUPP eraseProc, void* eraseData);

// Theme fonts: the system font at 12 and 10 points, the application font
// at 12, and the current port's font, size and face.
enum : ThemeFontID {
  kThemeSystemFont = 0,
  kThemeSmallSystemFont = 1,
  kThemeApplicationFont = 5,
  kThemeCurrentPortFont = 200,
};

// The size of the text in the theme font: ioBounds->h the widest line's
// width, ioBounds->v the lines' height, *outBaseline the baseline's offset
// from the bottom of the last line (negative). With wrapToWidth the lines
// are broken to fit the width given in ioBounds->h. Lines end at CR or LF
// as well. paramErr for a theme font unknown.
OSStatus GetThemeTextDimensions(CFStringRef string, ThemeFontID font, ThemeDrawState state, Boolean wrapToWidth,
                                Point* ioBounds, int16_t* outBaseline);
// Draws the text's lines from the top of box, broken as above to the box's
// width when wrapping, in the port's colour (grey when inactive), placed
// by just; lines that start below the box are left out.
OSStatus DrawThemeTextBox(CFStringRef string, ThemeFontID font, ThemeDrawState state, Boolean wrapToWidth,
                          const Rect* box, int16_t just, void* context);
