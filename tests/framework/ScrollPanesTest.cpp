/*
 * Drives a scroll pane with its scroll bars, size box and panorama in a 200 x 150 window. A click
 * or a direct call reaches the pane, which moves the panorama, and the bar's value must follow;
 * ScrollTo starts from the panorama and must leave the bar in step too. Bar values are counted in
 * units, so content too long for 16 bits is scaled. Make builds the whole set and relies on the
 * application's resources that SetUp has opened.
 */
#include <gtest/gtest.h>

#include <tuple>

#include "ResFileFixture.h"
#include "TestSupport.h"
#include "ViewTestSupport.h"
#include "framework/CScrollBar.h"
#include "framework/CScrollPane.h"
#include "framework/CSizeBox.h"
#include "toolbox/files/Files.h"
#include "toolbox/files/Resources.h"
#include "toolbox/memory/Endian.h"

namespace {

int gThumbCalls = 0;
void CountThumbCalls(CScrollBar*, int16_t) { ++gThumbCalls; }

// A scroll pane filling the 200 x 150 window, its panorama filling the
// pane's interior (183 x 133 with both bars), the scroll bar template from
// the application's resources.
class ScrollPanesTest : public WindowFixture {
 protected:
  int16_t appResources = 0;
  CScrollPane* pane = nullptr;
  ProbePane* panorama = nullptr;

  void SetUp() override {
    WindowFixture::SetUp();
    FSSpec spec;
    ASSERT_EQ(FSPathMakeFSSpec(AppResourcePath().c_str(), &spec), noErr);
    appResources = FSpOpenResFile(&spec, fsRdPerm);
    ASSERT_GT(appResources, 0);
    gThumbCalls = 0;
  }
  void TearDown() override {
    // The window goes first, while the resources its bars came from are still open.
    WindowFixture::TearDown();
    CloseResFile(appResources);
  }

  void Make(int32_t hExtent, int32_t vExtent, int16_t paneHeight = 150, Boolean hasHoriz = true,
            Boolean hasVert = true, Boolean hasSizeBox = true) {
    pane = new CScrollPane;
    pane->IScrollPane(window, window, 200, paneHeight, 0, 0, sizElastic, sizElastic, hasHoriz, hasVert, hasSizeBox);
    // The 10 x 10 size lasts only until FitToEnclosure. Bounds are set before InstallPanorama so
    // the pane finds the real extent when it sets up its bars.
    panorama = MakePane(pane, 10, 10, 0, 0, sizElastic, sizElastic);
    panorama->FitToEnclosure(true, true);
    LongRect bounds{0, 0, vExtent, hExtent};
    panorama->SetBounds(&bounds);
    pane->InstallPanorama(panorama);
  }
  int32_t VPos() const { return panorama->position.v; }
  static Rect Bounds(CControl* bar) {
    Rect r;
    GetControlBounds(bar->macControl, &r);
    return r;
  }
  // The vertical bar's thumb, in window coordinates.
  Point Thumb() const {
    // Walks down the bar's centre line until the toolbox reports the thumb, then goes 8 pixels
    // further to land inside it. The thumb moves with the content, so tests ask again after each
    // drag.
    Rect r = Bounds(pane->itsVertSBar);
    for (int16_t v = r.top; v < r.bottom; ++v)
      if (TestControl(pane->itsVertSBar->macControl, Point{v, int16_t(r.left + 8)}) == kControlIndicatorPart)
        return Point{int16_t(v + 8), int16_t(r.left + 8)};
    ADD_FAILURE() << "no thumb";
    return Point{0, 0};
  }
};

TEST_F(ScrollPanesTest, BarsScaleLongContent) {
  Make(100, 100000);
  // A range of 99867 does not fit a 16-bit control; 99867 / 3 = 33289 is still too much, so the
  // unit becomes 4. A step of 1 is raised to 4, the least that moves the bar.
  pane->SetSteps(1, 1);
  pane->AdjustScrollMax();
  EXPECT_EQ(pane->vUnit, 4);
  EXPECT_EQ(pane->vSpan, 133);
  EXPECT_EQ(pane->itsVertSBar->GetMaxValue(), (100000 - 133) / 4);
  EXPECT_EQ(pane->vStep, 4);
  EXPECT_EQ(pane->hUnit, 1);
  EXPECT_EQ(pane->itsHorizSBar->GetMaxValue(), 0);  // shorter than its span
  LongPt at{4000, 0};
  panorama->ScrollTo(&at, false);
  EXPECT_EQ(pane->itsVertSBar->GetValue(), 1000);
}

TEST_F(ScrollPanesTest, BarsLeaveRoomForTheCorner) {
  // hasHoriz, hasVert, hasSizeBox -> horizontal bar width, vertical bar height.
  const std::tuple<Boolean, Boolean, Boolean, int16_t, int16_t> cases[] = {
      {true, false, false, 200, 0}, {true, false, true, 185, 0}, {false, true, false, 0, 150},
      {true, true, false, 185, 135},
  };
  // Two bars leave the corner free even without a size box: 200 - 15 = 185 and 150 - 15 = 135. A
  // single bar gives it up only to a size box.
  for (auto [hasHoriz, hasVert, hasBox, hWidth, vHeight] : cases) {
    Make(500, 500, 150, hasHoriz, hasVert, hasBox);
    if (hasHoriz) {
      EXPECT_EQ(Bounds(pane->itsHorizSBar), (Rect{134, 0, 150, hWidth}));
      EXPECT_EQ(panorama->height, 133);
    }
    if (hasVert) {
      EXPECT_EQ(Bounds(pane->itsVertSBar), (Rect{0, 184, vHeight, 200}));
      EXPECT_EQ(panorama->width, 183);
    }
    EXPECT_EQ(pane->itsSizeBox != nullptr, hasBox);
    pane->Dispose();
  }
  pane = nullptr;
}

TEST_F(ScrollPanesTest, PagesScrollASpanLessTheOverlap) {
  Make(100, 1000);
  LongPt middle{500, 0};
  panorama->ScrollTo(&middle, false);
  // overlap, part -> change of position
  const std::tuple<int16_t, int16_t, int32_t> cases[] = {
      {1, kControlPageDownPart, 132}, {1, kControlPageUpPart, -132}, {133, kControlPageDownPart, 1},
      {200, kControlPageUpPart, -1},  {1, kControlDownButtonPart, 1}, {1, kControlUpButtonPart, -1},
  };
  for (auto [overlap, part, change] : cases) {
    // A page is the span less the overlap, 133 - 1 = 132, but at least 1: overlaps of 133 and 200
    // would otherwise give 0 and -67 and never advance.
    pane->SetOverlaps(1, overlap);
    int32_t before = VPos();
    pane->DoVertScroll(part);
    EXPECT_EQ(VPos() - before, change) << "part " << part << " overlap " << overlap;
    EXPECT_EQ(pane->itsVertSBar->GetValue(), VPos());
  }
  // Position 862 plus a page of 132 would be 994; the limit is 1000 - 133 = 867, and a further
  // page down stays there.
  LongPt nearEnd{1000 - 133 - 5, 0};
  panorama->ScrollTo(&nearEnd, false);
  pane->SetOverlaps(1, 1);
  pane->DoVertScroll(kControlPageDownPart);
  EXPECT_EQ(VPos(), 1000 - 133);
  pane->DoVertScroll(kControlPageDownPart);
  EXPECT_EQ(VPos(), 1000 - 133);
  LongPt nearStart{3, 0};
  panorama->ScrollTo(&nearStart, false);
  pane->DoVertScroll(kControlPageUpPart);
  EXPECT_EQ(VPos(), 0);
}

TEST_F(ScrollPanesTest, ClicksInTheBarScroll) {
  Make(100, 100000);
  pane->SetSteps(1, 8);
  Rect bar = Bounds(pane->itsVertSBar);
  // 8 pixels above the bottom is inside the down arrow; 24 above, used later, falls in the page
  // area beyond it.
  Point down{int16_t(bar.bottom - 8), int16_t(bar.left + 8)};
  Drag(down, down);
  EXPECT_GT(VPos(), 0);
  EXPECT_EQ(VPos() % 8, 0);  // whole steps
  EXPECT_EQ(pane->itsVertSBar->GetValue(), VPos() / 4);

  // Held for a second, the page part scrolls at most six pages and the
  // start one.
  LongPt home{0, 0};
  panorama->ScrollTo(&home, false);
  Point pageDown{int16_t(bar.bottom - 24), int16_t(bar.left + 8)};
  Drag(pageDown, pageDown, 30);
  // How often the part repeats depends on timing, so only a range and whole pages of 133 - 1 = 132
  // are checked.
  EXPECT_GE(VPos(), 2 * 132);
  EXPECT_LE(VPos(), 7 * 132);
  EXPECT_EQ(VPos() % 132, 0);
}

TEST_F(ScrollPanesTest, ThumbAtTheEndScrollsToTheEnd) {
  Make(100, 100000);
  Rect bar = Bounds(pane->itsVertSBar);
  // At its maximum the bar stands at 99867 / 4 = 24966, which times 4 is only 99864; the thumb's
  // last position must still reach 99867.
  Drag(Thumb(), Point{int16_t(bar.bottom + 10), Thumb().h});
  EXPECT_EQ(VPos(), 100000 - 133);
  Drag(Thumb(), Point{int16_t(bar.top - 10), Thumb().h});
  EXPECT_EQ(VPos(), 0);
}

TEST_F(ScrollPanesTest, ThumbFreezesFarFromTheBar) {
  Make(100, 1000);
  Point thumb = Thumb();
  // Down 30 pixels, then 40 to the left of the bar: the content stays as
  // it was when the mouse left.
  auto global = [](Point p) { return Point{int16_t(p.v + kContent.top), int16_t(p.h + kContent.left)}; };
  host.MouseDown(global(thumb));
  host.ScriptWait(2);
  host.MouseMove(global(Point{int16_t(thumb.v + 30), thumb.h}));
  host.ScriptWait(2);
  host.MouseMove(global(Point{int16_t(thumb.v + 60), int16_t(thumb.h - 60)}));
  host.ScriptWait(2);
  host.MouseUp(global(Point{int16_t(thumb.v + 60), int16_t(thumb.h - 60)}));
  EventRecord e;
  ASSERT_TRUE(WaitNextEvent(mDownMask, &e, 0, nullptr));
  window->DispatchClick(&e);
  // The track is 135 - 48 pixels for 867 values.
  EXPECT_EQ(VPos(), (30 * 867 + 43) / 87);
}

TEST_F(ScrollPanesTest, ThumbBackToStartCallsNothing) {
  Make(100, 1000);
  pane->itsVertSBar->SetThumbFunc(CountThumbCalls);
  Drag(Thumb(), Thumb());
  EXPECT_EQ(gThumbCalls, 0);
  Drag(Thumb(), Point{int16_t(Thumb().v + 20), Thumb().h});
  EXPECT_GT(gThumbCalls, 0);
}

// 48 pixels leave live tracking no track; the system follows the thumb.
TEST_F(ScrollPanesTest, ShortBarTracksThumbPlainly) {
  Make(100, 1000, 48 + 15);
  ASSERT_EQ(Bounds(pane->itsVertSBar).bottom, 48);
  // Starting away from 0 makes the jump to the start visible.
  LongPt at{20, 0};
  panorama->ScrollTo(&at, false);
  Drag(Thumb(), Point{int16_t(Thumb().v + 5), Thumb().h});
  EXPECT_EQ(pane->itsVertSBar->GetValue(), 0);  // no travel: the toolbox puts the thumb at the start
  EXPECT_EQ(VPos(), 0);
}

TEST_F(ScrollPanesTest, ResizingKeepsBarsInStep) {
  Make(1000, 1000);
  Rect grow{0, 0, 40, 30};  // the window's content grows by 40 down, 30 right
  pane->ChangeSize(&grow, false);
  // The pane is now 230 x 190: each bar stays 16 thick on its moved edge, and its length ends 15
  // short of the far side.
  EXPECT_EQ(Bounds(pane->itsVertSBar), (Rect{0, 214, 175, 230}));
  EXPECT_EQ(Bounds(pane->itsHorizSBar), (Rect{174, 0, 190, 215}));
  Rect box;
  pane->itsSizeBox->FrameToWindR(&pane->itsSizeBox->frame, &box);
  EXPECT_EQ(box, (Rect{174, 214, 190, 230}));
  EXPECT_EQ(pane->vSpan, 173);
  EXPECT_EQ(pane->itsVertSBar->GetMaxValue(), 1000 - 173);
  EXPECT_EQ(pane->hSpan, 213);
  EXPECT_EQ(pane->itsHorizSBar->GetMaxValue(), 1000 - 213);
}

TEST_F(ScrollPanesTest, TemplateGivesStepsAndBars) {
  std::vector<uint8_t> t;
  // Pairs are horizontal first, then vertical: steps 0 and 12, overlaps 3 and 4, no horizontal bar
  // and a vertical one.
  for (int16_t w : {1, 1, 1, /*size*/ 200, 150, /*at*/ 0, 0, /*sizing*/ 5, 5, /*autoRefresh*/ 1, /*printClip*/ 1,
                    /*steps*/ 0, 12, /*overlaps*/ 3, 4, /*bars*/ 0, 1, /*size box*/ 1})
    AppendBE16(t, uint16_t(w));
  ResFiles files;
  files.Open("scroll-view.rsrc", {{'View', 128, t}});
  pane = new CScrollPane;
  pane->IViewRes('View', 128, window, window);
  EXPECT_EQ(pane->itsHorizSBar, nullptr);
  ASSERT_NE(pane->itsVertSBar, nullptr);
  EXPECT_NE(pane->itsSizeBox, nullptr);
  EXPECT_EQ(Bounds(pane->itsVertSBar), (Rect{0, 184, 135, 200}));
  EXPECT_EQ(pane->hUnit, 0);  // until a panorama comes
  panorama = MakePane(pane, 10, 10, 0, 0, sizElastic, sizElastic);
  panorama->FitToEnclosure(true, true);
  LongRect bounds{0, 0, 1000, 100};
  panorama->SetBounds(&bounds);
  // Installing the panorama sets the units, and the horizontal step of 0 then rises to the unit of
  // 1.
  pane->InstallPanorama(panorama);
  int16_t h, v;
  pane->GetSteps(&h, &v);
  EXPECT_EQ(h, 1);  // raised to the unit
  EXPECT_EQ(v, 12);
  EXPECT_EQ(pane->vOverlap, 4);
  pane->DoVertScroll(kControlPageDownPart);
  EXPECT_EQ(VPos(), pane->vSpan - 4);
}

TEST_F(ScrollPanesTest, InactiveWindowGreysItsBars) {
  Make(500, 500);
  window->Deactivate();
  EXPECT_EQ(GetControlHilite(pane->itsVertSBar->macControl), kControlInactivePart);
  // Point takes v first: v = 140, h = 100 lies on the horizontal bar, right of its thumb, so the
  // same spot goes from no part to page down once the window is active.
  EXPECT_EQ(TestControl(pane->itsHorizSBar->macControl, Point{140, 100}), kControlNoPart);
  EXPECT_FALSE(pane->itsSizeBox->IsActive());
  window->Activate();
  EXPECT_EQ(GetControlHilite(pane->itsVertSBar->macControl), kControlNoPart);
  EXPECT_EQ(TestControl(pane->itsHorizSBar->macControl, Point{140, 100}), kControlPageDownPart);
  EXPECT_TRUE(pane->itsSizeBox->IsActive());
}

}  // namespace
