/*
 * Keeps the list of windows in the same order as the Window Manager's, tracks the active one in
 * topWindow, and sends mouse-downs and cursor changes to the right place. SelectWind, ShowWind and
 * HideWind change the order or visibility and then settle topWindow, on which the click, cursor
 * and activation code relies. DispatchClick looks up the part under the mouse and hands the event
 * to the window, the menus or the desktop itself. IDesktop must run first, as it makes the list
 * and the port.
 */
#include "framework/CDesktop.h"

#include <cstdlib>

#include "foundation/CList.h"
#include "framework/CApplication.h"
#include "framework/CBartender.h"
#include "framework/CDirector.h"
#include "framework/CWindow.h"
#include "framework/TempRegion.h"
#include "toolbox/menus/Menus.h"
#include "toolbox/quickdraw/Cursors.h"
#include "toolbox/quickdraw/QuickDraw.h"

REGISTER_CLASS(CDesktop, CView);

CDesktop* gDesktop = nullptr;

namespace {

constexpr int16_t kRefusedBeep = 3;
constexpr int16_t kDragMargin = 4;

void SetArrow() {
  Cursor arrow;
  SetCursor(GetQDGlobalsArrow(&arrow));
}

}  // namespace

Rect MainScreenRect() {
  BitMap screen;
  GetQDGlobalsScreenBits(&screen);
  return screen.bounds;
}

void CDesktop::IDesktop(CBureaucrat* supervisor) {
  IView(nullptr, supervisor);
  bounds = MainScreenRect();
  GrafPtr saved;
  GetPort(&saved);
  macPort = CreateNewPort();
  SetPortBounds(macPort, &bounds);
  // The origin matches the global top-left corner, so coordinates in this port are the same as
  // global ones.
  SetOrigin(bounds.left, bounds.top);
  TempRegion area;
  RectRgn(area, &bounds);
  SetClip(area);
  SetPortVisibleRegion(macPort, area);
  SetPort(saved);
  CList* list = new CList;
  list->IList();
  itsWindows = list;
  visible = active = wantsClicks = true;
}

// Windows are disposed while the list still exists. The loop ends only because a disposed window
// leaves the list, so a window's Dispose must lead to RemoveWind.
void CDesktop::Dispose() {
  while (NumWindows() > 0) NthWindow(1)->Dispose();
  __ForgetObject(itsWindows);
  if (macPort) DisposePort(macPort);
  macPort = nullptr;
  if (gDesktop == this) gDesktop = nullptr;
  CView::Dispose();
}

int32_t CDesktop::NumWindows() const { return itsWindows ? itsWindows->GetNumItems() : 0; }

CWindow* CDesktop::NthWindow(int32_t index) const { return static_cast<CWindow*>(itsWindows->NthItem(index)); }

CWindow* CDesktop::FrontVisibleWindow() const {
  for (int32_t i = 1; i <= NumWindows(); ++i)
    if (IsWindowVisible(NthWindow(i)->GetMacWindow())) return NthWindow(i);
  return nullptr;
}

void CDesktop::AddWind(CWindow* window) { itsWindows->Append(window); }

void CDesktop::RemoveWind(CWindow* window) {
  // Hiding comes before removal, so HideWind can pass the active place to the next visible window.
  if (IsWindowVisible(window->GetMacWindow())) HideWind(window);
  // HideWind has moved topWindow on by now; this catches a top window that was already invisible.
  if (topWindow == window) topWindow = nullptr;
  itsWindows->Remove(window);
}

CWindow* CDesktop::GetLastModal(Boolean* anyVisible) const {
  CWindow* last = nullptr;
  *anyVisible = false;
  // The count stops at the first window that is not modal, so modal windows count only while they
  // lead the list. Modal A, modal B, document C gives B; with C in front the answer is null.
  for (int32_t i = 1; i <= NumWindows() && NthWindow(i)->IsModal(); ++i) {
    last = NthWindow(i);
    if (last->visible || IsWindowVisible(last->GetMacWindow())) *anyVisible = true;
  }
  return last;
}

void CDesktop::SelectWind(CWindow* window) {
  WindowRef macWindow = window->GetMacWindow();
  // The window is active already, so only the Window Manager's order needs care.
  if (window == topWindow) {
    SelectWindow(macWindow);
    return;
  }
  Boolean modalVisible = false;
  CWindow* lastModal = GetLastModal(&modalVisible);
  // A modal window, or any window when no modal one leads, goes to the very front. Otherwise the
  // window goes directly behind the last modal one, both on screen and in the list.
  if (!lastModal || window->IsModal()) {
    if (IsWindowVisible(macWindow) && !gInBackground) {
      SelectWindow(macWindow);
    } else {
      BringToFront(macWindow);
      ShowWindow(macWindow);
    }
    itsWindows->BringFront(window);
  } else {
    SendBehind(macWindow, lastModal->GetMacWindow());
    if (!IsWindowVisible(macWindow)) ShowWindow(macWindow);
    itsWindows->Remove(window);
    itsWindows->InsertAfter(window, lastModal);
    // A visible modal window stays the active one, so topWindow must not change.
    if (modalVisible) return;
  }
  if (topWindow) {
    topWindow->Deactivate();
    if (CDirector* director = topWindow->Director()) director->active = false;
  }
  topWindow = window;
  if (CDirector* director = window->Director(); director && gInBackground) director->Activate();
}

void CDesktop::ShowWind(CWindow* window) {
  ShowWindow(window->GetMacWindow());
  CWindow* previous = topWindow;
  // The top window is looked up again, not assumed: a window shown behind another visible one
  // changes no activation.
  topWindow = FrontVisibleWindow();
  if (topWindow != window) return;
  if (previous && previous != window) previous->Deactivate();
  window->Activate();
}

void CDesktop::HideWind(CWindow* window) {
  // Hidden first, so that the search for a new top window below cannot find this one again.
  HideWindow(window->GetMacWindow());
  window->Deactivate();
  if (window != topWindow) return;
  topWindow = FrontVisibleWindow();
  if (topWindow) topWindow->Activate();
}

void CDesktop::DragWind(CWindow* window, EventRecord* event) {
  // Holding the Command key drags a window without bringing it forward.
  if (window != topWindow && !(event->modifiers & cmdKey)) window->Select();
  Rect limit = bounds;
  InsetRect(&limit, kDragMargin, kDragMargin);
  DragWindow(window->GetMacWindow(), event->where, &limit);
}

void CDesktop::UpdateWindows() {
  for (int32_t i = 1; i <= NumWindows(); ++i) {
    CWindow* window = NthWindow(i);
    TempRegion pending;
    GetWindowRegion(window->GetMacWindow(), kWindowUpdateRgn, pending);
    if (!EmptyRgn(pending)) window->Update();
  }
}

void CDesktop::GetAperture(LongRect* aperture) const { QDToLongRect(&bounds, aperture); }

Boolean CDesktop::Contains(Point where) const { return PtInRect(where, &bounds); }

void CDesktop::Show() {
  if (visible) return;
  visible = true;
  for (int32_t i = 1; i <= NumWindows(); ++i) NthWindow(i)->Show();
}

void CDesktop::Hide() {
  if (!visible) return;
  for (int32_t i = 1; i <= NumWindows(); ++i) NthWindow(i)->Hide();
  visible = false;
  if (gGopher == this && itsSupervisor) itsSupervisor->BecomeGopher(true);
}

void CDesktop::Activate() {
  if (active) return;
  active = true;
  // The top window is activated only when the desktop gets the keyboard.
  if (BecomeGopher(true) && topWindow) topWindow->Activate();
}

void CDesktop::Deactivate() {
  if (!active) return;
  active = false;
  if (topWindow) topWindow->Deactivate();
  if (gGopher == this && itsSupervisor) itsSupervisor->BecomeGopher(true);
}

Boolean CDesktop::HitSamePart(Point a, Point b) const {
  return std::abs(a.h - b.h) <= 4 && std::abs(a.v - b.v) <= 4;
}

void CDesktop::DoMouseUp(EventRecord*) {}

void CDesktop::ClickDesktop(EventRecord* event) {
  CountClicks(this, event);
  DoClick(event->where, event->modifiers, event->when);
}

void CDesktop::ClickContent(CWindow* window, EventRecord* event) {
  // The first click in an inactive window selects it and goes no further, unless the window wants
  // activating clicks too. A floating window that is not in front is treated alike.
  if (!window->IsActive() || (window->IsFloating() && FrontWindow() != window->GetMacWindow())) {
    window->Select();
    if (!window->WantsActClick()) return;
    window->Activate();
  }
  if (window->GetWantsClicks()) {
    // Pending updates are drawn first, so the click lands on what the user sees.
    UpdateWindows();
    window->DispatchClick(event);
  } else {
    ClickDesktop(event);
  }
}

void CDesktop::DispatchClick(EventRecord* event) {
  WindowRef macWindow = nullptr;
  WindowPartCode part = FindWindow(event->where, &macWindow);
  CWindow* window = GetCWindowOf(macWindow);
  Boolean modalTop = topWindow && topWindow->IsModal();
  // While a modal window is on top, a click in another of the program's windows is refused with a
  // beep.
  if (window && window != topWindow && modalTop) {
    SysBeep(kRefusedBeep);
    return;
  }
  switch (part) {
    case inDesk:
      if (modalTop)
        SysBeep(kRefusedBeep);
      else
        ClickDesktop(event);
      return;
    case inMenuBar: {
      // Menus are brought up to date before they open, because MenuSelect tracks the mouse until
      // the button is released.
      gBartender->UpdateAllMenus();
      // The high 16 bits hold the menu ID and the low 16 the item: 0x00810003 is item 3 of menu
      // 129. A menu ID of 0 means nothing was chosen.
      int32_t choice = MenuSelect(event->where);
      if (int16_t menuID = int16_t(choice >> 16))
        gGopher->DoCommand(gBartender->FindCmdNumber(menuID, int16_t(choice & 0xFFFF)));
      // MenuSelect leaves the chosen title highlighted, so it is cleared once the command has run.
      HiliteMenu(0);
      return;
    }
    default: break;
  }
  if (!window) return;
  switch (part) {
    case inContent: ClickContent(window, event); break;
    case inDrag: window->Drag(event); break;
    case inGrow: window->Resize(event); break;
    case inGoAway:
      // True only if the button is released inside the close box, so the user can still back out.
      if (TrackGoAway(macWindow, event->where)) window->Close();
      break;
    case inZoomIn:
    case inZoomOut:
      if (TrackBox(macWindow, event->where, part)) window->Zoom(part);
      break;
    default: break;
  }
}

void CDesktop::DispatchCursor(Point where, RgnHandle mouseRgn) {
  if (gInBackground) return;
  Rect screen = MainScreenRect();
  Rect menuBar{screen.top, screen.left, int16_t(screen.top + GetMBarHeight()), screen.right};
  if (PtInRect(where, &menuBar)) {
    SetArrow();
    RectRgn(mouseRgn, &menuBar);
    return;
  }
  WindowRef macWindow = nullptr;
  WindowPartCode part = FindWindow(where, &macWindow);
  CWindow* window = GetCWindowOf(macWindow);
  // Only an active window picks its own cursor, and only over its content or grow box; elsewhere
  // the desktop's arrow is used.
  if (window && window->IsActive() && (part == inContent || part == inGrow)) {
    window->DispatchCursor(where, mouseRgn);
    return;
  }
  AdjustCursor(where, mouseRgn);
}

void CDesktop::AdjustCursor(Point, RgnHandle mouseRgn) {
  SetArrow();
  RectRgn(mouseRgn, &bounds);
  if (!topWindow) return;
  TempRegion content;
  GetWindowRegion(topWindow->GetMacWindow(), kWindowContentRgn, content);
  // The top window's content is cut out of the region, since the window may want another cursor
  // there.
  DiffRgn(mouseRgn, content, mouseRgn);
}

void CDesktop::Prepare() {
  CView::Prepare();
  SetPort(macPort);
}
