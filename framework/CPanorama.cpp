/*
 * Scrolls a pane over content measured in units and keeps an attached scroll pane in step. Bounds
 * and position are in units, while frame, aperture and origin are in pixels; Scroll moves all but
 * the bounds together, converting by the scales. Keys, auto-scrolling, the mouse wheel and
 * printing all end up in Scroll, which does not tell the scroll pane itself, so its callers do.
 * Printing scrolls to each page area without redrawing, between a position saved in AboutToPrint
 * and restored in DonePrinting.
 */
#include "framework/CPanorama.h"

#include <algorithm>
#include <cstdlib>

#include "foundation/Failure.h"
#include "framework/CPrinter.h"
#include "framework/CScrollPane.h"
#include "framework/CWindow.h"
#include "framework/StoredRecord.h"
#include "framework/TempRegion.h"
#include "toolbox/events/KeyCodes.h"
#include "toolbox/quickdraw/QuickDraw.h"

REGISTER_CLASS(CPanorama, CPane);

namespace {

// The panorama's part of a view template, big-endian words.
enum : int32_t { kBoundsAt = 22, kHScaleAt = 30, kVScaleAt = 32, kPositionAt = 34 };

// Scroll-bar parts that page.
enum : int16_t { kPageUpPart = 22, kPageDownPart = 23 };

constexpr int32_t kMaxWheelSteps = 3;

}  // namespace

void CPanorama::IPanorama(CView* enclosure, CBureaucrat* supervisor, int16_t aWidth, int16_t aHeight,
                          int32_t anHEncl, int32_t aVEncl, SizingOption aHSizing, SizingOption aVSizing) {
  IPane(enclosure, supervisor, aWidth, aHeight, anHEncl, aVEncl, aHSizing, aVSizing);
  printClip = clipPage;
  SetLongRect(&bounds, 0, 0, aWidth, aHeight);
  position = LongPt{0, 0};
  hScale = vScale = 1;
  itsScrollPane = nullptr;
}

// Stored scales below 1 are raised to 1, as SetScales does: a scale of 0
// would divide by zero.
void CPanorama::IViewTemp(CView* enclosure, CBureaucrat* supervisor, const StoredRecord& tmpl) {
  CPane::IViewTemp(enclosure, supervisor, tmpl);
  Rect stored = tmpl.Rectangle(kBoundsAt);
  QDToLongRect(&stored, &bounds);
  hScale = std::max<int16_t>(tmpl.Word(kHScaleAt), 1);
  vScale = std::max<int16_t>(tmpl.Word(kVScaleAt), 1);
  position = LongPt{tmpl.Word(kPositionAt), tmpl.Word(kPositionAt + 2)};
  itsScrollPane = nullptr;
}

void CPanorama::GetExtent(int32_t* h, int32_t* v) const {
  *h = bounds.right - bounds.left;
  *v = bounds.bottom - bounds.top;
}

void CPanorama::GetFramePosition(int32_t* h, int32_t* v) const {
  *h = position.h - bounds.left;
  *v = position.v - bounds.top;
}

// Counts whole units only: a frame 100 pixels high with a vScale of 16 spans 6, and the partly
// visible seventh is left out.
void CPanorama::GetFrameSpan(int16_t* h, int16_t* v) const {
  *h = int16_t((frame.right - frame.left) / hScale);
  *v = int16_t((frame.bottom - frame.top) / vScale);
}

void CPanorama::GetPixelExtent(int32_t* h, int32_t* v) const {
  GetExtent(h, v);
  *h *= hScale;
  *v *= vScale;
}

void CPanorama::SetBounds(const LongRect* newBounds) {
  bounds = *newBounds;
  if (itsScrollPane) itsScrollPane->AdjustScrollMax();
}

void CPanorama::SetPosition(const LongPt* newPosition) {
  position = *newPosition;
  if (itsScrollPane) itsScrollPane->Calibrate();
}

void CPanorama::SetScales(int16_t h, int16_t v) {
  hScale = std::max<int16_t>(h, 1);
  vScale = std::max<int16_t>(v, 1);
  if (itsScrollPane) itsScrollPane->AdjustScrollMax();
}

void CPanorama::GetScales(int16_t* h, int16_t* v) const {
  *h = hScale;
  *v = vScale;
}

void CPanorama::GetSteps(int16_t* h, int16_t* v) const {
  if (itsScrollPane) {
    itsScrollPane->GetSteps(h, v);
    return;
  }
  *h = *v = 1;
}

void CPanorama::GetHomePosition(LongPt* home) const { *home = LongPt{bounds.top, bounds.left}; }

// A hidden panorama moves no pixels: what lies under it belongs to others.
void CPanorama::Scroll(int32_t h, int32_t v, Boolean redraw) {
  // Three units down at a vScale of 16 make vp 48: the pixels on screen move up by 48, while
  // frame, aperture and origin grow by 48.
  const int32_t hp = h * hScale, vp = v * vScale;
  if (redraw && ReallyVisible()) {
    // A shift as large as the pane leaves no pixels to reuse, so the whole pane is refreshed
    // instead.
    if (std::abs(hp) < width && std::abs(vp) < height) {
      // The pixels must move before the geometry below changes, because the aperture is converted
      // with the old origin.
      Prepare();
      Rect qdAperture;
      FrameToQDR(&aperture, &qdAperture);
      TempRegion uncovered;
      ScrollRect(&qdAperture, int16_t(-hp), int16_t(-vp), uncovered);
      InvalWindowRgn(GetWindowFromPort(macPort), uncovered);
    } else {
      Refresh();
    }
  }
  // Frame, aperture and origin shift by the same pixels, which keeps the pane in place in its
  // window; position counts the same move in units.
  OffsetLongRect(&frame, hp, vp);
  OffsetLongRect(&aperture, hp, vp);
  position.h += h;
  position.v += v;
  hOrigin += hp;
  vOrigin += vp;
  ForceNextPrepare();
  ForEachSubpane(this, [hp, vp](CPane* pane) { pane->EnclosureScrolled(hp, vp); });
  if (redraw)
    if (CWindow* window = GetWindow()) window->Update();
}

// Turns the target into a relative move. The target is not limited to the bounds here, so callers
// must pass a sensible one.
void CPanorama::ScrollTo(const LongPt* to, Boolean redraw) {
  Scroll(to->h - position.h, to->v - position.v, redraw);
  if (itsScrollPane) {
    itsScrollPane->AdjustScrollMax();
    itsScrollPane->Calibrate();
  }
}

void CPanorama::ScrollToSelection() {}

Boolean CPanorama::AutoScroll(const LongPt* mouse) {
  int16_t hStep, vStep, hSpan, vSpan;
  GetSteps(&hStep, &vStep);
  GetFrameSpan(&hSpan, &vSpan);
  // One axis: a step toward the mouse, never past the bounds.
  auto amount = [](int32_t m, int32_t low, int32_t high, int32_t lowBound, int32_t highBound, int32_t at,
                   int32_t span, int32_t step) -> int32_t {
    // Both terms are negative going back, so max picks the shorter move: at 3 with a low bound of
    // 0 and a step of 5 gives -3. The outer min stops a position already before the bound from
    // moving forward.
    if (m < low) return std::min(std::max(lowBound - at, -step), 0);
    // The mirror case: a high bound of 100, position 88, span 10 and step 5 give 2. Content
    // shorter than the span gives 0.
    if (m > high) return std::max(std::min(highBound - at - span, step), 0);
    return 0;
  };
  // The mouse is compared with the frame in pixels; the other values, and the result, are in
  // units.
  int16_t h = int16_t(amount(mouse->h, frame.left, frame.right, bounds.left, bounds.right, position.h, hSpan, hStep));
  int16_t v = int16_t(amount(mouse->v, frame.top, frame.bottom, bounds.top, bounds.bottom, position.v, vSpan, vStep));
  if (h == 0 && v == 0) return false;
  Scroll(h, v, true);
  if (itsScrollPane) itsScrollPane->Calibrate();
  Prepare();
  return true;
}

// Each delta applies to its own edge, so left -10 and right 5 widen the pane by 15. The position
// change is cut toward zero: a top delta of -20 at a vScale of 16 moves it by -1.
void CPanorama::ResizeFrame(const Rect* delta) {
  width = int16_t(width + delta->right - delta->left);
  height = int16_t(height + delta->bottom - delta->top);
  frame.top += delta->top;
  frame.left += delta->left;
  frame.bottom += delta->bottom;
  frame.right += delta->right;
  position.h += delta->left / hScale;
  position.v += delta->top / vScale;
  ForceNextPrepare();
}

Boolean CPanorama::IsScrollKey(unsigned char keyCode) {
  return keyCode == kVK_Home || keyCode == kVK_End || keyCode == kVK_PageUp || keyCode == kVK_PageDown;
}

void CPanorama::DoKeyDown(char character, unsigned char keyCode, EventRecord* event) {
  if (!IsScrollKey(keyCode)) {
    CPane::DoKeyDown(character, keyCode, event);
    return;
  }
  // Without a scroll pane the four keys are swallowed, not passed on to CPane.
  if (!itsScrollPane) return;
  LongPt to;
  switch (keyCode) {
    case kVK_Home:
      GetHomePosition(&to);
      ScrollTo(&to, true);
      break;
    case kVK_End: {
      int32_t hExtent, vExtent;
      GetExtent(&hExtent, &vExtent);
      // With bounds from 0 to 100 and a span of 20 this goes to 80, which puts the last unit at
      // the bottom. Content shorter than the span gives 0, not a negative position.
      to = LongPt{std::max(vExtent - itsScrollPane->vSpan, 0), std::max(hExtent - itsScrollPane->hSpan, 0)};
      ScrollTo(&to, true);
      break;
    }
    default:
      itsScrollPane->DoVertScroll(keyCode == kVK_PageUp ? kPageUpPart : kPageDownPart);
      itsScrollPane->AdjustScrollMax();
      break;
  }
}

void CPanorama::Paginate(CPrinter* printer, int16_t pageWidth, int16_t pageHeight) {
  int32_t hPixels, vPixels;
  GetPixelExtent(&hPixels, &vPixels);
  // The division drops the remainder, and the added strip holds it: 1500 pixels on pages of 700
  // make 3 strips. The page sizes must not be 0.
  printer->SetStrips(int16_t(hPixels / pageWidth + 1), int16_t(vPixels / pageHeight + 1));
  printer->SetAllStripWidths(pageWidth);
  printer->SetAllStripHeights(pageHeight);
}

void CPanorama::AboutToPrint(int16_t* pageWidth, int16_t* pageHeight) {
  savedPosition = position;
  CPane::AboutToPrint(pageWidth, pageHeight);
}

void CPanorama::PrintPage(int16_t page, int16_t, int16_t, CPrinter* printer) { DrawPrintedPage(page, printer); }

void CPanorama::DrawPrintedPage(int16_t page, CPrinter* printer) {
  LongRect area;
  printer->GetPageArea(page, &area);
  DrawPageArea(area);
}

void CPanorama::DrawPageArea(const LongRect& area) {
  // The area is in pixels and ScrollTo takes units, so a top of 400 at a vScale of 16 becomes 25.
  LongPt unit{area.top / vScale, area.left / hScale};
  GrafPtr port;
  GetPort(&port);
  ScrollTo(&unit, false);
  // Puts the caller's port back in case ScrollTo or the scroll pane changed it, so that the page
  // is drawn where the caller meant.
  SetPort(port);
  FrameToWindR(&area, &cPageArea);
  ForceNextPrepare();
  Prepare();
  Rect pageArea = cPageArea;
  DrawAll(&pageArea);
  cPageArea = Rect{0, 0, 0, 0};
}

void CPanorama::DonePrinting() {
  CPane::DonePrinting();
  // Relies on AboutToPrint having stored savedPosition.
  if (!EqualLongPt(&position, &savedPosition)) ScrollTo(&savedPosition, false);
}

namespace {

// The panorama the wheel scrolls: above the deepest view under the mouse,
// through panes only.
CPanorama* PanoramaUnderMouse(CWindow* window) {
  // GetMouse answers in the current port's coordinates, so the window must be prepared first.
  window->Prepare();
  Point mouse;
  GetMouse(&mouse);
  CView* view = window->FindSubview(mouse);
  if (!view) return nullptr;
  while (CView* deeper = view->FindSubview(mouse)) view = deeper;
  while (view && member(view, CPane) && !member(view, CPanorama)) view = view->itsEnclosure;
  // The climb ends at null, at a view that is no pane, or at a panorama; only the last is
  // returned.
  return view && member(view, CPanorama) ? static_cast<CPanorama*>(view) : nullptr;
}

void ScrollByWheel(CPanorama* panorama, int32_t hSteps, int32_t vSteps) {
  int16_t hSpan, vSpan, hStep, vStep;
  panorama->GetFrameSpan(&hSpan, &vSpan);
  panorama->GetSteps(&hStep, &vStep);
  const LongRect& b = panorama->bounds;
  const LongPt& at = panorama->position;
  // Cuts the move at both ends: with a bottom of 100, a span of 20 and position 78, three steps of
  // 1 become 2, and from position 1 three steps back become -1. Both axes are worked out before
  // Scroll, because at refers to the live position.
  int32_t v = std::max(std::min(vStep * vSteps, b.bottom - vSpan - at.v), -at.v);
  int32_t h = std::max(std::min(hStep * hSteps, b.right - hSpan - at.h), -at.h);
  panorama->Scroll(h, v, true);
  if (CScrollPane* scrollPane = panorama->itsScrollPane) {
    scrollPane->AdjustScrollMax();
    scrollPane->Calibrate();
  }
}

}  // namespace

OSStatus DoMouseWheel(EventHandlerCallRef, EventRef event, void* window) {
  uint32_t modifiers;
  EventMouseWheelAxis axis;
  int32_t delta;
  if (OSStatus err = GetEventParameter(event, kEventParamKeyModifiers, typeUInt32, nullptr, sizeof modifiers,
                                       nullptr, &modifiers))
    return err;
  if (OSStatus err =
          GetEventParameter(event, kEventParamMouseWheelAxis, typeMouseWheelAxis, nullptr, sizeof axis, nullptr, &axis))
    return err;
  if (OSStatus err =
          GetEventParameter(event, kEventParamMouseWheelDelta, typeSInt32, nullptr, sizeof delta, nullptr, &delta))
    return err;
  const int32_t steps = std::clamp(delta, -kMaxWheelSteps, kMaxWheelSteps);
  int32_t hSteps = axis == kEventMouseWheelAxisX ? steps : 0;
  // The vertical sign is turned: a delta of 5 is first cut to 3 and then gives -3, toward the top.
  int32_t vSteps = axis == kEventMouseWheelAxisY ? -steps : 0;
  // Stays noErr when no panorama is under the mouse, so the event still counts as handled.
  OSStatus result = noErr;
  TRY {
    if (CPanorama* panorama = PanoramaUnderMouse(static_cast<CWindow*>(window)))
      ScrollByWheel(panorama, hSteps, vSteps);
  }
  CATCH(code) { result = code; }
  ENDTRY
  return result;
}
