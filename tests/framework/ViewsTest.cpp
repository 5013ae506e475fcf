/*
 * Checks how the views of a window share clicks, focus, activation, the cursor region and drawing
 * environments, and how a panorama is read from a resource. Tests build a small tree of probe
 * panes on the fixture's window, send clicks or call the views directly, then look at what the
 * panes recorded and at the globals for the last view hit, the gopher and the prepared view. A
 * pane's enclosure is also its supervisor, so the gopher role passes up the same tree that the
 * clicks come down.
 */
#include <gtest/gtest.h>

#include "ResFileFixture.h"
#include "ViewTestSupport.h"
#include "foundation/Failure.h"
#include "framework/CEnvironment.h"
#include "toolbox/memory/Endian.h"
#include "toolbox/quickdraw/QuickDraw.h"
#include "toolbox/text/Fonts.h"

namespace {

using ViewsTest = WindowFixture;

TEST_F(ViewsTest, ClicksReachTheDeepestViewThatWantsThem) {
  ProbePane* outer = MakePane(window, 120, 100, 20, 10);
  // Inner's offset is relative to outer, so its corner lies at window (20 + 10, 10 + 5), which is
  // (30, 15).
  ProbePane* inner = MakePane(outer, 40, 30, 10, 5);
  ClickAt(Point{20, 35}, 100);  // window (35, 20) is inner's frame (5, 5)
  ASSERT_EQ(inner->clicks.size(), 1u);
  EXPECT_EQ(inner->clicks[0].first, (Point{5, 5}));
  EXPECT_EQ(gLastViewHit, inner);

  // Points list v first: h 100, v 80 less outer's corner (20, 10) gives h 80, v 70.
  ClickAt(Point{80, 100}, 200);  // outer only
  ASSERT_EQ(outer->clicks.size(), 1u);
  EXPECT_EQ(outer->clicks[0].first, (Point{70, 80}));

  // A front subview that does not want clicks shields what lies behind it:
  // the enclosure takes the click.
  ProbePane* cover = MakePane(outer, 40, 30, 10, 5);
  // The cover has inner's exact frame and was added after it, so it lies in front.
  cover->SetWantsClicks(false);
  ClickAt(Point{20, 35}, 300);
  EXPECT_EQ(inner->clicks.size(), 1u);
  EXPECT_EQ(outer->clicks.size(), 2u);
}

TEST_F(ViewsTest, ClicksOnLongCoordinatePanesArriveInDrawingCoordinates) {
  ProbePane* pane = MakePane(window, 100, 60, 20, 20);
  // The scroll below goes past 32767, more than 16-bit coordinates can hold.
  pane->UseLongCoordinates(true);
  pane->Scroll(100000, 50000, false);
  // Window h 30, v 25 lies 10 right of and 5 below the pane's corner at (20, 20), so in the frame
  // it is the scrolled origin plus 10 and 5.
  ClickAt(Point{25, 30}, 10);
  ASSERT_EQ(pane->clicks.size(), 1u);
  LongPt hit;
  // The recorded point is a 16-bit one and has to be converted back before it can be compared with
  // frame coordinates.
  pane->QDToFrame(pane->clicks[0].first, &hit);
  EXPECT_EQ(hit.h, 100000 + 10);
  EXPECT_EQ(hit.v, 50000 + 5);
}

TEST_F(ViewsTest, MultipleClicksCountFromTheLastMouseUpOnOneView) {
  ProbePane* a = MakePane(window, 50, 50, 0, 0);
  ProbePane* b = MakePane(window, 50, 50, 100, 0);
  struct Case {
    ProbePane* view;
    uint32_t downAt;
    uint32_t lastUpAt;
    int16_t expected;
  };
  // The rows run in order and build on each other, since each count depends on the view and count
  // left by the row before. Gaps of 10 and 25 ticks from the last mouse-up still continue a
  // series; 100 ticks does not.
  const Case cases[] = {
      {a, 100, 0, 1},    // first click
      {a, 120, 110, 2},  // within the double-click time of the last mouse-up
      {a, 150, 140, 3},
      {b, 160, 155, 1},  // another view
      {b, 300, 200, 1},  // too late: 100 ticks after the mouse-up
      {b, 330, 305, 2},  // measured from the mouse-up, not the mouse-down
  };
  for (const Case& c : cases) {
    // ClickAt sends no mouse-up, so the time of the last one is set by hand.
    gLastMouseUp.when = c.lastUpAt;
    // h 10 falls in a, which spans 0 to 50, and h 110 in b, which spans 100 to 150.
    ClickAt(Point{10, int16_t(c.view == a ? 10 : 110)}, c.downAt);
    EXPECT_EQ(gClicks, c.expected) << "click at " << c.downAt;
  }
}

TEST_F(ViewsTest, AClickOnAViewThatCannotTakeTheFocusIsCountedButNotCarriedOut) {
  ProbePane* field = MakePane(window, 50, 20, 0, 0);
  ProbePane* other = MakePane(window, 50, 20, 0, 40);
  field->SetCanBeGopher(true);
  other->SetCanBeGopher(true);
  ClickAt(Point{5, 5}, 10);
  ASSERT_EQ(gGopher, field);
  field->refusesToLeave = true;
  // v 45 is in other, whose frame runs from 40 to 60. Taking the focus means asking field to
  // leave, and it now refuses, so other is noted as the view hit but its DoClick is not reached.
  ClickAt(Point{45, 5}, 100);
  EXPECT_EQ(gGopher, field);
  EXPECT_EQ(gLastViewHit, other);
  EXPECT_TRUE(other->clicks.empty());
}

TEST_F(ViewsTest, HiddenSubviewsKeepTheirActiveFlags) {
  ProbePane* shown = MakePane(window, 20, 20, 0, 0);
  ProbePane* hidden = MakePane(window, 20, 20, 30, 0);
  ProbePane* wasInactive = MakePane(window, 20, 20, 60, 0);
  hidden->Hide();
  wasInactive->Deactivate();
  window->Deactivate();
  // IsActive takes the inactive window into account, while the pane's own flag stays set.
  EXPECT_FALSE(shown->IsActive());
  EXPECT_TRUE(shown->active);  // remembered for the next Activate
  window->Activate();
  EXPECT_TRUE(shown->IsActive());
  EXPECT_TRUE(hidden->active);
  // This pane was deactivated on its own account, so activating the window must not bring it back.
  EXPECT_FALSE(wasInactive->active);
}

TEST_F(ViewsTest, HidingOrDeactivatingTheGopherHandsTheRoleUp) {
  ProbePane* outer = MakePane(window, 100, 100, 0, 0);
  ProbePane* inner = MakePane(outer, 20, 20, 0, 0);
  ASSERT_TRUE(inner->BecomeGopher(true));
  inner->Hide();
  EXPECT_EQ(gGopher, outer);
  // Inner is still hidden at this point and takes the role all the same, which sets up the second
  // hand-over.
  ASSERT_TRUE(inner->BecomeGopher(true));
  inner->Deactivate();
  EXPECT_EQ(gGopher, outer);
}

TEST_F(ViewsTest, FindViewByIDSearchesDepthFirstFromTheViewItself) {
  ProbePane* a = MakePane(window, 20, 20, 0, 0);
  ProbePane* a1 = MakePane(a, 10, 10, 0, 0);
  ProbePane* b = MakePane(window, 20, 20, 30, 0);
  // Both a1 and b get ID 7. The search goes down into a before it moves on to b, so a1 is found
  // although it is nested deeper.
  a1->SetID(7);
  b->SetID(7);
  EXPECT_EQ(window->FindViewByID(7), a1);
  // These views were given no ID and answer to 0, so a search for 0 ends at the view it starts
  // from.
  EXPECT_EQ(window->FindViewByID(0), window);
  EXPECT_EQ(a->FindViewByID(0), a);
  EXPECT_EQ(b->FindViewByID(5), nullptr);
}

TEST_F(ViewsTest, DisposingAViewClearsTheGlobalsThatNameIt) {
  ProbePane* outer = MakePane(window, 100, 100, 0, 0);
  ProbePane* inner = MakePane(outer, 20, 20, 0, 0);
  inner->SetCanBeGopher(true);
  ClickAt(Point{5, 5}, 10);
  ASSERT_EQ(gLastViewHit, inner);
  ASSERT_EQ(gGopher, inner);
  inner->Prepare();
  ASSERT_EQ(CView::cPreparedView, inner);
  outer->Dispose();  // with its subtree
  EXPECT_EQ(gLastViewHit, nullptr);
  EXPECT_EQ(CView::cPreparedView, nullptr);
  // Inner's supervisor, outer, goes away too, so the role ends up with the window.
  EXPECT_EQ(gGopher, window);
  EXPECT_EQ(window->NumSubviews(), 0);
}

// Counts its restores.
class CountingEnvironment : public CEnvironment {
  DECLARE_CLASS(CountingEnvironment)

 public:
  int restores = 0;
  void Restore() override {
    ++restores;
    CEnvironment::Restore();
  }
};

TEST_F(ViewsTest, ASharedEnvironmentIsRestoredOnlyWhenItChanges) {
  ProbePane* outer = MakePane(window, 100, 100, 0, 0);
  ProbePane* left = MakePane(outer, 20, 20, 0, 0);
  ProbePane* right = MakePane(outer, 20, 20, 30, 0);
  ProbePane* own = MakePane(window, 20, 20, 150, 0);
  auto* shared = new CountingEnvironment;
  shared->textFont = kFontIDMono;
  shared->textSize = 10;
  // Left and right have no environment of their own and use the one of their enclosure.
  outer->SetEnvironment(shared);
  auto* other = new CountingEnvironment;
  other->textFont = kFontIDSerif;
  other->textSize = 14;
  own->SetEnvironment(other);
  // Six Prepare calls switch between two panes with the same environment, and together they
  // restore it once.
  for (int i = 0; i < 3; ++i) {
    left->Prepare();
    right->Prepare();
  }
  EXPECT_EQ(shared->restores, 1);
  EXPECT_EQ(GetPortTextFont(GetQDGlobalsThePort()), kFontIDMono);
  // Own brings in another environment, so going there and back costs one restore of each.
  own->Prepare();
  left->Prepare();
  EXPECT_EQ(shared->restores, 2);
  EXPECT_EQ(other->restores, 1);

  // Disposing the view whose environment the window holds clears it.
  outer->Dispose();
  EXPECT_EQ(window->currentEnvironment, nullptr);
}

TEST_F(ViewsTest, TheCursorRegionIsTheApertureLessTheSubviewsThatTakeClicks) {
  ProbePane* outer = MakePane(window, 100, 80, 10, 10);
  // The subpane covers global h 60 to 90 and v 50 to 70: its offset (10, 10), outer's (10, 10) and
  // the window's (40, 30) added up. The point v 55, h 65 is therefore cut out of the region.
  MakePane(outer, 30, 20, 10, 10);
  Rgn mouseRgn;
  window->Prepare();
  outer->DispatchCursor(Point{60, 60}, mouseRgn);
  Rect bounds;
  GetRegionBounds(mouseRgn, &bounds);
  EXPECT_EQ(bounds, (Rect{40, 50, 120, 150}));  // outer's aperture, global
  EXPECT_FALSE(PtInRgn(Point{55, 65}, mouseRgn));  // inside the subpane
  EXPECT_TRUE(PtInRgn(Point{100, 120}, mouseRgn));
}

// View template bytes: the view's, the pane's and the panorama's parts.
std::vector<uint8_t> PanoramaTemplate(int16_t hScale, int16_t vScale) {
  // The result is 19 big-endian words, 38 bytes: 11 for view and pane, 4 for the bounds, 2 scales
  // and 2 for the position.
  std::vector<uint8_t> t;
  for (int16_t w : {1, 1, 1, /*size*/ 60, 40, /*at*/ 5, 6, /*sizing*/ 0, 2, /*autoRefresh*/ 1, /*printClip*/ 1})
    AppendBE16(t, uint16_t(w));
  for (int16_t w : {0, 0, 300, 200}) AppendBE16(t, uint16_t(w));  // bounds
  AppendBE16(t, uint16_t(hScale));
  AppendBE16(t, uint16_t(vScale));
  AppendBE16(t, 7);  // position v
  AppendBE16(t, 9);  // position h
  return t;
}

TEST_F(ViewsTest, ViewTemplatesAreReadBigEndianWithEveryLengthChecked) {
  std::vector<uint8_t> whole = PanoramaTemplate(16, 0);
  // One byte less cuts the last word, position h, in half, so the error must be noticed at the
  // very end of the template.
  std::vector<uint8_t> shortOne(whole.begin(), whole.end() - 1);
  ResFiles files;
  files.Open("views.rsrc", {{'View', 128, whole}, {'View', 129, shortOne}});

  auto* p = new CPanorama;
  p->IViewRes('View', 128, window, window);
  EXPECT_TRUE(p->visible && p->active && p->wantsClicks);
  EXPECT_EQ(p->width, 60);
  EXPECT_EQ(p->height, 40);
  EXPECT_EQ(p->hEncl, 5);
  EXPECT_EQ(p->vEncl, 6);
  EXPECT_EQ(p->vSizing, sizFixedTop);
  EXPECT_EQ(p->bounds, (LongRect{0, 0, 300, 200}));
  EXPECT_EQ(p->hScale, 16);
  EXPECT_EQ(p->vScale, 1);  // a stored 0 would divide by zero
  EXPECT_EQ(p->position.v, 7);
  EXPECT_EQ(p->position.h, 9);
  EXPECT_EQ(window->NumSubviews(), 1);

  // Resource 129 exists but is too short; 130 is not in the file at all. The two fail with
  // different codes.
  for (int16_t id : {129, 130}) {
    auto* bad = new CPanorama;
    int16_t failed = 0;
    TRY { bad->IViewRes('View', id, window, window); }
    CATCH(code) { failed = code; }
    ENDTRY
    EXPECT_EQ(failed, id == 129 ? mapReadErr : resNotFound);
    bad->Dispose();  // a half-made view disposes safely
  }
}

}  // namespace

// The class can be named out here because the names of an unnamed namespace stay visible in the
// rest of the file.
REGISTER_CLASS(CountingEnvironment, CEnvironment);
