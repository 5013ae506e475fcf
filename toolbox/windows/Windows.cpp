/*
 * Creates, orders, places and frees windows, which live in one shared front-to-back list. A change
 * of place, size, order or visibility first alters the record or the list, then calls
 * RecomputeWindows to bring regions and screen into line. Where the front window may have changed,
 * ActivateFrontWindow follows. Creating, moving, sizing and zooming all go through PlaceContent,
 * which leaves the visible structure empty so that the next recompute treats the whole window as
 * newly uncovered.
 */
#include <algorithm>
#include <cstring>
#include <new>

#include "toolbox/controls/Controls.h"
#include "toolbox/quickdraw/PortInternals.h"
#include "toolbox/quickdraw/QuickDraw.h"
#include "toolbox/windows/WindowRecord.h"

namespace {

// Gives end() for a window that is not in the list. It compares pointers only, so a null or
// sentinel value is never dereferenced.
auto Find(WindowRef w) { return std::find(WindowList().begin(), WindowList().end(), w); }

// Puts the window behind `behind` (null: at the back; kFirstWindowOfClass:
// in front).
void Place(WindowRef w, WindowRef behind) {
  auto& list = WindowList();
  // The window is taken out before behind is looked up, so new and listed windows share one path.
  // With A, B, C, placing A behind B gives B, A, C. A window placed behind itself is no longer
  // found and goes to the back.
  if (auto it = Find(w); it != list.end()) list.erase(it);
  if (behind == kFirstWindowOfClass) {
    list.insert(list.begin(), w);
  } else if (auto at = Find(behind); behind && at != list.end()) {
    list.insert(at + 1, w);
  } else {
    list.push_back(w);
  }
}

}  // namespace

void PlaceContent(WindowRef w, const Rect& content) {
  w->content = content;
  GrafPtr port = &w->port;
  // The port keeps its local top-left; only its size follows the content.
  port->portRect.right = int16_t(port->portRect.left + content.right - content.left);
  port->portRect.bottom = int16_t(port->portRect.top + content.bottom - content.top);
  // These offsets turn global into local coordinates: with local left 0 and content left 100,
  // pixLeft is -100, so global 130 is local 30.
  port->pixLeft = int32_t(port->portRect.left) - content.left;
  port->pixTop = int32_t(port->portRect.top) - content.top;
  SyncPortPixMap(port);
  Rect outline = StructureRect(w);
  RectRgn(w->structure, &outline);
  // Everything moved is drawn and updated again.
  SetEmptyRgn(w->visibleStructure);
  SetEmptyRgn(w->update);
}

namespace {

// This also cleans up a half-built window, so some of the regions may be null here.
void FreeWindow(WindowRef w) {
  ClosePort(&w->port);
  for (RgnHandle r : {w->structure, w->visibleStructure, w->update, w->savedVis}) DisposeRgn(r);
  delete w;
}

void CopyTitle(Str255 dst, ConstStr255Param src) {
  // The target is emptied first, so a null source gives an empty title and the two buffers must
  // not be the same. The length byte is copied too: a title of 5 characters takes 6 bytes.
  dst[0] = 0;
  if (src) std::memcpy(dst, src, size_t(src[0]) + 1);
}

}  // namespace

std::vector<WindowRef>& WindowList() {
  // Built on the first call, so the list exists whichever caller comes first.
  static std::vector<WindowRef> list;
  return list;
}

WindowRef NewCWindow(void*, const Rect* bounds, ConstStr255Param title, Boolean visible, int16_t procID,
                     WindowRef behind, Boolean goAwayFlag, SRefCon refCon) {
  auto* w = new (std::nothrow) OpaqueWindowPtr;
  if (!w) return nullptr;
  w->structure = NewRgn();
  w->visibleStructure = NewRgn();
  w->update = NewRgn();
  w->savedVis = NewRgn();
  InitPort(&w->port);
  // One check after all the allocations lets a single cleanup path serve whichever of them failed.
  if (!w->structure || !w->visibleStructure || !w->update || !w->savedVis || !w->port.visRgn || !w->port.clipRgn) {
    FreeWindow(w);
    return nullptr;
  }
  // PlaceContent keeps the port's top-left, so it is zeroed first to make local coordinates start
  // at (0, 0).
  w->port.portRect = Rect{0, 0, 0, 0};
  w->procID = procID;
  w->goAway = goAwayFlag;
  w->refCon = refCon;
  CopyTitle(w->title, title);
  PlaceContent(w, *bounds);
  w->userState = *bounds;
  Rect gray;
  GetRegionBounds(GetGrayRgn(), &gray);
  // The standard state fills the desktop but leaves room for the frame: with a desktop top of 20,
  // the content starts at 20 + 22 + 2 = 44.
  w->standardState = Rect{int16_t(gray.top + kTitleBarHeight + 2), int16_t(gray.left + 3), int16_t(gray.bottom - 3),
                          int16_t(gray.right - 3)};
  InstallWindowEventSources();
  Place(w, behind);
  // Until it is shown the window has nothing on the screen to draw into;
  // the desktop around it is drawn from the first window on.
  RecomputeWindows();
  // The record starts out hidden, so ShowWindow does not return early here and also activates the
  // front window.
  if (visible) ShowWindow(w);
  return w;
}

void DisposeWindow(WindowRef w) {
  if (!w) return;
  KillControls(w);
  ForgetWindowEvents(w);
  RemoveMouseWheelHandler(w);
  // The window leaves the list before the recompute, so what it covered is uncovered. Its memory
  // is freed last, because the steps before still work with the record.
  WindowList().erase(Find(w));
  RecomputeWindows();
  ActivateFrontWindow();
  FreeWindow(w);  // closing the port stops it being the current port
}

void ShowWindow(WindowRef w) {
  if (w->visible) return;
  w->visible = true;
  RecomputeWindows();
  ActivateFrontWindow();
}

void HideWindow(WindowRef w) {
  if (!w->visible) return;
  w->visible = false;
  RecomputeWindows();
  ActivateFrontWindow();
}

void SelectWindow(WindowRef w) {
  // A hidden window moves to the front of the list but stays hidden; activation then goes to the
  // front visible window.
  BringToFront(w);
  ActivateFrontWindow();
}

void BringToFront(WindowRef w) {
  // This tests the list order, hidden windows included, so it can differ from FrontWindow.
  if (WindowList().front() == w) return;
  Place(w, kFirstWindowOfClass);
  RecomputeWindows();
}

void SendBehind(WindowRef w, WindowRef behindWindow) {
  Place(w, behindWindow);
  RecomputeWindows();
  ActivateFrontWindow();
}

void HiliteWindow(WindowRef w, Boolean fHilite) {
  // The conversion makes any non-zero value count as true, so the frame is drawn again only on a
  // real change.
  if (w->hilited == bool(fHilite)) return;
  w->hilited = fHilite;
  DrawWindowFrame(w);
}

Boolean IsWindowHilited(WindowRef w) { return w->hilited; }
Boolean IsWindowVisible(WindowRef w) { return w->visible; }

WindowRef FrontWindow() {
  for (WindowRef w : WindowList())
    if (w->visible) return w;
  return nullptr;
}

WindowRef GetWindowList() { return WindowList().empty() ? nullptr : WindowList().front(); }

WindowRef GetNextWindow(WindowRef w) {
  auto it = Find(w);
  // Null both for the last window and for one not in the list.
  return it == WindowList().end() || it + 1 == WindowList().end() ? nullptr : *(it + 1);
}

void SetWTitle(WindowRef w, ConstStr255Param title) {
  CopyTitle(w->title, title);
  DrawWindowFrame(w);
}

void GetWTitle(WindowRef w, Str255 title) { CopyTitle(title, w->title); }
void SetWRefCon(WindowRef w, SRefCon refCon) { w->refCon = refCon; }
SRefCon GetWRefCon(WindowRef w) { return w->refCon; }
void SetWindowKind(WindowRef w, int16_t kind) { w->kind = kind; }
int16_t GetWindowKind(WindowRef w) { return w->kind; }
// The variant is the low four bits of the definition ID: 21 gives 5.
int16_t GetWVariant(WindowRef w) { return int16_t(w->procID & 15); }
Boolean HasGoAway(WindowRef w) { return w->goAway; }

// The port is part of the record, so this pointer is good only until DisposeWindow.
GrafPtr GetWindowPort(WindowRef w) { return &w->port; }

WindowRef GetWindowFromPort(GrafPtr port) {
  for (WindowRef w : WindowList())
    if (&w->port == port) return w;
  return nullptr;
}

void SetPortWindowPort(WindowRef w) { SetPort(&w->port); }

Rect* GetWindowPortBounds(WindowRef w, Rect* bounds) { return GetPortBounds(&w->port, bounds); }

OSStatus GetWindowRegion(WindowRef w, WindowRegionCode code, RgnHandle rgn) {
  switch (code) {
    case kWindowTitleBarRgn: {
      Rect bar = TitleBarRect(w);
      RectRgn(rgn, &bar);
      return noErr;
    }
    case kWindowStructureRgn: CopyRgn(w->structure, rgn); return noErr;
    case kWindowContentRgn: RectRgn(rgn, &w->content); return noErr;
    case kWindowUpdateRgn: CopyRgn(w->update, rgn); return noErr;
    default: return paramErr;
  }
}

OSStatus GetWindowBounds(WindowRef w, WindowRegionCode code, Rect* bounds) {
  RgnHandle rgn = NewRgn();
  OSStatus err = GetWindowRegion(w, code, rgn);
  // An unknown code leaves the new region empty; bounds is still written from it, and the caller
  // learns of the failure from the returned error.
  GetRegionBounds(rgn, bounds);
  DisposeRgn(rgn);
  return err;
}

void MoveWindow(WindowRef w, int16_t hGlobal, int16_t vGlobal, Boolean front) {
  Rect content = w->content;
  OffsetRect(&content, int16_t(hGlobal - content.left), int16_t(vGlobal - content.top));
  PlaceContent(w, content);
  RecomputeWindows();
  if (front) SelectWindow(w);
}

void SizeWindow(WindowRef w, int16_t width, int16_t height, Boolean) {
  Rect content = w->content;
  content.right = int16_t(content.left + width);
  content.bottom = int16_t(content.top + height);
  PlaceContent(w, content);
  RecomputeWindows();
}

void GetWindowStandardState(WindowRef w, Rect* r) { *r = w->standardState; }
void SetWindowStandardState(WindowRef w, const Rect* r) { w->standardState = *r; }
void GetWindowUserState(WindowRef w, Rect* r) { *r = w->userState; }
void SetWindowUserState(WindowRef w, const Rect* r) { w->userState = *r; }

void ZoomWindow(WindowRef w, WindowPartCode part, Boolean front) {
  // The place is saved before the window moves, so a later inZoomIn can return to it. A part other
  // than inZoomOut leads to the user state.
  if (part == inZoomOut) w->userState = w->content;
  const Rect& to = part == inZoomOut ? w->standardState : w->userState;
  PlaceContent(w, to);
  RecomputeWindows();
  if (front) SelectWindow(w);
}
