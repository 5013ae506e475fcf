/*
 * Joins a tree of panes to one system window. A window is made hidden, tied to its object by
 * AttachMacWindow, added to the desktop by InitWindow and selected last, when it should be seen.
 * Showing, layering and dragging go to the desktop and closing goes to the director, while size,
 * zoom and position are changed here. Drawing needs Prepare first, which makes the port current
 * with origin (0, 0) and restores the environment. Two saved points remember where a parked window
 * belongs, and kNoLocation in them means that nothing is saved.
 */
#include "framework/CWindow.h"

#include <algorithm>

#include "foundation/Failure.h"
#include "framework/CApplication.h"
#include "framework/CDesktop.h"
#include "framework/CDirector.h"
#include "framework/CEnvironment.h"
#include "framework/CPane.h"
#include "framework/CPanorama.h"
#include "framework/TempRegion.h"
#include "toolbox/files/Resources.h"
#include "toolbox/memory/MacMemory.h"
#include "toolbox/quickdraw/QuickDraw.h"
#include "toolbox/windows/WindowTemplate.h"

REGISTER_CLASS(CWindow, CView);

namespace {

constexpr int16_t kMinSize = 100;
constexpr int16_t kOffScreenDistance = 1000;

bool IsSet(Point p) { return p.h != CWindow::kNoLocation.h || p.v != CWindow::kNoLocation.v; }

// Limits to the maximum first, so that the minimum wins when they cross.
int16_t Limit(int32_t value, int16_t minimum, int16_t maximum) {
  // With limits 100 and 80 a value of 90 becomes 80 and then 100. The value comes in 32 bits so
  // that a sum beyond the int16_t range is limited before it is narrowed.
  return int16_t(std::max<int32_t>(std::min<int32_t>(value, maximum), minimum));
}

// -192 when missing, mapReadErr when damaged.
WindowTemplate ReadTemplate(int16_t windID) {
  Handle h = GetResource('WIND', windID);
  if (!h) Failure(resNotFound, 0);
  WindowTemplate tmpl;
  if (!ParseWindowTemplate(reinterpret_cast<const uint8_t*>(*h), size_t(GetHandleSize(h)), &tmpl))
    Failure(mapReadErr, 0);
  return tmpl;
}

WindowRef Behind(Boolean isFloating) { return isFloating ? kFirstWindowOfClass : nullptr; }

}  // namespace

CWindow* GetCWindowOf(WindowRef window) {
  // The kind is tested before the reference constant is used, because another window may keep
  // anything there and it would be read as an object.
  if (!window || GetWindowKind(window) != kApplicationWindowKind) return nullptr;
  auto* object = static_cast<CObject*>(GetWRefCon(window));
  return object && member(object, CWindow) ? static_cast<CWindow*>(object) : nullptr;
}

CWindow* GetCWindow(GrafPtr port) { return port ? GetCWindowOf(GetWindowFromPort(port)) : nullptr; }

// The order matters: procID and floating are fields that MakeMacWindow and MakeNewMacWindow read,
// and InitWindow needs the port that they attach. The template is read here only for its procID
// and visible flag; MakeMacWindow reads it again for the rest.
void CWindow::IWindow(int16_t windID, Boolean isFloating, CDesktop* desktop, CDirector* director) {
  IView(desktop, director);
  WindowTemplate tmpl = ReadTemplate(windID);
  procID = tmpl.procID;
  floating = isFloating;
  MakeMacWindow(windID);
  InitWindow(desktop);
  if (tmpl.visible) Select();
}

void CWindow::INewWindow(const Rect* bounds, Boolean isVisible, int16_t theProcID, Boolean isFloating,
                         Boolean hasGoAway, CDesktop* desktop, CDirector* director) {
  IView(desktop, director);
  procID = theProcID;
  floating = isFloating;
  MakeNewMacWindow(bounds, theProcID, hasGoAway);
  InitWindow(desktop);
  if (isVisible) Select();
}

// The system window is made hidden; Select shows it through the desktop.
void CWindow::MakeMacWindow(int16_t windID) {
  WindowTemplate tmpl = ReadTemplate(windID);
  MakeNewMacWindow(&tmpl.bounds, procID, tmpl.goAway);
  SetTitle(tmpl.title);
}

void CWindow::MakeNewMacWindow(const Rect* bounds, int16_t theProcID, Boolean hasGoAway) {
  static const unsigned char kEmptyTitle[1] = {0};
  WindowRef macWindow = NewCWindow(nullptr, bounds, kEmptyTitle, false, theProcID, Behind(floating), hasGoAway,
                                   nullptr);
  if (!macWindow) Failure(memFullErr, 0);
  isColor = true;
  AttachMacWindow(macWindow);
}

void CWindow::AttachMacWindow(WindowRef macWindow) {
  SetWRefCon(macWindow, this);
  SetWindowKind(macWindow, kApplicationWindowKind);
  macPort = GetWindowPort(macWindow);
  wantsClicks = true;
}

void CWindow::InitWindow(CDesktop* desktop) {
  modal = false;
  helpResID = 128;
  Rect area = MainScreenRect();
  // These are sizes, not coordinates: a main screen 1024 wide and 768 high gives top 100, left
  // 100, bottom 768, right 1024.
  sizeRect = Rect{kMinSize, kMinSize, int16_t(area.bottom - area.top), int16_t(area.right - area.left)};
  suspendLoc = kNoLocation;
  // Set from the start, so the first ShowFloat moves a floating window to (40, 40), and HideFloat
  // does nothing before that.
  showFloatLoc = Point{40, 40};
  actClick = false;
  wantsClicks = true;
  if (desktop) desktop->AddWind(this);
  if (gSystem.flags & kSystemAquaMenus) InstallMouseWheelHandler(GetMacWindow(), DoMouseWheel, this);
  // Makes this port current before the new environment's Save, which is not told a port.
  Prepare();
  auto* environment = new CEnvironment;
  SetEnvironment(environment);
  environment->Save();
}

void CWindow::Dispose() {
  // Fetched now, so that nothing is read from the object after CView::Dispose. The system window
  // goes last, because the panes' port belongs to it.
  WindowRef macWindow = GetMacWindow();
  // A window whose system window could not be made never joined the desktop.
  if (macWindow) {
    if (visible) Hide();
    if (auto* desktop = static_cast<CDesktop*>(itsEnclosure)) desktop->RemoveWind(this);
    RemoveMouseWheelHandler(macWindow);
  }
  CView::Dispose();
  if (macWindow) DisposeWindow(macWindow);
}

CDirector* CWindow::Director() const {
  return itsSupervisor && member(itsSupervisor, CDirector) ? static_cast<CDirector*>(itsSupervisor) : nullptr;
}

void CWindow::Close() {
  if (CDirector* director = Director()) director->CloseWind(this);
}

void CWindow::SetModal(Boolean fModal) {
  ASSERT(!fModal || !floating);
  modal = fModal;
}

void CWindow::SetTitle(ConstStr255Param title) { SetWTitle(GetMacWindow(), title); }

void CWindow::GetTitle(Str255 title) const { GetWTitle(GetMacWindow(), title); }

// The variant is the low four bits of the definition ID, and zoomDocProc is 8: a plain document
// window (0) has the bit clear, zoomNoGrow (12) has it set.
Boolean CWindow::CanZoom() const { return (GetWVariant(GetMacWindow()) & zoomDocProc) != 0; }

void CWindow::SetSizeRect(const Rect* limits) {
  sizeRect = *limits;
  if (!CanZoom()) return;
  Rect state;
  GetWindowStandardState(GetMacWindow(), &state);
  // The state only shrinks: with left 4, right 1004 and a maximum width of 640, right becomes 644,
  // while a right of 500 stays. The window's present size is not touched.
  state.right = int16_t(std::min<int32_t>(state.right, state.left + sizeRect.right));
  state.bottom = int16_t(std::min<int32_t>(state.bottom, state.top + sizeRect.bottom));
  SetWindowStandardState(GetMacWindow(), &state);
}

void CWindow::SetStdState(const Rect* state) {
  if (CanZoom()) SetWindowStandardState(GetMacWindow(), state);
}

Point CWindow::ContentTopLeft() const {
  Rect content;
  GetWindowBounds(GetMacWindow(), kWindowContentRgn, &content);
  // Point holds v before h, hence top before left.
  return Point{content.top, content.left};
}

void CWindow::GetFrame(LongRect* frame) const {
  GetInterior(frame);
  InsetLongRect(frame, -1, -1);
}

void CWindow::GetInterior(LongRect* interior) const {
  Rect r;
  GetPortBounds(macPort, &r);
  // Panes move the port's origin, so its rectangle need not start at 0; the differences give the
  // size at any origin.
  SetLongRect(interior, 0, 0, r.right - r.left, r.bottom - r.top);
}

void CWindow::GetAperture(LongRect* aperture) const { GetInterior(aperture); }

Boolean CWindow::Contains(Point where) const {
  TempRegion content;
  GetWindowRegion(GetMacWindow(), kWindowContentRgn, content);
  return PtInRgn(where, content);
}

void CWindow::FrameToGlobalR(const LongRect* frame, Rect* global) const {
  LongToQDRect(frame, global);
  Point topLeft = ContentTopLeft();
  OffsetRect(global, topLeft.h, topLeft.v);
}

void CWindow::Show() {
  if (visible) return;
  CView::Show();
  if (auto* desktop = static_cast<CDesktop*>(itsEnclosure)) desktop->ShowWind(this);
}

void CWindow::Hide() {
  if (!visible) return;
  CView::Hide();
  if (auto* desktop = static_cast<CDesktop*>(itsEnclosure)) desktop->HideWind(this);
}

void CWindow::Select() {
  if (auto* desktop = static_cast<CDesktop*>(itsEnclosure)) desktop->SelectWind(this);
  visible = true;
}

void CWindow::ShowOrHide(Boolean show) {
  if (show)
    ShowWindow(GetMacWindow());
  else
    HideWindow(GetMacWindow());
  visible = show;
}

void CWindow::Activate() {
  if (active) return;
  HiliteWindow(GetMacWindow(), true);
  CView::Activate();
  if (CDirector* director = Director()) director->ActivateWind(this);
}

void CWindow::Deactivate() {
  if (!active) return;
  HiliteWindow(GetMacWindow(), false);
  if (CDirector* director = Director()) director->DeactivateWind(this);
  CView::Deactivate();
}

void CWindow::DispatchClick(EventRecord* event) {
  // GlobalToLocal converts for the current port and its origin, so both must be this window's
  // first.
  Prepare();
  GlobalToLocal(&event->where);
  CView::DispatchClick(event);
}

void CWindow::DispatchCursor(Point where, RgnHandle mouseRgn) {
  Point topLeft = ContentTopLeft();
  where.h = int16_t(where.h - topLeft.h);
  where.v = int16_t(where.v - topLeft.v);
  CView::DispatchCursor(where, mouseRgn);
}

void CWindow::Drag(EventRecord* event) { static_cast<CDesktop*>(itsEnclosure)->DragWind(this, event); }

void CWindow::Resize(EventRecord* event) {
  // The press must still be global, as GetGlobalMouse is. Each size is reckoned from it and not
  // from the last step, so overshooting a limit leaves no drift: from width 300, pressed at 500,
  // the mouse at 560 asks for 360; back at 530 it gives 330.
  Point start = event->where;
  LongRect interior;
  GetInterior(&interior);
  int16_t startWidth = int16_t(interior.right), startHeight = int16_t(interior.bottom);
  int16_t width = startWidth, height = startHeight;
  while (StillDown()) {
    Point mouse;
    GetGlobalMouse(&mouse);
    int16_t newWidth = Limit(startWidth + mouse.h - start.h, sizeRect.left, sizeRect.right);
    int16_t newHeight = Limit(startHeight + mouse.v - start.v, sizeRect.top, sizeRect.bottom);
    if (newWidth == width && newHeight == height) continue;
    ChangeSize(newWidth, newHeight);
    width = newWidth;
    height = newHeight;
  }
}

// The change rectangle of Part-style sizing: each edge's movement.
void CWindow::AdjustPanes(const Rect* oldPort) {
  if (NumSubviews() == 0) return;
  Rect port;
  GetPortBounds(macPort, &port);
  // Right and bottom carry the growth, negative when shrinking: from 300 by 200 to 340 by 180 the
  // rectangle is top 0, left 0, bottom -20, right 40.
  Rect change{0, 0, int16_t((port.bottom - port.top) - (oldPort->bottom - oldPort->top)),
              int16_t((port.right - port.left) - (oldPort->right - oldPort->left))};
  ForEachSubpane(this, [&change](CPane* pane) { pane->AdjustToEnclosure(&change); });
}

void CWindow::ChangeSize(int16_t width, int16_t height) {
  width = Limit(width, sizeRect.left, sizeRect.right);
  height = Limit(height, sizeRect.top, sizeRect.bottom);
  Rect oldPort;
  GetPortBounds(macPort, &oldPort);
  SizeWindow(GetMacWindow(), width, height, true);
  AdjustPanes(&oldPort);
  ForceNextPrepare();
  // Draws at once, since Resize calls this from a loop that handles no update events.
  Update();
}

void CWindow::Zoom(int16_t part) {
  Prepare();
  Rect oldPort;
  GetPortBounds(macPort, &oldPort);
  ClipRect(&oldPort);
  EraseRect(&oldPort);
  ZoomWindow(GetMacWindow(), part, false);
  if (NumSubviews() > 0) {
    AdjustPanes(&oldPort);
    Rect port;
    GetPortBounds(macPort, &port);
    InvalWindowRect(GetMacWindow(), &port);
  }
  ForceNextPrepare();
  if (floating) static_cast<CDesktop*>(itsEnclosure)->SelectWind(this);
}

void CWindow::Move(int16_t h, int16_t v) {
  MoveWindow(GetMacWindow(), h, v, false);
  if (!CanZoom()) return;
  Rect user;
  GetWindowUserState(GetMacWindow(), &user);
  // Moves the user state along without changing its size, so that zooming back returns the window
  // to its new place and not its old one.
  OffsetRect(&user, h - user.left, v - user.top);
  SetWindowUserState(GetMacWindow(), &user);
}

void CWindow::MoveOffScreen() {
  Rect area = static_cast<CDesktop*>(itsEnclosure)->bounds;
  MoveWindow(GetMacWindow(), int16_t(area.right + kOffScreenDistance), int16_t(area.bottom + kOffScreenDistance),
             false);
}

void CWindow::HideSuspend() {
  if (!visible) return;
  visible = false;
  ForceNextPrepare();
  // Must precede MoveOffScreen, or the off-screen place would be saved as the one to return to.
  suspendLoc = ContentTopLeft();
  MoveOffScreen();
}

void CWindow::ShowResume() {
  // A window already hidden when HideSuspend came has no saved place, so it stays hidden.
  if (visible || !IsSet(suspendLoc)) return;
  visible = true;
  ForceNextPrepare();
  MoveWindow(GetMacWindow(), suspendLoc.h, suspendLoc.v, false);
  suspendLoc = kNoLocation;
}

void CWindow::HideFloat() {
  if (!floating || IsSet(showFloatLoc)) return;
  showFloatLoc = ContentTopLeft();
  MoveOffScreen();
  // Without this a later ShowResume could bring the window back on screen.
  suspendLoc = kNoLocation;
}

void CWindow::ShowFloat() {
  if (!floating || !IsSet(showFloatLoc)) return;
  MoveWindow(GetMacWindow(), showFloatLoc.h, showFloatLoc.v, false);
  showFloatLoc = kNoLocation;
}

void CWindow::SetShowFloatLoc(Point where) {
  if (floating) showFloatLoc = where;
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
  // From here to EndUpdate the port's visible region is cut down to the part that needs drawing;
  // it is what limits the erase and the panes.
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
  TempRegion visibleArea;
  GetPortVisibleRegion(macPort, visibleArea);
  Rect area;
  GetRegionBounds(visibleArea, &area);
  ForEachSubpane(this, [&area](CPane* pane) { DrawSubpane(pane, &area, false); });
}
