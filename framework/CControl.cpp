/*
 * Keeps a Control Manager control in step with the pane that owns it. Changes to the pane's place
 * or size end in FollowPane, which works out the control's rectangle from the pane's interior and
 * moves the control there. Prepare sets the port, origin and clip first, because the control is
 * placed and drawn in window coordinates. The control must exist before its value, title, drawing
 * or clicks are used, since only Dispose tests macControl for null.
 */
#include "framework/CControl.h"

#include "framework/TempRegion.h"
#include "toolbox/quickdraw/QuickDraw.h"

REGISTER_CLASS(CControl, CPane);

namespace {

// Runs a control call with the pen hidden, as the control draws itself.
template <typename Call>
void PenHidden(Call call) {
  HidePen();
  call();
  ShowPen();
}

}  // namespace

// The control goes while the pane is still whole, and the null pointer keeps a second call from
// disposing it again.
void CControl::Dispose() {
  if (macControl) DisposeControl(macControl);
  macControl = nullptr;
  CPane::Dispose();
}

// The value is read back because the Control Manager holds it between minimum and maximum: with a
// maximum of 10, SetValue(15) broadcasts 10. The info pointer refers to a local, so a receiver
// must copy the number during the broadcast.
void CControl::SetValue(int16_t value) {
  Prepare();
  SetControlValue(macControl, value);
  int16_t now = GetControlValue(macControl);
  BroadcastChange(reasonValueChanged, &now);
}

int16_t CControl::GetValue() const { return GetControlValue(macControl); }

void CControl::SetMaxValue(int16_t value) {
  Prepare();
  SetControlMaximum(macControl, value);
}

int16_t CControl::GetMaxValue() const { return GetControlMaximum(macControl); }

void CControl::SetMinValue(int16_t value) {
  Prepare();
  SetControlMinimum(macControl, value);
}

int16_t CControl::GetMinValue() const { return GetControlMinimum(macControl); }

void CControl::SetTitle(ConstStr255Param title) {
  Prepare();
  SetControlTitle(macControl, title);
}

void CControl::GetTitle(Str255 title) const { GetControlTitle(macControl, title); }

void CControl::SetActionProc(ControlActionUPP action) { SetControlAction(macControl, action); }

void CControl::Show() {
  if (visible) return;
  Prepare();
  PenHidden([this] { ShowControl(macControl); });
  Rect bounds;
  // With the pen hidden, ShowControl leaves nothing on screen, so the control's bounds are
  // invalidated to have the next update draw it.
  InvalWindowRect(GetControlOwner(macControl), GetControlBounds(macControl, &bounds));
  CView::Show();
}

void CControl::Hide() {
  if (!visible) return;
  Prepare();
  PenHidden([this] { HideControl(macControl); });
  Rect bounds;
  InvalWindowRect(GetControlOwner(macControl), GetControlBounds(macControl, &bounds));
  CView::Hide();
}

void CControl::Activate() {
  if (active) return;
  active = true;
  ForceNextPrepare();
  Prepare();
  PenHidden([this] { HiliteControl(macControl, kControlNoPart); });
  Refresh();
}

void CControl::Deactivate() {
  if (!active) return;
  active = false;
  ForceNextPrepare();
  Prepare();
  PenHidden([this] { HiliteControl(macControl, kControlInactivePart); });
  // Drawing shows the control: a hidden pane's stays hidden.
  if (!ReallyVisible()) return;
  Rect inside;
  FrameToWindR(&aperture, &inside);
  DrawAll(&inside);
  Prepare();
  // DrawAll has just drawn this area, so it is taken out of the update region and not drawn a
  // second time.
  ValidWindowRect(GetControlOwner(macControl), &inside);
}

// Works out the part under the mouse, then tracks it. For parts below the indicator, DoGoodClick
// runs only if the release is still inside the part. For the indicator, the values before and
// after are compared: 20 and then 35 reports 15, and a thumb dropped where it started reports
// nothing.
void CControl::DoClick(Point hitPt, EventModifiers, uint32_t) {
  LongPt framePt{hitPt.v, hitPt.h};
  Point where;
  FrameToWind(&framePt, &where);
  Prepare();
  ControlPartCode part = TestControl(macControl, where);
  if (part == kControlNoPart) return;
  if (part < kControlIndicatorPart) {
    if (TrackControl(macControl, where, nullptr) != kControlNoPart) DoGoodClick(part);
    return;
  }
  int16_t before = GetValue();
  TrackControl(macControl, where, nullptr);
  int16_t after = GetValue();
  if (after != before) DoThumbDragged(int16_t(after - before));
}

void CControl::Prepare() {
  if (cPreparedView == this) return;
  CView::Prepare();
  if (printing) {
    PrepareToPrint();
  } else {
    SetPort(macPort);
    SetOrigin(0, 0);
    Rect clip;
    FrameToWindR(&aperture, &clip);
    ClipRect(&clip);
  }
  RestoreEnvironment();
}

void CControl::PrepareToPrint() {
  SetPort(macPort);
  SetOrigin(0, 0);
  Rect clip;
  switch (printClip) {
    case clipAperture: FrameToWindR(&aperture, &clip); break;
    case clipPage: clip = cPageArea; break;
    default: FrameToWindR(&frame, &clip); break;
  }
  ClipRect(&clip);
}

Rect CControl::WindowInterior() const {
  LongRect interior;
  GetInterior(&interior);
  Rect r;
  FrameToWindR(&interior, &r);
  return r;
}

void CControl::PlaceControl(const Rect& r, Boolean resize) {
  MoveControl(macControl, r.left, r.top);
  if (resize) SizeControl(macControl, int16_t(r.right - r.left), int16_t(r.bottom - r.top));
}

void CControl::FollowPane(Boolean resize, Boolean redraw) {
  Prepare();
  Rect r = WindowInterior();
  WindowRef window = GetControlOwner(macControl);
  Boolean shown = IsControlVisible(macControl);
  // A visible control is hidden at its old place and shown at its new one, so both are redrawn;
  // one already hidden is moved and stays hidden.
  if (redraw) {
    if (shown) HideControl(macControl);
    PlaceControl(r, resize);
    if (shown) ShowControl(macControl);
    return;
  }
  // Moving or sizing a control can add to the update region, so the region is saved first and put
  // back after everything has been validated.
  TempRegion pending;
  GetWindowRegion(window, kWindowUpdateRgn, pending);
  PlaceControl(r, resize);
  // Back to what was pending; the port's origin is (0, 0).
  Rect everything{INT16_MIN, INT16_MIN, INT16_MAX, INT16_MAX};
  ValidWindowRect(window, &everything);
  InvalWindowRgn(window, pending);
}

void CControl::Offset(int32_t h, int32_t v, Boolean redraw) {
  // The pane moves first, as FollowPane reads the interior from its new position.
  CPane::Offset(h, v, redraw);
  FollowPane(false, redraw);
}

void CControl::ChangeSize(const Rect* delta, Boolean redraw) {
  CPane::ChangeSize(delta, redraw);
  FollowPane(true, redraw);
}

void CControl::Draw(const Rect*) {
  if (IsControlVisible(macControl)) {
    Draw1Control(macControl);
    return;
  }
  // Showing a hidden control also draws it, so it is moved to the interior first to appear in the
  // right place.
  Rect r = WindowInterior();
  MoveControl(macControl, r.left, r.top);
  ShowControl(macControl);
}

void CControl::DrawAll(const Rect* area) {
  Prepare();
  Rect clip = *area;
  if (!printing) {
    Rect inside;
    FrameToWindR(&aperture, &inside);
    // Drawing is limited to the part of area inside the aperture; without an overlap the clip is
    // empty. When printing, the clip chosen by PrepareToPrint stays.
    SectRect(&inside, area, &clip);
    ClipRect(&clip);
  }
  Draw(&clip);
}

void CControl::RefreshLongRect(const LongRect* r) {
  LongRect part;
  // The rectangle is in frame coordinates and is cut to the aperture, so a hidden pane or a part
  // scrolled out of view invalidates nothing.
  if (!ReallyVisible() || !SectLongRect(r, &aperture, &part)) return;
  Rect inside;
  FrameToWindR(&part, &inside);
  Prepare();
  InvalWindowRect(GetWindowFromPort(macPort), &inside);
}
