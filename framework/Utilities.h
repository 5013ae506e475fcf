// Drawing and keyboard utilities that many windows and panes share: text
// cut to a width with an ellipsis, theme text at the pen, pop-up menus at a
// point, free submenu IDs, window places kept on the screen, Command-period
// and the modifier keys.
#pragma once

#include "toolbox/events/Events.h"
#include "toolbox/menus/Menus.h"
#include "toolbox/quickdraw/Icons.h"
#include "toolbox/windows/Windows.h"

class CAbstractText;
class CWindow;

// The keys held now.
Boolean OptionKeyIsDown();
Boolean ControlKeyIsDown();
// A key-down or auto-key with Command whose key types a period.
Boolean IsCancelEvent(const EventRecord* event);
// True when the first pending key-down is a Command-period; the pending
// key-downs are then removed.
Boolean AbortInQueue();

// Characters of text that fit in width pixels of the port's font, leaving
// room for the ellipsis (0xC9) when not all fit; 0 for widths of 0 or less.
int16_t truncate(const char* text, int16_t length, int16_t width);
// Draws text at the pen, cut to width with the ellipsis; whole for widths
// of 0 or less. The caller's text is not written.
void DrawTruncText(const char* text, int16_t length, int16_t width);
// Draws at most 127 characters with the theme's text drawing, baseline at
// the pen, and moves the pen past them.
void DrawMyText(const char* text, int16_t unused, int16_t length);
void DrawThemedPString(ConstStr255Param text, const Rect* rect, int16_t themeFont);
void DrawThemedCString(const char* text, const Rect* rect, int16_t themeFont);
// The text settings, after the application-font rule, for the text pane, or
// with none for the current port.
void SetTextSpec(CAbstractText* textPane, int16_t font, int16_t size, int16_t face);
// The number of an installed font; -1 when there is none of that name.
void GetFontNumber(ConstStr255Param name, int16_t* number);

// The chosen item (0 for none); the menu shows item at where (global), or
// item 1 when item is 0. With useCurrentFont the menu takes the port's font
// and size, and marks the item with a bullet instead of a check.
int16_t PopUpSelect(MenuRef menu, Point where, int16_t item, Boolean useCurrentFont);
int16_t PullDownSelect(MenuRef menu, Point where, int16_t item, Boolean flag);
// The highest free menu ID from 215 down; -1 when none.
int16_t GetFreeHMenuID();

// A visible window's global port rectangle into *saved; true when it
// changed.
Boolean GetWindowPos(CWindow* window, Rect* saved);
// As GetWindowPos for a hidden window too; a change marks the preferences
// file changed.
void SaveWindowPos(CWindow* window, Rect* saved);
// Moves and sizes the window to a saved global content rectangle, within
// its size limits and on the desktop.
void RestoreWindowPos(CWindow* window, const Rect* saved);
// A window of negative kind.
Boolean IsSystemWindow(WindowRef window);

// A failed plot is raised.
void DrawIcon(const Rect* rect, IconAlignmentType alignment, IconTransformType transform, int16_t iconID);
void GetBestDepth(GrafPtr port, int16_t* depth, Boolean* isColor);
// One static rectangle, overwritten by every call.
Rect* ARect(int16_t left, int16_t top, int16_t right, int16_t bottom);
