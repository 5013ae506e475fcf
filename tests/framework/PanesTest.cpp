/*
 * Builds panes in a 200 x 150 test window and checks where they lie, what they draw and which
 * parts of the window they leave waiting for an update. Positions are followed from the enclosure
 * down to the port's origin, visible region and clip, then confirmed by reading back pixels. Tests
 * of invalidation first validate the whole window, so that what is pending afterwards comes from
 * the call under test. Rect and Point list the vertical coordinate first, while MakePane and At
 * take the horizontal one first.
 */
#include <gtest/gtest.h>

#include "ViewTestSupport.h"
#include "foundation/Failure.h"
#include "framework/CPaneBorder.h"
#include "toolbox/quickdraw/QuickDraw.h"

namespace {

constexpr uint32_t kPaneColor = 0x3366CC;
// One colour component of 40000 becomes 40000 / 256 = 156, which is 0x9C.
constexpr uint32_t kBorderGray = 0x9C9C9C;  // 40000 of 65535
constexpr Pattern kBlackPattern{{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}};

class PanesTest : public WindowFixture {
 protected:
  // Invalidates the whole window and draws it.
  void RedrawAll() {
    // Preparing the window puts the port in the window's own coordinates, in which the rectangle
    // below is written; a pane prepared earlier may have left another origin.
    window->Prepare();
    Rect all{0, 0, 150, 200};
    InvalWindowRect(window->GetMacWindow(), &all);
    UpdateWindow();
  }
  void ValidateAll() {
    Rect all{0, 0, 150, 200};
    ValidWindowRect(window->GetMacWindow(), &all);
  }
};

TEST_F(PanesTest, NestedPanesAddTheirPositions) {
  ProbePane* outer = MakePane(window, 150, 100, 20, 10);
  ProbePane* inner = MakePane(outer, 40, 30, 10, 5);
  // An origin is the negated sum of the positions on the way up: -(20 + 10) across and -(10 + 5)
  // down.
  EXPECT_EQ(inner->hOrigin, -30);
  EXPECT_EQ(inner->vOrigin, -15);
  // The outer pane is painted white so that the edges of the inner one can be told from it. The
  // inner pane covers 30 to 69 across and 15 to 44 down.
  outer->color = 0xFFFFFF;
  RedrawAll();
  EXPECT_EQ(At(30, 15), kPaneColor);  // frame point (0, 0)
  EXPECT_EQ(At(29, 15), kWhite);
  EXPECT_EQ(At(69, 44), kPaneColor);
  EXPECT_EQ(At(70, 44), kWhite);
}

TEST_F(PanesTest, LongCoordinatesKeepTheRemainderOfTheOriginBy8192) {
  ProbePane* pane = MakePane(window, 100, 60, 20, 20);
  pane->UseLongCoordinates(true);
  struct Case {
    int32_t hOrigin;
    int16_t portLeft;
  };
  // The remainder keeps the sign of the origin: 100000 - 12 * 8192 = 1696, and -8193 leaves -1. A
  // multiple of 8192 leaves 0.
  for (Case c : {Case{100000, 1696}, Case{-100000, -1696}, Case{-8193, -1}, Case{-1, -1}, Case{8192, 0}}) {
    pane->hOrigin = c.hOrigin;
    // hOrigin was written directly, not through a method of the pane, so the next Prepare is
    // forced to set up the port afresh.
    CView::ForceNextPrepare();
    pane->Prepare();
    Rect bounds;
    GetPortBounds(GetQDGlobalsThePort(), &bounds);
    EXPECT_EQ(bounds.left, c.portLeft) << c.hOrigin;
  }
  // Restores the origin that belongs to position 20 before the pane is scrolled from there.
  pane->hOrigin = -20;

  // Scrolled far beyond the 16-bit plane, the pane still draws in its place.
  pane->Scroll(1000000, 70000, false);
  ASSERT_TRUE(pane->ReallyVisible());
  RedrawAll();
  EXPECT_EQ(At(20, 20), kPaneColor);
  EXPECT_EQ(At(119, 79), kPaneColor);
  EXPECT_EQ(At(19, 20), kWhite);
  EXPECT_EQ(At(120, 79), kWhite);
  EXPECT_EQ(At(119, 80), kWhite);
  // The frame's corner is far outside 16 bits here, so the trip to QuickDraw coordinates and back
  // shows that both conversions apply the same offset.
  LongPt corner{pane->frame.top, pane->frame.left};
  Point qd;
  pane->FrameToQD(&corner, &qd);
  LongPt back;
  pane->QDToFrame(qd, &back);
  EXPECT_TRUE(EqualLongPt(&back, &corner));
}

TEST_F(PanesTest, WithoutLongCoordinatesAPaneBeyondTheDrawingRangeCountsAsHidden) {
  ProbePane* pane = MakePane(window, 100, 60, 20, 20);
  // The right edge is at 32700 + 100 = 32800. A pane that counts as hidden must also ignore
  // Refresh, which is checked below.
  pane->Place(32700, 0, false);  // its right edge lies past 32767
  EXPECT_EQ(pane->hOrigin, -32700);
  EXPECT_FALSE(pane->ReallyVisible());
  ValidateAll();
  pane->Refresh();
  EXPECT_TRUE(NothingPending());
}

TEST_F(PanesTest, PreparingMovesTheVisibleRegionWithTheOriginAndClipsToTheAperture) {
  ProbePane* pane = MakePane(window, 300, 60, 30, 20);  // wider than the window
  pane->Prepare();
  GrafPtr port = GetQDGlobalsThePort();
  Rgn visible;
  GetPortVisibleRegion(port, visible);
  Rect bounds;
  GetRegionBounds(visible, &bounds);
  // Window (0, 0) is (-30, -20) seen from a pane at (30, 20), and the far corner is 200 - 30 = 170
  // across and 150 - 20 = 130 down.
  EXPECT_EQ(bounds, (Rect{-20, -30, 130, 170}));  // the content, in the pane's coordinates
  Rgn clip;
  GetPortClipRegion(port, clip);
  GetRegionBounds(clip, &bounds);
  // The frame is 300 wide, but the window ends 170 pixels after the pane's left edge, so the clip
  // stops there; the height of 60 fits.
  EXPECT_EQ(bounds, (Rect{0, 0, 60, 170}));  // the aperture
}

TEST_F(PanesTest, ChangeSizeMovesEdges) {
  struct Case {
    Rect delta;
    int32_t hEncl, vEncl;
    int16_t width, height;
  };
  // Each delta is added to the edge of the same name, in the order top, left, bottom, right. The
  // width changes by right minus left: in the last case 50 + 0 - (-2) = 52, while the left edge
  // moves from 10 to 8.
  const Case cases[] = {
      {{0, 5, 0, 5}, 15, 10, 50, 40},    // moves right, keeps its width
      {{0, 0, 10, 20}, 10, 10, 70, 50},  // grows at the bottom-right
      {{-4, -2, 0, 0}, 8, 6, 52, 44},    // grows at the top-left
  };
  for (const Case& c : cases) {
    ProbePane* pane = MakePane(window, 50, 40, 10, 10);
    pane->ChangeSize(&c.delta, false);
    EXPECT_EQ(pane->hEncl, c.hEncl);
    EXPECT_EQ(pane->vEncl, c.vEncl);
    EXPECT_EQ(pane->width, c.width);
    EXPECT_EQ(pane->height, c.height);
    pane->Dispose();
  }
}

TEST_F(PanesTest, SubpanesFollowTheirEnclosureBySizingOption) {
  ProbePane* box = MakePane(window, 150, 100, 0, 0);
  ProbePane* label = MakePane(box, 40, 20, 10, 10, sizFixedLeft, sizFixedTop);
  ProbePane* button = MakePane(box, 40, 20, 100, 70, sizFixedRight, sizFixedBottom);
  ProbePane* list = MakePane(box, 80, 50, 10, 40, sizElastic, sizElastic);
  // The box grows 30 to the right and 10 down. Fixed left and top stay put, fixed right and bottom
  // move along (100 + 30, 70 + 10), and elastic panes keep their position and take up the growth
  // (80 + 30, 50 + 10).
  Rect grow{0, 0, 10, 30};
  box->ChangeSize(&grow, true);
  EXPECT_EQ(label->hEncl, 10);
  EXPECT_EQ(label->width, 40);
  EXPECT_EQ(button->hEncl, 130);
  EXPECT_EQ(button->vEncl, 80);
  EXPECT_EQ(button->width, 40);
  EXPECT_EQ(list->hEncl, 10);
  EXPECT_EQ(list->width, 110);
  EXPECT_EQ(list->height, 60);
}

TEST_F(PanesTest, FittingAndCentringWithinTheEnclosure) {
  struct Case {
    void (*act)(CPane*);
    int32_t hEncl, vEncl;
    int16_t width, height;
  };
  // The box is 100 x 80 and the pane starts as 20 x 20 at (5, 5). Centring gives (100 - 20) / 2 =
  // 40 and (80 - 20) / 2 = 30; a direction passed as false keeps its old value.
  const Case cases[] = {
      {[](CPane* p) { p->FitToEnclosure(true, false); }, 0, 5, 100, 20},
      {[](CPane* p) { p->FitToEnclosure(true, true); }, 0, 0, 100, 80},
      {[](CPane* p) { p->CenterWithinEnclosure(true, true); }, 40, 30, 20, 20},
      {[](CPane* p) { p->CenterWithinEnclosure(false, true); }, 5, 30, 20, 20},
      {[](CPane* p) { p->Place(60, 70, true); }, 60, 70, 20, 20},
  };
  ProbePane* box = MakePane(window, 100, 80, 10, 10);
  for (const Case& c : cases) {
    ProbePane* pane = MakePane(box, 20, 20, 5, 5);
    c.act(pane);
    EXPECT_EQ(pane->hEncl, c.hEncl);
    EXPECT_EQ(pane->vEncl, c.vEncl);
    EXPECT_EQ(pane->width, c.width);
    EXPECT_EQ(pane->height, c.height);
    // The box itself sits at 10, so the origin must follow each move by the sum of both positions.
    EXPECT_EQ(pane->hOrigin, -(10 + c.hEncl));
    pane->Dispose();
  }
}

TEST_F(PanesTest, ContainsOnlyWhatCanBeSeen) {
  ProbePane* box = MakePane(window, 100, 100, 0, 0);
  ProbePane* half = MakePane(box, 60, 20, 70, 10);  // its right half lies outside box
  // The pane starts at 70 in a box 100 wide, which leaves 30 of its 60 columns visible. Point 95
  // is column 25 and inside, 105 is column 35 and cut off.
  EXPECT_EQ(half->aperture, (LongRect{0, 0, 20, 30}));
  EXPECT_TRUE(half->Contains(Point{15, 95}));
  EXPECT_FALSE(half->Contains(Point{15, 105}));  // in the frame, not in the aperture
}

TEST_F(PanesTest, ANewBorderInvalidatesOnlyItsRing) {
  ProbePane* pane = MakePane(window, 50, 40, 20, 30);
  ValidateAll();
  SetPaneBorder(pane, CPaneBorder::kBorderBox, 1, &kBlackPattern, 0, 0, 0, 0);
  Rgn pending;
  GetWindowRegion(window->GetMacWindow(), kWindowUpdateRgn, pending);
  // The update region comes in global coordinates; taking off the content's corner turns it into
  // window coordinates.
  OffsetRgn(pending, int16_t(-kContent.left), int16_t(-kContent.top));
  // The pane covers 20 to 69 across and 30 to 69 down, so (19, 29) is the corner of a border one
  // pixel wide and (40, 40) lies inside the pane.
  EXPECT_TRUE(PtInRgn(Point{29, 19}, pending));
  EXPECT_FALSE(PtInRgn(Point{40, 40}, pending));

  // Inside already waiting for an update: it stays waiting.
  ValidateAll();
  pane->Refresh();
  SetPaneBorder(pane, CPaneBorder::kBorderBox, 2, &kBlackPattern, 0, 0, 0, 0);
  GetWindowRegion(window->GetMacWindow(), kWindowUpdateRgn, pending);
  OffsetRgn(pending, int16_t(-kContent.left), int16_t(-kContent.top));
  EXPECT_TRUE(PtInRgn(Point{40, 40}, pending));
  EXPECT_TRUE(PtInRgn(Point{28, 18}, pending));
}

TEST_F(PanesTest, ShowingAShownPaneOrHidingAHiddenOneInvalidatesNothing) {
  ProbePane* pane = MakePane(window, 50, 40, 20, 30);
  SetPaneBorder(pane, CPaneBorder::kBorderBox, 1, &kBlackPattern, 0, 0, 0, 0);
  ValidateAll();
  pane->Show();
  EXPECT_TRUE(NothingPending());
  pane->Hide();
  EXPECT_EQ(PendingUpdate(), (Rect{29, 19, 71, 71}));  // the frame and its border
  ValidateAll();
  pane->Hide();
  EXPECT_TRUE(NothingPending());
}

TEST_F(PanesTest, UpdatesDrawBordersAroundPanes) {
  ProbePane* pane = MakePane(window, 50, 40, 20, 30);
  // At width 2 the left side takes columns 18 and 19, the top rows 28 and 29, the bottom rows 70
  // and 71.
  SetPaneBorder(pane, CPaneBorder::kBorderLeft | CPaneBorder::kBorderTop | CPaneBorder::kBorderBottom, 2,
                &kBlackPattern, 0, 0, 0, 0);
  RedrawAll();
  EXPECT_EQ(At(18, 40), kBorderGray);  // left
  EXPECT_EQ(At(40, 28), kBorderGray);  // top
  EXPECT_EQ(At(40, 71), kBorderGray);  // bottom
  EXPECT_EQ(At(70, 40), kWhite);       // no right side
  EXPECT_EQ(At(40, 40), kPaneColor);
  EXPECT_TRUE(NothingPending());

  // Drawing the border alone validates what it drew.
  Rect all{0, 0, 150, 200};
  InvalWindowRect(window->GetMacWindow(), &all);
  pane->DrawBorder(nullptr);
  Rgn pending;
  GetWindowRegion(window->GetMacWindow(), kWindowUpdateRgn, pending);
  OffsetRgn(pending, int16_t(-kContent.left), int16_t(-kContent.top));
  EXPECT_FALSE(PtInRgn(Point{40, 18}, pending));
  EXPECT_TRUE(PtInRgn(Point{5, 5}, pending));
}

// Fails as it draws.
class FailingDrawPane : public ProbePane {
  DECLARE_CLASS(FailingDrawPane)

 public:
  void Draw(const Rect*) override { Failure(resNotFound); }
};

TEST_F(PanesTest, AFailureWhileDrawingStillEndsTheUpdate) {
  auto* pane = new FailingDrawPane;
  pane->IPanorama(window, window, 50, 40, 20, 30, sizFixedLeft, sizFixedTop);
  ValidateAll();
  pane->Refresh();
  // Starts at 0 so that an update ending without a failure is noticed as well.
  int16_t failed = 0;
  TRY { UpdateWindow(); }
  CATCH(code) { failed = code; }
  ENDTRY
  EXPECT_EQ(failed, resNotFound);
  // During an update the visible region is narrowed to the part being updated. Had the failure
  // skipped the end of the update, the region would still be that small part and not the whole
  // content.
  window->Prepare();
  Rgn visible;
  GetPortVisibleRegion(GetQDGlobalsThePort(), visible);
  Rect bounds;
  GetRegionBounds(visible, &bounds);
  EXPECT_EQ(bounds, (Rect{0, 0, 150, 200}));
}

}  // namespace

REGISTER_CLASS(FailingDrawPane, ProbePane);
