// The Window Manager: windows on the one virtual screen, front to back,
// with frames and title bars drawn by the layer, visible regions kept up to
// date, update and activate events, and the tracking of drags, grows, zooms
// and close boxes.
//
// A window's port draws into the screen. Its port rectangle starts at (0, 0)
// in local coordinates; the content's global top-left is where the port
// sits. The regions a window reports are global.
//
// Frame: a one-pixel border around the content and, for the document kinds,
// a title bar of kTitleBarHeight pixels above it holding the close box at
// its left, the zoom box at its right and the title centred.
#pragma once

#include <cstdint>

#include "toolbox/events/Events.h"
#include "toolbox/hosts/Screen.h"
#include "toolbox/quickdraw/QuickDrawTypes.h"

typedef void* SRefCon;
typedef int16_t WindowPartCode;
typedef uint16_t WindowRegionCode;

constexpr int16_t kTitleBarHeight = 22;
// Window kinds. New windows are of kLayerWindowKind, which the layer's own
// windows keep; the application marks its windows kApplicationWindowKind.
// Negative kinds are system windows, which the layer never makes.
constexpr int16_t kLayerWindowKind = 8;
constexpr int16_t kApplicationWindowKind = 1001;

// Window definition IDs.
enum : int16_t {
  documentProc = 0,
  dBoxProc = 1,
  plainDBox = 2,
  altDBoxProc = 3,
  noGrowDocProc = 4,
  movableDBoxProc = 5,
  zoomDocProc = 8,
  zoomNoGrow = 12,
};

enum : WindowPartCode {
  inDesk = 0,
  inMenuBar = 1,
  inSysWindow = 2,
  inContent = 3,
  inDrag = 4,
  inGrow = 5,
  inGoAway = 6,
  inZoomIn = 7,
  inZoomOut = 8,
};

enum : WindowRegionCode {
  kWindowTitleBarRgn = 0,
  kWindowStructureRgn = 32,
  kWindowContentRgn = 33,
  kWindowUpdateRgn = 34,
};

// behind: the window to go behind; null puts the new window at the back,
// kFirstWindowOfClass in front of all.
#define kFirstWindowOfClass (reinterpret_cast<WindowRef>(intptr_t(-1)))

// ---- Creation ----

// bounds is the content's global rectangle; title is length-prefixed.
// storage must be null. Null when memory runs out.
WindowRef NewCWindow(void* storage, const Rect* bounds, ConstStr255Param title, Boolean visible, int16_t procID,
                     WindowRef behind, Boolean goAwayFlag, SRefCon refCon);
// From a 'WIND' template; null when it is missing or damaged.
WindowRef GetNewCWindow(int16_t windowID, void* storage, WindowRef behind);
void DisposeWindow(WindowRef window);

// ---- Order, visibility, highlight ----

void ShowWindow(WindowRef window);
void HideWindow(WindowRef window);
// Brings the window to the front and makes it the active window.
void SelectWindow(WindowRef window);
// Brings the window to the front without changing which window is active.
void BringToFront(WindowRef window);
// Moves the window behind another one (null: to the back).
void SendBehind(WindowRef window, WindowRef behindWindow);
void HiliteWindow(WindowRef window, Boolean fHilite);
Boolean IsWindowHilited(WindowRef window);
Boolean IsWindowVisible(WindowRef window);
WindowRef FrontWindow();  // the front visible window
WindowRef GetWindowList();  // the front window, visible or not
WindowRef GetNextWindow(WindowRef window);

// ---- Attributes ----

void SetWTitle(WindowRef window, ConstStr255Param title);
void GetWTitle(WindowRef window, Str255 title);
void SetWRefCon(WindowRef window, SRefCon refCon);
SRefCon GetWRefCon(WindowRef window);
void SetWindowKind(WindowRef window, int16_t kind);
int16_t GetWindowKind(WindowRef window);
int16_t GetWVariant(WindowRef window);
Boolean HasGoAway(WindowRef window);

// ---- Ports and regions ----

GrafPtr GetWindowPort(WindowRef window);
WindowRef GetWindowFromPort(GrafPtr port);  // null for a port of no window
void SetPortWindowPort(WindowRef window);
Rect* GetWindowPortBounds(WindowRef window, Rect* bounds);
// Copies a region of the window (global) into rgn.
OSStatus GetWindowRegion(WindowRef window, WindowRegionCode code, RgnHandle rgn);
OSStatus GetWindowBounds(WindowRef window, WindowRegionCode code, Rect* bounds);
// The desktop: the screen below the menu bar strip.
RgnHandle GetGrayRgn();

// ---- Placement ----

// Moves the content's top-left to the global point.
void MoveWindow(WindowRef window, int16_t hGlobal, int16_t vGlobal, Boolean front);
// Moving or sizing draws the whole window again and makes its content due
// for an update, whatever fUpdate says.
void SizeWindow(WindowRef window, int16_t width, int16_t height, Boolean fUpdate);
void GetWindowStandardState(WindowRef window, Rect* r);
void SetWindowStandardState(WindowRef window, const Rect* r);
void GetWindowUserState(WindowRef window, Rect* r);
void SetWindowUserState(WindowRef window, const Rect* r);
// inZoomOut puts the window in its standard state, inZoomIn in its user
// state (remembered when it zoomed out).
void ZoomWindow(WindowRef window, WindowPartCode part, Boolean front);

// ---- Updates ----

// Rectangles and regions in the window's local coordinates.
void InvalWindowRect(WindowRef window, const Rect* bounds);
void InvalWindowRgn(WindowRef window, RgnHandle rgn);
void ValidWindowRect(WindowRef window, const Rect* bounds);
void ValidWindowRgn(WindowRef window, RgnHandle rgn);
// Limits drawing to the part that needs it and empties the update region;
// EndUpdate restores the visible region.
void BeginUpdate(WindowRef window);
void EndUpdate(WindowRef window);

// ---- Mouse ----

// Which part of which window the global point hits (window null for the
// desktop and the menu bar).
WindowPartCode FindWindow(Point where, WindowRef* window);
// Moves the window with the mouse while the button is down; the mouse is
// kept inside boundsRect (global). A window that is not in front is
// selected first unless the Command key is held.
void DragWindow(WindowRef window, Point startPt, const Rect* boundsRect);
// Follows the mouse while the button is down; the new size as
// height << 16 | width, or 0 when unchanged. sizeRect holds the limits:
// left/top the minimum width/height, right/bottom the maximum.
int32_t GrowWindow(WindowRef window, Point startPt, const Rect* sizeRect);
// Highlight the box while the mouse is in it; true when released inside.
Boolean TrackGoAway(WindowRef window, Point thePt);
Boolean TrackBox(WindowRef window, Point thePt, WindowPartCode part);
