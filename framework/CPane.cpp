/*
 * Places a pane in its window and converts between frame, enclosure, window and QuickDraw
 * coordinates. The frame, in 32-bit pane coordinates, and hOrigin and vOrigin together give the
 * window position, and hEncl and vEncl repeat that position in the enclosure's terms. Both
 * initializers end in InstallInEnclosure, which derives the origin and then the aperture. Later
 * moves go through Offset and size changes through ChangeSize. Both refresh the aperture and pass
 * the change down to the subpanes, whose sizing options decide how they follow a resize. The
 * enclosure must exist for nearly all of this.
 */
#include "framework/CPane.h"

#include "framework/CPaneBorder.h"
#include "framework/CWindow.h"
#include "framework/PaneGeometry.h"
#include "framework/StoredRecord.h"
#include "toolbox/quickdraw/QuickDraw.h"

REGISTER_CLASS(CPane, CView);

namespace {

// The pane's part of a view template, big-endian words.
enum : int32_t {
  kWidthAt = 6,
  kHeightAt = 8,
  kHEnclAt = 10,
  kVEnclAt = 12,
  kHSizingAt = 14,
  kVSizingAt = 16,
  kAutoRefreshAt = 18,
  kPrintClipAt = 20,
};

}  // namespace

// ---- Creation and disposal ----

void CPane::IPane(CView* enclosure, CBureaucrat* supervisor, int16_t aWidth, int16_t aHeight, int32_t anHEncl,
                  int32_t aVEncl, SizingOption aHSizing, SizingOption aVSizing) {
  IView(enclosure, supervisor);
  visible = active = true;
  width = aWidth;
  height = aHeight;
  hEncl = anHEncl;
  vEncl = aVEncl;
  hSizing = aHSizing;
  vSizing = aVSizing;
  autoRefresh = true;
  printClip = clipFrame;
  // Comes last because CalcFrame reads the size and the enclosure position set above.
  InstallInEnclosure();
}

void CPane::IViewTemp(CView* enclosure, CBureaucrat* supervisor, const StoredRecord& tmpl) {
  CView::IViewTemp(enclosure, supervisor, tmpl);
  width = tmpl.Word(kWidthAt);
  height = tmpl.Word(kHeightAt);
  hEncl = tmpl.Word(kHEnclAt);
  vEncl = tmpl.Word(kVEnclAt);
  hSizing = SizingOption(tmpl.Word(kHSizingAt));
  vSizing = SizingOption(tmpl.Word(kVSizingAt));
  autoRefresh = tmpl.Flag(kAutoRefreshAt);
  printClip = ClipOption(tmpl.Word(kPrintClipAt));
  InstallInEnclosure();
}

// The pane enters its enclosure before taking over the port, and CalcFrame runs before
// CalcAperture because the aperture is cut from the new frame using the new origin.
void CPane::InstallInEnclosure() {
  itsBorder = nullptr;
  lastTask = nullptr;
  itsEnclosure->AddSubview(this);
  printing = false;
  macPort = itsEnclosure->GetMacPort();
  CalcFrame();
  CalcAperture();
  itsEnvironment = nullptr;
}

void CPane::Dispose() {
  SetEnvironment(nullptr);
  __ForgetObject(itsBorder);
  if (lastTask) {
    // Cleared before the notification, so code reached through the chain no longer finds the task
    // on this pane.
    lastTask = nullptr;
    NotifyClean(nullptr);  // the chain drops the pending undo task
  }
  CView::Dispose();
}

// ---- Geometry ----

void CPane::GetOrigin(int32_t* h, int32_t* v) const {
  *h = hOrigin;
  *v = vOrigin;
}

void CPane::GetLengths(int16_t* aWidth, int16_t* aHeight) const {
  *aWidth = width;
  *aHeight = height;
}

void CPane::GetPixelExtent(int32_t* h, int32_t* v) const {
  *h = width;
  *v = height;
}

// Renumbers the frame only. The origin stays, so the window position, frame minus origin, shifts
// unless the caller adjusts the origin too; the aperture is not recomputed here.
void CPane::SetFrameOrigin(int32_t h, int32_t v) {
  SetLongRect(&frame, h, v, h + width, v + height);
  ForceNextPrepare();
}

// SubpaneLocation yields the window position. The frame starts at 0, so the origin is its
// negative: a pane at window h = 30 gets hOrigin -30, and window h = 35 is frame h = 5.
void CPane::CalcFrame() {
  SetLongRect(&frame, 0, 0, width, height);
  int32_t h, v;
  itsEnclosure->SubpaneLocation(hEncl, vEncl, &h, &v);
  hOrigin = frame.left - h;
  vOrigin = frame.top - v;
  ForceNextPrepare();
}

void CPane::ResizeFrame(const Rect* delta) {
  width = int16_t(width + delta->right - delta->left);
  height = int16_t(height + delta->bottom - delta->top);
  SetLongRect(&frame, 0, 0, width, height);
  // The frame starts at 0 again, so a moved left or top edge has to go into the origin: with delta
  // left 10, hOrigin drops by 10 and the window position rises by 10.
  hOrigin -= delta->left;
  vOrigin -= delta->top;
  hEncl += delta->left;
  vEncl += delta->top;
  ForceNextPrepare();
}

void CPane::CalcAperture() {
  LongRect enclosed{};
  itsEnclosure->GetAperture(&enclosed);
  EnclToFrameR(&enclosed);
  LongRect newAperture;
  if (!SectLongRect(&enclosed, &frame, &newAperture)) newAperture = LongRect{0, 0, 0, 0};
  // Runs before the early exit because Offset changes the origin and relies on this call, even
  // when the aperture keeps its frame coordinates.
  ForceNextPrepare();
  // Subpanes derive their apertures from this one, so an unchanged aperture ends the recursion
  // here.
  if (EqualLongRect(&newAperture, &aperture)) return;
  aperture = newAperture;
  ForEachSubpane(this, [](CPane* pane) { pane->CalcAperture(); });
}

void CPane::Place(int32_t h, int32_t v, Boolean redraw) {
  hEncl = h;
  vEncl = v;
  int32_t hl, vl;
  itsEnclosure->SubpaneLocation(h, v, &hl, &vl);
  // The current window position is frame minus origin, and Offset takes the difference. With
  // frame.left 0, hOrigin -20 and a target of 50, the pane moves 30 to the right.
  Offset(hOrigin - frame.left + hl, vOrigin - frame.top + vl, redraw);
}

void CPane::Offset(int32_t h, int32_t v, Boolean redraw) {
  // The old place is refreshed before the origin changes, the new place after it.
  if (redraw) {
    Refresh();
    RefreshBorder();
  }
  hOrigin -= h;
  vOrigin -= v;
  int32_t hEnclOrigin, vEnclOrigin;
  itsEnclosure->GetOrigin(&hEnclOrigin, &vEnclOrigin);
  hEncl = frame.left + hEnclOrigin - hOrigin;
  vEncl = frame.top + vEnclOrigin - vOrigin;
  CalcAperture();
  if (redraw) {
    Refresh();
    RefreshBorder();
  }
  // Each subpane recomputes hEncl from this pane's origin, which has already moved by the same
  // amount, so its place within this pane stays the same.
  ForEachSubpane(this, [h, v](CPane* pane) { pane->Offset(h, v, false); });
}

void CPane::ChangeSize(const Rect* sizeDelta, Boolean redraw) {
  Rect delta = *sizeDelta;
  // A moved left or top edge becomes a move plus a change of the right or bottom edge. Left 10
  // with right 0 gives an offset of 10 and a width change of -10, so the right edge stays put.
  if (delta.left != 0 || delta.top != 0) {
    Offset(delta.left, delta.top, redraw);
    delta = Rect{0, 0, int16_t(delta.bottom - delta.top), int16_t(delta.right - delta.left)};
  }
  const LongRect oldAperture = aperture;
  const Rect oldBorder = BorderRect();
  if (redraw) {
    Refresh();
    RefreshBorder();
  }
  ResizeFrame(&delta);
  CalcAperture();
  if (redraw) {
    Refresh();
    RefreshBorder();
    if (!autoRefresh && ReallyVisible()) {
      // What stayed visible keeps its pixels.
      WindowRef macWindow = GetWindowFromPort(macPort);
      LongRect kept;
      Rect qdKept;
      if (SectLongRect(&oldAperture, &aperture, &kept)) {
        FrameToQDR(&kept, &qdKept);
        ValidWindowRect(macWindow, &qdKept);
      }
      if (itsBorder) {
        const Rect newBorder = BorderRect();
        Rect both;
        // BorderRect is in window coordinates, so the port needs origin (0, 0) for this call; the
        // forced Prepare afterwards brings back the pane's own port setup.
        PrepareWindowPort();
        if (SectRect(&oldBorder, &newBorder, &both)) ValidWindowRect(macWindow, &both);
        ForceNextPrepare();
        Prepare();
      }
    }
  }
  // Left and top of delta are 0 by now, since Offset has already carried the subpanes along. In
  // the example of left 10, a sizFixedRight subpane went 10 right and now goes 10 back, staying
  // with the right edge.
  ForEachSubpane(this, [&delta](CPane* pane) { pane->AdjustToEnclosure(&delta); });
}

void CPane::AdjustToEnclosure(const Rect* enclosureDelta) {
  Rect myDelta{0, 0, 0, 0};
  int16_t hOffset = 0, vOffset = 0;
  Boolean moved = false, resized = false;
  AdjustHoriz(enclosureDelta, &myDelta, &hOffset, &moved, &resized);
  AdjustVert(enclosureDelta, &myDelta, &vOffset, &moved, &resized);
  // The two axes share these flags, so one may move while the other resizes. The move comes first,
  // and ChangeSize then works from the new place.
  if (moved) {
    Offset(hOffset, vOffset, true);
    if (resized) ChangeSize(&myDelta, true);
  } else if (resized) {
    ChangeSize(&myDelta, true);
  } else {
    // The pane itself stays, but the enclosure may now show more or less of it.
    CalcAperture();
  }
}

void CPane::AdjustHoriz(const Rect* enclosureDelta, Rect* myDelta, int16_t* hOffset, Boolean* moved,
                        Boolean* resized) {
  switch (hSizing) {
    case sizFixedLeft: *hOffset = enclosureDelta->left; break;
    case sizFixedRight: *hOffset = enclosureDelta->right; break;
    case sizElastic:
      myDelta->left = enclosureDelta->left;
      myDelta->right = enclosureDelta->right;
      if (myDelta->left || myDelta->right) *resized = true;
      return;
    // Sticky panes and options of the other axis ignore a resize.
    default: return;
  }
  if (*hOffset) *moved = true;
}

void CPane::AdjustVert(const Rect* enclosureDelta, Rect* myDelta, int16_t* vOffset, Boolean* moved,
                       Boolean* resized) {
  switch (vSizing) {
    case sizFixedTop: *vOffset = enclosureDelta->top; break;
    case sizFixedBottom: *vOffset = enclosureDelta->bottom; break;
    case sizElastic:
      myDelta->top = enclosureDelta->top;
      myDelta->bottom = enclosureDelta->bottom;
      if (myDelta->top || myDelta->bottom) *resized = true;
      return;
    default: return;
  }
  if (*vOffset) *moved = true;
}

void CPane::EnclosureScrolled(int32_t hPixels, int32_t vPixels) {
  int32_t h = hSizing == sizFixedSticky ? hPixels : 0;
  int32_t v = vSizing == sizFixedSticky ? vPixels : 0;
  // Scrolling by 10 pixels moves a sticky pane 10 the opposite way. Other panes keep their window
  // position.
  if (h || v) Offset(-h, -v, false);
}

namespace {

// Moves and sizes the pane onto r (enclosure area in frame coordinates) on
// the chosen axes, in 16-bit arithmetic.
void FitTo(CPane* pane, const LongRect& r, Boolean horizontal, Boolean vertical) {
  // r must be in the pane's coordinates from before the move. For a frame of 0..100 and an r of
  // -5..195, the pane moves by -5 and then grows by 200 - 100 = 100.
  int16_t h = horizontal ? int16_t(r.left - pane->frame.left) : 0;
  int16_t v = vertical ? int16_t(r.top - pane->frame.top) : 0;
  pane->Offset(h, v, false);
  // Rect fields run top, left, bottom, right, so the height change comes before the width change.
  Rect delta{0, 0, vertical ? int16_t(int16_t(r.bottom - r.top) - pane->height) : int16_t(0),
             horizontal ? int16_t(int16_t(r.right - r.left) - pane->width) : int16_t(0)};
  pane->ChangeSize(&delta, false);
}

}  // namespace

void CPane::FitToEnclosure(Boolean horizontal, Boolean vertical) {
  LongRect interior{};
  itsEnclosure->GetInterior(&interior);
  // The conversion uses the pane's present origin, so it has to precede the move in FitTo.
  EnclToFrameR(&interior);
  FitTo(this, interior, horizontal, vertical);
}

void CPane::FitToEnclFrame(Boolean horizontal, Boolean vertical) {
  LongRect enclFrame{};
  itsEnclosure->GetFrame(&enclFrame);
  EnclToFrameR(&enclFrame);
  FitTo(this, enclFrame, horizontal, vertical);
}

void CPane::CenterWithinEnclosure(Boolean horizontal, Boolean vertical) {
  LongRect r{};
  itsEnclosure->GetInterior(&r);
  EnclToFrameR(&r);
  // The gap to the enclosure's edge plus half the spare width. An interior of -20..180 and a pane
  // 50 wide with frame.left 0 give -20 + 150 / 2 = 55. A pane larger than the interior gets a
  // negative half, rounded toward zero.
  int16_t h = horizontal ? int16_t(int16_t(r.left - frame.left) + int16_t(int16_t(r.right - r.left) - width) / 2) : 0;
  int16_t v = vertical ? int16_t(int16_t(r.top - frame.top) + int16_t(int16_t(r.bottom - r.top) - height) / 2) : 0;
  Offset(h, v, false);
}

// ---- Conversions ----

void CPane::WindToFrame(Point windPt, LongPt* framePt) const {
  framePt->h = windPt.h + hOrigin;
  framePt->v = windPt.v + vOrigin;
}

void CPane::WindToFrameR(const Rect* windRect, LongRect* frameRect) const {
  *frameRect = Widened(*windRect);
  OffsetLongRect(frameRect, hOrigin, vOrigin);
}

void CPane::FrameToWind(const LongPt* framePt, Point* windPt) const {
  // The cast keeps the low 16 bits, so a point 40000 pixels from the origin comes out as -25536.
  windPt->h = int16_t(framePt->h - hOrigin);
  windPt->v = int16_t(framePt->v - vOrigin);
}

void CPane::FrameToWindR(const LongRect* frameRect, Rect* windRect) const {
  LongRect moved = *frameRect;
  OffsetLongRect(&moved, -hOrigin, -vOrigin);
  *windRect = Narrowed(moved);
}

void CPane::EnclToFrame(LongPt* pt) const {
  int32_t h, v;
  itsEnclosure->GetOrigin(&h, &v);
  // Subtracting the enclosure's origin gives the window point, and adding the pane's gives the
  // frame point. With origins -10 and -30, enclosure h = 20 is window h = 30 and frame h = 0.
  pt->h += hOrigin - h;
  pt->v += vOrigin - v;
}

void CPane::EnclToFrameR(LongRect* r) const {
  int32_t h, v;
  itsEnclosure->GetOrigin(&h, &v);
  OffsetLongRect(r, hOrigin - h, vOrigin - v);
}

void CPane::FrameToEncl(LongPt* pt) const {
  int32_t h, v;
  itsEnclosure->GetOrigin(&h, &v);
  pt->h -= hOrigin - h;
  pt->v -= vOrigin - v;
}

void CPane::FrameToEnclR(LongRect* r) const {
  int32_t h, v;
  itsEnclosure->GetOrigin(&h, &v);
  OffsetLongRect(r, h - hOrigin, v - vOrigin);
}

// The whole steps of 8192 in the origin. For hOrigin 20000 the shift is 16384 and the remainder
// 3616, so frame h = 20100 becomes QuickDraw h = 3716, which is window h = 100.
int32_t CPane::QDShiftH() const { return usingLongCoord ? hOrigin - hOrigin % kLongCoordStep : 0; }

int32_t CPane::QDShiftV() const { return usingLongCoord ? vOrigin - vOrigin % kLongCoordStep : 0; }

void CPane::QDToFrame(Point qdPt, LongPt* framePt) {
  Prepare();
  framePt->h = qdPt.h + QDShiftH();
  framePt->v = qdPt.v + QDShiftV();
}

void CPane::QDToFrameR(const Rect* qdRect, LongRect* frameRect) {
  Prepare();
  *frameRect = Widened(*qdRect);
  OffsetLongRect(frameRect, QDShiftH(), QDShiftV());
}

void CPane::FrameToQD(const LongPt* framePt, Point* qdPt) {
  Prepare();
  if (!usingLongCoord) {
    LongToQDPt(framePt, qdPt);
    return;
  }
  qdPt->h = int16_t(framePt->h - QDShiftH());
  qdPt->v = int16_t(framePt->v - QDShiftV());
}

void CPane::FrameToQDR(const LongRect* frameRect, Rect* qdRect) {
  Prepare();
  LongRect moved = *frameRect;
  OffsetLongRect(&moved, -QDShiftH(), -QDShiftV());
  *qdRect = Narrowed(moved);
}

void CPane::FrameToGlobalR(const LongRect* frameRect, Rect* global) const {
  *global = Narrowed(*frameRect);
  Rect content;
  GetWindowBounds(GetWindowFromPort(macPort), kWindowContentRgn, &content);
  OffsetRect(global, int16_t(content.left - hOrigin), int16_t(content.top - vOrigin));
}

Boolean CPane::SectAperture(const LongRect* r, Rect* qdRect) {
  Prepare();
  LongRect inside;
  if (SectLongRect(r, &aperture, &inside)) {
    FrameToQDR(&inside, qdRect);
    // Tested again because narrowing to 16 bits can leave an empty rectangle.
    return !EmptyRect(qdRect);
  }
  *qdRect = Rect{0, 0, 0, 0};
  return false;
}

Boolean CPane::Contains(Point where) const {
  LongPt pt;
  WindToFrame(where, &pt);
  return PtInLongRect(&pt, &aperture);
}

// ---- Visibility ----

Boolean CPane::ReallyVisible() const {
  // The differences are taken in 64 bits so that they cannot overflow. A pane whose left edge
  // falls at window h = 40000 fails, and so does every pane inside it.
  auto inRange = [](int64_t low, int64_t high) { return low >= INT16_MIN && high <= INT16_MAX; };
  return visible && inRange(int64_t(frame.left) - hOrigin, int64_t(frame.right) - hOrigin) &&
         inRange(int64_t(frame.top) - vOrigin, int64_t(frame.bottom) - vOrigin) &&
         (!itsEnclosure || itsEnclosure->ReallyVisible());
}

void CPane::Show() {
  if (visible) return;
  CView::Show();
  Refresh();
  RefreshBorder();
}

void CPane::Hide() {
  if (!visible) return;
  // Refreshed while the pane still counts as visible; Show does the reverse and refreshes after
  // the flag is set.
  Refresh();
  RefreshBorder();
  CView::Hide();
}
