// A node of the on-screen tree: the desktop holds windows, a window holds
// panes, panes hold subpanes. A view owns its subviews (back to front: the
// last added is the front-most) and its environment. It spreads visibility
// and activation down the tree, dispatches clicks and the cursor to the
// front-most subview under the mouse, and counts multiple clicks.
#pragma once

#include "foundation/LongGeometry.h"
#include "framework/CBureaucrat.h"
#include "toolbox/quickdraw/QuickDrawTypes.h"

class CEnvironment;
class CList;
class CView;
class StoredRecord;

typedef Boolean (*ViewTest)(CView* view, void* data);

class CView : public CBureaucrat {
  DECLARE_CLASS(CView)

 public:
  GrafPtr macPort;
  CView* itsEnclosure;      // null only for the root
  CList* itsSubviews;       // owned with its views; null until the first AddSubview
  Boolean visible;
  Boolean active;           // while the enclosure is inactive: whether to come back active with it
  Boolean wantsClicks;
  Boolean canBeGopher;
  int32_t ID;
  CEnvironment* itsEnvironment;  // owned; null: the enclosure's settings apply
  Boolean usingLongCoord;
  int16_t helpIndex;

  // The view whose Prepare ran last; null forces the next Prepare to set
  // port, origin and clip again.
  static CView* cPreparedView;

  // Does not enter the view in the enclosure's subviews.
  void IView(CView* enclosure, CBureaucrat* supervisor);
  // From a view template resource; -192 when it is missing.
  virtual void IViewRes(ResType type, int16_t id, CView* enclosure, CBureaucrat* supervisor);
  // Template bytes 0, 2, 4: visible, active, wantsClicks (words).
  virtual void IViewTemp(CView* enclosure, CBureaucrat* supervisor, const StoredRecord& tmpl);
  // Disposes the subtree; clears every global that names this view.
  void Dispose() override;

  virtual Boolean IsVisible() const { return visible; }
  virtual Boolean IsActive() const;
  virtual Boolean ReallyVisible() const;
  virtual GrafPtr GetMacPort() const { return macPort; }
  // A plain view has no geometry: origin (0, 0), frame and aperture left
  // as given, nothing contained.
  virtual void GetOrigin(int32_t* h, int32_t* v) const;
  virtual void GetFrame(LongRect* frame) const;
  virtual void GetInterior(LongRect* interior) const;
  virtual void GetAperture(LongRect* aperture) const;
  virtual Boolean Contains(Point where) const;
  virtual void SetWantsClicks(Boolean wants) { wantsClicks = wants; }
  virtual Boolean GetWantsClicks() const { return wantsClicks; }
  virtual void SetCanBeGopher(Boolean can) { canBeGopher = can; }
  virtual Boolean CanBeGopher() const;
  virtual void SetID(int32_t id) { ID = id; }
  virtual int32_t GetID() const { return ID; }
  virtual void UseLongCoordinates(Boolean use);
  virtual void Show();
  // The gopher role climbs to the supervisor.
  virtual void Hide();
  virtual void Activate();
  virtual void Deactivate();
  // where in the event is in window coordinates.
  virtual void DispatchClick(EventRecord* event);
  virtual void DoClick(Point hitPt, EventModifiers modifiers, uint32_t when);
  virtual Boolean HitSamePart(Point a, Point b) const;
  virtual void DoMouseUp(EventRecord* event);
  // where in window coordinates; mouseRgn (global) is set to where the
  // cursor stays the same.
  virtual void DispatchCursor(Point where, RgnHandle mouseRgn);
  virtual void AdjustCursor(Point where, RgnHandle mouseRgn);
  virtual int16_t GetHelpResID() const { return 128; }
  virtual void AddSubview(CView* view);
  virtual void RemoveSubview(CView* view);
  // The front-most visible subview containing where, when it wants clicks;
  // otherwise null, and the views behind it are not tried.
  virtual CView* FindSubview(Point where) const;
  // This view's frame coordinates to window terms.
  virtual void SubpaneLocation(int32_t hEncl, int32_t vEncl, int32_t* h, int32_t* v) const;
  // The view itself is tested first.
  virtual CView* FindViewByID(int32_t id);
  // Depth first, the view itself first, then the subviews back to front.
  virtual CView* MatchView(ViewTest test, void* data);
  virtual void Prepare();
  // Applies the nearest environment up the tree when it is not the one
  // the window restored last.
  virtual void RestoreEnvironment();
  virtual void FrameToGlobalR(const LongRect* frame, Rect* global) const;

  // Replaces the view's environment; the view takes it.
  void SetEnvironment(CEnvironment* environment);
  static void ForceNextPrepare() { cPreparedView = nullptr; }

  int32_t NumSubviews() const;
  CView* NthSubview(int32_t index) const;  // 1 is the back-most
};

// Counts the click: continues a series when the view took the last click,
// the last mouse-up is younger than the double-click time and the points
// hit the same part.
void CountClicks(CView* view, const EventRecord* event);

extern CView* gLastViewHit;       // the view that took the last click
extern int16_t gClicks;           // click count of the last mouse-down
extern EventRecord gLastMouseDown;
extern EventRecord gLastMouseUp;
