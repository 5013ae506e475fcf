#include "framework/CWindow.h"

#include "framework/CPane.h"
#include "framework/TempRegion.h"
#include "toolbox/quickdraw/QuickDraw.h"

REGISTER_CLASS(CWindow, CView);

CWindow* GetCWindow(GrafPtr port) {
  WindowRef window = port ? GetWindowFromPort(port) : nullptr;
  if (!window || GetWindowKind(window) != kApplicationWindowKind) return nullptr;
  return static_cast<CWindow*>(GetWRefCon(window));
}

void CWindow::AttachMacWindow(WindowRef macWindow) {
  SetWRefCon(macWindow, this);
  SetWindowKind(macWindow, kApplicationWindowKind);
  macPort = GetWindowPort(macWindow);
  wantsClicks = true;
}

void CWindow::Dispose() {
  WindowRef macWindow = GetMacWindow();
  CView::Dispose();
  if (macWindow) DisposeWindow(macWindow);
}

void CWindow::GetFrame(LongRect* frame) const {
  GetInterior(frame);
  InsetLongRect(frame, -1, -1);
}

void CWindow::GetInterior(LongRect* interior) const {
  Rect r;
  GetPortBounds(macPort, &r);
  SetLongRect(interior, 0, 0, r.right - r.left, r.bottom - r.top);
}

void CWindow::GetAperture(LongRect* aperture) const { GetInterior(aperture); }

void CWindow::FrameToGlobalR(const LongRect* frame, Rect* global) const {
  LongToQDRect(frame, global);
  Rect content;
  GetWindowBounds(GetMacWindow(), kWindowContentRgn, &content);
  OffsetRect(global, content.left, content.top);
}

void CWindow::DispatchClick(EventRecord* event) {
  Prepare();
  GlobalToLocal(&event->where);
  CView::DispatchClick(event);
}

void CWindow::Prepare() {
  SetPort(macPort);
  SetOrigin(0, 0);
  CView::Prepare();
  RestoreEnvironment();
}

// A failure while a pane draws still ends the update, so the port keeps its
// whole visible region.
void CWindow::Update() {
  GrafPtr saved;
  GetPort(&saved);
  Prepare();
  WindowRef macWindow = GetMacWindow();
  BeginUpdate(macWindow);
  struct EndAfter {
    CWindow* window;
    WindowRef macWindow;
    GrafPtr saved;
    ~EndAfter() {
      // The panes moved the origin; the visible region saved by
      // BeginUpdate belongs to origin (0, 0).
      SetPort(window->macPort);
      SetOrigin(0, 0);
      EndUpdate(macWindow);
      SetPort(saved);
      ForceNextPrepare();
    }
  } endAfter{this, macWindow, saved};
  Rect bounds;
  GetPortBounds(macPort, &bounds);
  ClipRect(&bounds);
  EraseRect(&bounds);
  if (NumSubviews() == 0) return;
  TempRegion visible;
  GetPortVisibleRegion(macPort, visible);
  Rect area;
  GetRegionBounds(visible, &area);
  ForEachSubpane(this, [&area](CPane* pane) { DrawSubpane(pane, &area, false); });
}
