/*
 * Runs a Toolbox scroll-bar control inside a pane and passes the user's moves on to the scroll
 * pane around it. IScrollBar fills in the pane's fields itself, joins the enclosure and fits the
 * control to the pane. The plain bar leaves a click to CControl; the live bar tests which part was
 * hit and follows a thumb drag in its own loop, reporting each change of value through thumbFunc.
 * Both end a click by having the enclosing scroll pane work out the bars' maxima again.
 */
#include "framework/CScrollBar.h"

#include <algorithm>

#include "foundation/Failure.h"
#include "framework/CScrollPane.h"
#include "framework/TempRegion.h"
#include "toolbox/controls/ControlTemplate.h"
#include "toolbox/files/Resources.h"
#include "toolbox/memory/MacMemory.h"
#include "toolbox/quickdraw/QuickDraw.h"

REGISTER_CLASS(CScrollBar, CControl);
REGISTER_CLASS(CLiveScrollBar, CScrollBar);

namespace {

// Live tracking: the arrows' room left out of the track, and how far the
// mouse may stray from the bar.
constexpr int16_t kArrowsLength = 48;
constexpr int16_t kSlop = 32;

// Whether the template asks for a visible bar; -192 when it is missing.
Boolean TemplateVisible() {
  Handle h = GetResource('CNTL', CScrollBar::kTemplateID);
  if (!h) Failure(resNotFound, 0);
  ControlTemplate t;
  return ParseControlTemplate(reinterpret_cast<const uint8_t*>(*h), size_t(GetHandleSize(h)), &t) && t.visible;
}

}  // namespace

void CScrollBar::IScrollBar(CView* enclosure, CBureaucrat* supervisor, Orientation anOrientation, int16_t length,
                            int32_t anHEncl, int32_t aVEncl) {
  IView(enclosure, supervisor);
  itsBorder = nullptr;
  lastTask = nullptr;
  macPort = enclosure->GetMacPort();
  SetPort(macPort);
  SetOrigin(0, 0);
  ForceNextPrepare();
  // Checked before the control is made, so that a missing template fails as a missing resource and
  // not as a lack of memory.
  Boolean templateVisible = TemplateVisible();
  macControl = GetNewControl(kTemplateID, GetWindowFromPort(macPort));
  if (!macControl) Failure(memFullErr, 0);
  visible = false;
  active = wantsClicks = autoRefresh = true;
  hEncl = anHEncl;
  vEncl = aVEncl;
  orientation = anOrientation;
  thumbFunc = nullptr;
  if (orientation == horizontal) {
    width = length;
    height = kThickness;
    hSizing = sizElastic;
    vSizing = sizFixedBottom;
  } else {
    width = kThickness;
    height = length;
    hSizing = sizFixedRight;
    vSizing = sizElastic;
  }
  printClip = clipFrame;
  printing = false;
  CalcFrame();
  CalcAperture();
  itsEnvironment = nullptr;
  enclosure->AddSubview(this);
  SetControlReference(macControl, this);
  MoveControl(macControl, int16_t(-hOrigin), int16_t(-vOrigin));
  if (templateVisible) Show();
  Prepare();
  // The control still has its template's size; a horizontal bar of length 200 becomes 200 by 16
  // here.
  SizeControl(macControl, width, height);
  Refresh();
}

// The window's activation shows the bar live again.
void CScrollBar::Activate() {
  if (active) return;
  Prepare();
  HidePen();
  HiliteControl(macControl, kControlNoPart);
  ShowPen();
  // The inside of the bar is only marked for the next update, while Deactivate draws at once.
  Rect r = WindowInterior(), inside;
  InsetRect(&r, 1, 1);
  FrameToWindR(&aperture, &inside);
  if (SectRect(&r, &inside, &r)) InvalWindowRect(GetWindowFromPort(macPort), &r);
  active = true;
  ForceNextPrepare();
}

void CScrollBar::Deactivate() {
  if (!active) return;
  active = false;
  ForceNextPrepare();
  Prepare();
  // The hidden pen keeps HiliteControl from showing anything; DrawAll below then paints the bar
  // once, if it can be seen.
  HidePen();
  HiliteControl(macControl, kControlInactivePart);
  ShowPen();
  if (!ReallyVisible()) return;
  Rect r = WindowInterior();
  DrawAll(&r);
}

void CScrollBar::AdjustEnclosure() {
  if (itsEnclosure && member(itsEnclosure, CScrollPane)) static_cast<CScrollPane*>(itsEnclosure)->AdjustScrollMax();
}

void CScrollBar::DoClick(Point hitPt, EventModifiers modifiers, uint32_t when) {
  CControl::DoClick(hitPt, modifiers, when);
  AdjustEnclosure();
}

void CScrollBar::Offset(int32_t h, int32_t v, Boolean redraw) {
  CPane::Offset(h, v, redraw);
  Prepare();
  TempRegion clip;
  GetClip(clip);
  // An empty clip swallows whatever the control draws as it follows the pane.
  Rect nothing{0, 0, 0, 0};
  ClipRect(&nothing);
  FollowPane(false, false);
  SetClip(clip);
}

void CScrollBar::DoThumbDragged(int16_t change) {
  if (thumbFunc) thumbFunc(this, change);
}

void CLiveScrollBar::DoClick(Point hitPt, EventModifiers modifiers, uint32_t when) {
  LongPt framePt{hitPt.v, hitPt.h};
  Point where;
  FrameToWind(&framePt, &where);
  Prepare();
  ControlPartCode part = TestControl(macControl, where);
  PenNormal();
  Rect bounds;
  GetControlBounds(macControl, &bounds);
  int16_t length = orientation == horizontal ? int16_t(bounds.right - bounds.left) : int16_t(bounds.bottom - bounds.top);
  if (part >= kControlIndicatorPart) {
    if (length > kArrowsLength)
      TrackThumb(where);
    else  // no track to measure the drag by: the system follows the thumb
      CControl::DoClick(hitPt, modifiers, when);
  } else if (part != kControlNoPart && TrackControl(macControl, where, nullptr) != kControlNoPart) {
    DoGoodClick(part);
  }
  AdjustEnclosure();
}

// The value follows the mouse's distance from start along the bar,
// scaled from the track's length to the range.
void CLiveScrollBar::TrackThumb(Point start) {
  const int16_t value = GetValue(), minimum = GetMinValue(), maximum = GetMaxValue();
  Rect slop;
  GetControlBounds(macControl, &slop);
  const int32_t track =
      (orientation == horizontal ? slop.right - slop.left : slop.bottom - slop.top) - kArrowsLength;
  const int32_t half = track / 2;
  InsetRect(&slop, -kSlop, -kSlop);
  int16_t last = value;
  while (WaitMouseUp()) {
    // The thumb function may have scrolled the content and left the port set for another pane, and
    // GetMouse answers in the port's coordinates.
    Prepare();
    Point mouse;
    GetMouse(&mouse);
    if (!PtInRect(mouse, &slop)) continue;
    int32_t d = orientation == horizontal ? mouse.h - start.h : mouse.v - start.v;
    // Reckoned from the value at the press, so rounding does not add up over the drag. A bar 248
    // long has a track of 200 and a half of 100; with a range of 0 to 400, a press at value 50 and
    // the mouse 10 pixels on give 50 + (10 * 400 + 100) / 200 = 70.
    auto now = int16_t(std::clamp<int32_t>(value + (d * (maximum - minimum) + half) / track, minimum, maximum));
    if (now == last) continue;
    // The value is set before the report, because the scroll pane's thumb function reads it back
    // to see whether the thumb is at an end.
    SetValue(now);
    DoThumbDragged(int16_t(now - last));
    Prepare();
    last = now;
  }
}
