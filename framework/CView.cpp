/*
 * Implements the base of the view tree. Clicks and cursor requests travel from an enclosure down
 * to the frontmost subview that claims the point, and the view that finds no such subview handles
 * them. A view counts as visible or active if its enclosures are too. Geometry is left to derived
 * classes, as the versions here write nothing or zeros. Click counting and environment changes
 * rely on shared records: the gLast globals and the window's currentEnvironment.
 */
#include "framework/CView.h"

#include "foundation/CList.h"
#include "foundation/Failure.h"
#include "framework/CEnvironment.h"
#include "framework/CWindow.h"
#include "framework/StoredRecord.h"
#include "framework/TempRegion.h"
#include "toolbox/files/Resources.h"
#include "toolbox/memory/MacMemory.h"
#include "toolbox/quickdraw/Cursors.h"
#include "toolbox/quickdraw/QuickDraw.h"

REGISTER_CLASS(CView, CBureaucrat);

CView* CView::cPreparedView = nullptr;
CView* gLastViewHit = nullptr;
int16_t gClicks = 0;
EventRecord gLastMouseDown{};
EventRecord gLastMouseUp{};

namespace {

// View template, big-endian words:
//   0  visible   2  active   4  wantsClicks   (non-zero = true)
enum : int32_t { kVisibleAt = 0, kActiveAt = 2, kWantsClicksAt = 4 };

}  // namespace

void CView::IView(CView* enclosure, CBureaucrat* supervisor) {
  IBureaucrat(supervisor);
  macPort = nullptr;
  // Records the enclosure without joining its list; AddSubview is a separate step.
  itsEnclosure = enclosure;
  itsSubviews = nullptr;
  visible = active = wantsClicks = canBeGopher = false;
  ID = 0;
  itsEnvironment = nullptr;
  usingLongCoord = false;
  helpIndex = 0;
}

void CView::IViewRes(ResType type, int16_t id, CView* enclosure, CBureaucrat* supervisor) {
  canBeGopher = false;
  ID = 0;
  usingLongCoord = false;
  helpIndex = 0;
  Handle tmpl = GetResource(type, id);
  if (!tmpl) Failure(resNotFound);
  // The lock state is put back on both paths, so a failure in IViewTemp does not leave the
  // resource locked.
  int8_t state = HGetState(tmpl);
  HLock(tmpl);
  TRY { IViewTemp(enclosure, supervisor, StoredRecord(tmpl)); }
  CATCH(code) {
    HSetState(tmpl, state);
    RERAISE;
  }
  ENDTRY
  HSetState(tmpl, state);
}

void CView::IViewTemp(CView* enclosure, CBureaucrat* supervisor, const StoredRecord& tmpl) {
  // Has to run first, because it clears the three flags set below.
  IView(enclosure, supervisor);
  visible = tmpl.Flag(kVisibleAt);
  active = tmpl.Flag(kActiveAt);
  wantsClicks = tmpl.Flag(kWantsClicksAt);
}

void CView::Dispose() {
  if (CList* subviews = itsSubviews) {
    // Detached first: a subview calls RemoveSubview on its enclosure as it goes, and a list still
    // attached would shrink under the loop and make it skip entries.
    itsSubviews = nullptr;
    for (int32_t i = 1; i <= subviews->GetNumItems(); ++i) static_cast<CView*>(subviews->NthItem(i))->Dispose();
    subviews->Dispose();
  }
  if (itsEnclosure) itsEnclosure->RemoveSubview(this);
  if (gLastViewHit == this) gLastViewHit = nullptr;
  if (cPreparedView == this) cPreparedView = nullptr;
  SetEnvironment(nullptr);
  CBureaucrat::Dispose();
}

void CView::SetEnvironment(CEnvironment* environment) {
  if (itsEnvironment) {
    CWindow* window = GetCWindow(macPort);
    // RestoreEnvironment compares pointers, so a stale one could match a new environment at the
    // same address and skip its Restore.
    if (window && window->currentEnvironment == itsEnvironment) window->currentEnvironment = nullptr;
    __ForgetObject(itsEnvironment);
  }
  itsEnvironment = environment;
}

// A view keeps its own flag while an enclosure is inactive; Activate uses it to tell which
// subviews to bring back.
Boolean CView::IsActive() const { return active && (!itsEnclosure || itsEnclosure->IsActive()); }

Boolean CView::ReallyVisible() const { return visible && (!itsEnclosure || itsEnclosure->ReallyVisible()); }

void CView::GetOrigin(int32_t* h, int32_t* v) const { *h = *v = 0; }

void CView::GetFrame(LongRect*) const {}

void CView::GetInterior(LongRect* interior) const { GetFrame(interior); }

void CView::GetAperture(LongRect*) const {}

Boolean CView::Contains(Point) const { return false; }

Boolean CView::CanBeGopher() const { return canBeGopher && ReallyVisible(); }

void CView::UseLongCoordinates(Boolean use) {
  usingLongCoord = use;
  ForceNextPrepare();
}

void CView::Show() {
  visible = true;
  ForceNextPrepare();
}

void CView::Hide() {
  visible = false;
  // A hidden view cannot stay gopher, so the role passes to the supervisor.
  if (gGopher == this && itsSupervisor) itsSupervisor->BecomeGopher(true);
  ForceNextPrepare();
}

void CView::Activate() {
  active = true;
  ForceNextPrepare();
  for (int32_t i = 1; i <= NumSubviews(); ++i) {
    CView* view = NthSubview(i);
    if (view->active && view->visible) {
      view->active = false;  // so that the subview does its activation work
      view->Activate();
    }
  }
}

void CView::Deactivate() {
  active = false;
  ForceNextPrepare();
  for (int32_t i = 1; i <= NumSubviews(); ++i) {
    CView* view = NthSubview(i);
    // A hidden subview is skipped and keeps its flag.
    if (!view->visible) continue;
    Boolean wasActive = view->active;
    view->Deactivate();
    view->active = wasActive;  // tells the next Activate to bring it back
  }
  if (gGopher == this && itsSupervisor) itsSupervisor->BecomeGopher(true);
}

void CView::DispatchClick(EventRecord* event) {
  if (CView* view = FindSubview(event->where)) {
    view->DispatchClick(event);
    return;
  }
  // Counted before the gopher changes, so the click is recorded even when BecomeGopher refuses.
  CountClicks(this, event);
  if (canBeGopher && gGopher != this && !BecomeGopher(true)) return;
  Prepare();
  Point hit = event->where;
  if (usingLongCoord) {
    Rect bounds;
    GetPortBounds(GetQDGlobalsThePort(), &bounds);
    hit.h = int16_t(hit.h + bounds.left);
    hit.v = int16_t(hit.v + bounds.top);
  } else {
    // The origin is added to the point: v 30 with an origin of 100 becomes 130.
    int32_t h, v;
    GetOrigin(&h, &v);
    hit.h = int16_t(hit.h + int16_t(h));
    hit.v = int16_t(hit.v + int16_t(v));
  }
  DoClick(hit, event->modifiers, event->when);
}

void CView::DoClick(Point, EventModifiers, uint32_t) {}

Boolean CView::HitSamePart(Point, Point) const { return true; }

void CView::DoMouseUp(EventRecord*) {}

void CountClicks(CView* view, const EventRecord* event) {
  // A click continues the series if it hits the same part of the same view soon enough after the
  // last mouse-up. The unsigned difference survives a wrap of the tick count: 5 minus 0xFFFFFFFB
  // is 10.
  Boolean series = view == gLastViewHit && uint32_t(event->when - gLastMouseUp.when) < GetDblTime() &&
                   view->HitSamePart(gLastMouseDown.where, event->where);
  gClicks = series ? int16_t(gClicks + 1) : 1;
  gLastViewHit = view;
}

void CView::DispatchCursor(Point where, RgnHandle mouseRgn) {
  if (CView* view = FindSubview(where)) {
    view->DispatchCursor(where, mouseRgn);
    return;
  }
  // Zeroed because the base GetAperture writes nothing.
  LongRect aperture{};
  GetAperture(&aperture);
  Rect global{};
  FrameToGlobalR(&aperture, &global);
  RectRgn(mouseRgn, &global);
  TempRegion scratch;
  for (int32_t i = 1; i <= NumSubviews(); ++i) {
    CView* view = NthSubview(i);
    // A subview that takes no clicks gets no cursor of its own either, so its area stays in the
    // region.
    if (!view->visible || !view->wantsClicks) continue;
    LongRect frame{};
    view->GetFrame(&frame);
    view->FrameToGlobalR(&frame, &global);
    RectRgn(scratch, &global);
    DiffRgn(mouseRgn, scratch, mouseRgn);
  }
  // The port's visible region, in global coordinates.
  GrafPtr saved;
  GetPort(&saved);
  // LocalToGlobal works on the current port, so the view's port is set for a moment and the
  // earlier one put back.
  SetPort(macPort);
  Rect bounds;
  GetPortBounds(macPort, &bounds);
  Point corner{bounds.top, bounds.left};
  LocalToGlobal(&corner);
  GetPortVisibleRegion(macPort, scratch);
  // Shifts by the distance from local to global: a left bound of 0 at global 200 moves the region
  // by 200.
  OffsetRgn(scratch, int16_t(corner.h - bounds.left), int16_t(corner.v - bounds.top));
  SetPort(saved);
  SectRgn(mouseRgn, scratch, mouseRgn);
  AdjustCursor(where, mouseRgn);
}

void CView::AdjustCursor(Point, RgnHandle) {
  Cursor arrow;
  SetCursor(GetQDGlobalsArrow(&arrow));
}

void CView::AddSubview(CView* view) {
  if (!itsSubviews) {
    auto* list = new CList;
    list->IList();
    itsSubviews = list;
  }
  itsSubviews->Append(view);
}

void CView::RemoveSubview(CView* view) {
  if (itsSubviews) itsSubviews->Remove(view);
}

int32_t CView::NumSubviews() const { return itsSubviews ? itsSubviews->GetNumItems() : 0; }

// The index runs from 1 to NumSubviews(), and the list must exist.
CView* CView::NthSubview(int32_t index) const { return static_cast<CView*>(itsSubviews->NthItem(index)); }

CView* CView::FindSubview(Point where) const {
  // Runs from the end of the list, so later additions win where views overlap. The first visible
  // hit ends the search even if it takes no clicks: the result is null and views beneath it are
  // not tried.
  for (int32_t i = NumSubviews(); i > 0; --i) {
    CView* view = NthSubview(i);
    if (view->visible && view->Contains(where)) return view->wantsClicks ? view : nullptr;
  }
  return nullptr;
}

void CView::SubpaneLocation(int32_t hEncl, int32_t vEncl, int32_t* h, int32_t* v) const {
  int32_t hOrigin, vOrigin;
  GetOrigin(&hOrigin, &vOrigin);
  *h = hEncl - hOrigin;
  *v = vEncl - vOrigin;
}

CView* CView::FindViewByID(int32_t id) {
  return MatchView([](CView* view, void* data) { return Boolean(view->GetID() == *static_cast<int32_t*>(data)); },
                   &id);
}

// Searches depth first, this view before its subviews, and stops at the first match.
CView* CView::MatchView(ViewTest test, void* data) {
  if (test(this, data)) return this;
  for (int32_t i = 1; i <= NumSubviews(); ++i)
    if (CView* found = NthSubview(i)->MatchView(test, data)) return found;
  return nullptr;
}

void CView::Prepare() { cPreparedView = this; }

void CView::RestoreEnvironment() {
  CWindow* window = GetCWindow(macPort);
  if (!window) return;
  // Climbs to the nearest enclosure with an environment, no further than the window. If none is
  // found, the window's current environment stays as it is.
  const CView* view = this;
  while (view && !view->itsEnvironment && view != window) view = view->itsEnclosure;
  if (!view || !view->itsEnvironment) return;
  if (view->itsEnvironment != window->currentEnvironment) {
    view->itsEnvironment->Restore();
    window->currentEnvironment = view->itsEnvironment;
  }
}

void CView::FrameToGlobalR(const LongRect*, Rect*) const {}
