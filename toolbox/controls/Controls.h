// The Control Manager: buttons, check boxes, radio buttons, scroll bars and
// progress bars in a window's control list, drawn by the layer in its
// flat look, hit-tested by part and tracked with the mouse.
//
// A control's rectangle is in its window's local coordinates, as are the
// points given to FindControl, TestControl and TrackControl.
//
// A scroll bar runs along the longer side of its rectangle: an arrow at
// each end, square, and between them the track with the square thumb,
// placed by the value; the track on either side of the thumb is the page
// part. A scroll bar whose maximum is its minimum has no thumb and no parts.
//
// A progress bar fills from its left in proportion to its value between
// the minimum and the maximum; it has no parts.
//
// A pop-up button is made with its menu's ID as the minimum and the width
// kept for its title, left of the box, as the maximum. Its menu is the one
// of that ID in the menu list, else the 'MENU' resource, which the control
// then owns; without either the control is not made. Afterwards the value
// is the chosen item, between 1 and the menu's item count. The box shows
// the chosen item's text and the pop-up arrow; the whole control is the
// menu part. A pop-up of the variable-width variant keeps its box as wide as
// the chosen item needs: a new value moves the control's right edge.
#pragma once

#include <cstdint>

#include "toolbox/menus/Menus.h"
#include "toolbox/windows/Windows.h"

typedef struct OpaqueControlRef* ControlRef;
typedef int16_t ControlPartCode;
// Called while the mouse is held in the part where tracking started.
typedef void (*ControlActionProcPtr)(ControlRef control, ControlPartCode part);
typedef ControlActionProcPtr ControlActionUPP;

// Control definition IDs.
enum : int16_t {
  pushButProc = 0,
  checkBoxProc = 1,
  radioButProc = 2,
  scrollBarProc = 16,
  kControlProgressBarProc = 80,
  kControlPopupButtonProc = 1008,  // to 1023: the low four bits are variants
};

// Pop-up button variants.
constexpr int16_t kControlPopupVariableWidthVariant = 1 << 1;

enum : ControlPartCode {
  kControlNoPart = 0,
  kControlMenuPart = 2,
  kControlButtonPart = 10,
  kControlCheckBoxPart = 11,
  kControlUpButtonPart = 20,
  kControlDownButtonPart = 21,
  kControlPageUpPart = 22,
  kControlPageDownPart = 23,
  kControlIndicatorPart = 129,  // the thumb
  kControlInactivePart = 255,
  inButton = kControlButtonPart,
  inCheckBox = kControlCheckBoxPart,
  inUpButton = kControlUpButtonPart,
  inDownButton = kControlDownButtonPart,
  inPageUp = kControlPageUpPart,
  inPageDown = kControlPageDownPart,
  inThumb = kControlIndicatorPart,
};

// Check box values.
enum : int16_t { kControlCheckBoxUncheckedValue = 0, kControlCheckBoxCheckedValue = 1, kControlCheckBoxMixedValue = 2 };

// ---- Creation ----

// Adds a control to the end of the window's list and draws it when visible.
// title is length-prefixed. Null when memory runs out.
ControlRef NewControl(WindowRef window, const Rect* bounds, ConstStr255Param title, Boolean visible, int16_t value,
                      int16_t min, int16_t max, int16_t procID, SRefCon refCon);
// From a 'CNTL' template; null when it is missing or damaged.
ControlRef GetNewControl(int16_t controlID, WindowRef window);
void DisposeControl(ControlRef control);
// Disposes of every control of the window.
void KillControls(WindowRef window);

// ---- Drawing ----

void DrawControls(WindowRef window);
void Draw1Control(ControlRef control);
// 0 shows the control plain, a part code shows that part pressed, 255 makes
// it inactive.
void HiliteControl(ControlRef control, ControlPartCode part);
ControlPartCode GetControlHilite(ControlRef control);
Boolean IsControlActive(ControlRef control);
void ShowControl(ControlRef control);
void HideControl(ControlRef control);
Boolean IsControlVisible(ControlRef control);
// The window's default button, drawn with the default cue; null for none.
OSErr SetWindowDefaultButton(WindowRef window, ControlRef control);
OSErr GetWindowDefaultButton(WindowRef window, ControlRef* control);

// ---- Values and attributes ----

// Values are kept between the minimum and the maximum; a change redraws.
void SetControlValue(ControlRef control, int16_t value);
int16_t GetControlValue(ControlRef control);
void SetControlMinimum(ControlRef control, int16_t min);
int16_t GetControlMinimum(ControlRef control);
void SetControlMaximum(ControlRef control, int16_t max);
int16_t GetControlMaximum(ControlRef control);
void SetControlTitle(ControlRef control, ConstStr255Param title);
void GetControlTitle(ControlRef control, Str255 title);
// The title in Mac Roman, cut to 255 bytes.
void SetControlTitleWithCFString(ControlRef control, CFStringRef title);
void SetControlReference(ControlRef control, SRefCon data);
SRefCon GetControlReference(ControlRef control);
void SetControlAction(ControlRef control, ControlActionUPP action);
ControlActionUPP GetControlAction(ControlRef control);
int16_t GetControlVariant(ControlRef control);
WindowRef GetControlOwner(ControlRef control);
Rect* GetControlBounds(ControlRef control, Rect* bounds);

// ---- Placement ----

// Moves the control's top-left to the local point.
void MoveControl(ControlRef control, int16_t h, int16_t v);
void SizeControl(ControlRef control, int16_t w, int16_t h);

// ---- Mouse ----

// The part of the control under the point; 0 when it is hidden, inactive
// or missed.
ControlPartCode TestControl(ControlRef control, Point testPoint);
// The visible, active control under the point, the last made first, and
// its part; 0 and null when none.
ControlPartCode FindControl(Point testPoint, WindowRef window, ControlRef* control);
// A pop-up button's menu and its ID; null and 0 for other controls.
MenuRef GetControlPopupMenuHandle(ControlRef control);
int16_t GetControlPopupMenuID(ControlRef control);

// Follows the mouse while the button is down, showing the part pressed
// while the mouse is in it and calling the action procedure (the given one,
// else the control's) on each poll meanwhile. The part where the button was
// released, or 0 when released outside the part tracking started in.
// A scroll bar's thumb follows the mouse along the track instead, its value
// set from the thumb's place and the action called on every poll; the
// result is then always the thumb part.
// A pop-up button pops its menu up with the chosen item over the box and
// follows the mouse as PopUpMenuSelect does; an item chosen there becomes
// the value and the result is the menu part, else 0.
ControlPartCode TrackControl(ControlRef control, Point startPoint, ControlActionUPP action);
