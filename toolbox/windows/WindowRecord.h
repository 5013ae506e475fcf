// The window record and the window list, shared by the Window Manager's
// files.
#pragma once

#include <vector>

#include "toolbox/windows/Windows.h"

struct OpaqueWindowPtr {
  GrafPort port;
  Rect content{};  // global
  int16_t procID = documentProc;
  int16_t kind = kLayerWindowKind;
  bool visible = false;
  bool hilited = false;
  bool goAway = false;
  SRefCon refCon = nullptr;
  Str255 title{};
  RgnHandle structure = nullptr;         // global, whole frame and content
  RgnHandle visibleStructure = nullptr;  // global, the part not covered
  RgnHandle update = nullptr;            // global
  RgnHandle savedVis = nullptr;          // the port's visible region during an update
  Rect userState{};
  Rect standardState{};
};

// Windows front to back.
std::vector<WindowRef>& WindowList();

bool HasTitleBar(WindowRef w);
bool HasGrowBox(WindowRef w);
bool HasZoomBox(WindowRef w);
// Frame outline and boxes, global.
Rect StructureRect(WindowRef w);
Rect StructureRectFor(WindowRef w, const Rect& content);  // were the content there
Rect TitleBarRect(WindowRef w);
Rect GoAwayBoxRect(WindowRef w);
Rect ZoomBoxRect(WindowRef w);
Rect GrowBoxRect(WindowRef w);

// Recomputes every visible region after a change of place, size, order or
// visibility: newly uncovered frames and desktop are drawn, newly
// uncovered content is erased and added to its window's update region.
void RecomputeWindows();
// Draws a window's frame where it is visible; pressedBox shows that box
// held down (inGoAway, inZoomIn or inZoomOut; 0 for none).
void DrawWindowFrame(WindowRef w, WindowPartCode pressedBox = 0);

// Inverts a one-pixel outline on the desktop; twice restores it.
void InvertOutline(const Rect& r);

// Makes the front visible window the active one, queuing a deactivate
// event for the previous one and an activate event for the new one.
void ActivateFrontWindow();
// Forgets the pending events of a window that goes away.
void ForgetWindowEvents(WindowRef w);
// Moves the port and the structure to the content rectangle; the window is
// drawn and updated again at the next RecomputeWindows.
void PlaceContent(WindowRef w, const Rect& content);
// After the screen took a new size: every window keeps a grip of its title
// bar on the screen, and the desktop, the windows and the menu bar are
// drawn again.
void ScreenResized();
// Installs the window layer's event sources.
void InstallWindowEventSources();
