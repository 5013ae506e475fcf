/*
 * Scrolls, pages and prints panoramas and checks the position they reach, the pixels they show and
 * the calls they make. Subclasses stand in for the scroll pane and the printer and record what the
 * panorama asks of them; StripePane draws a stripe whose movement can be followed on screen.
 * Positions count in units, and a unit is as many pixels as the scale says, so a scroll distance
 * is multiplied by the scale before it reaches the port. LongPt, Point and Rect list the vertical
 * coordinate first. Wheel tests must install the window's handler before they turn the wheel.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ChainTestSupport.h"
#include "ViewTestSupport.h"
#include "foundation/Failure.h"
#include "framework/CPrinter.h"
#include "framework/CScrollPane.h"
#include "toolbox/quickdraw/QuickDraw.h"

namespace {

// Records what the panorama asks of its scroll pane.
class RecordingScrollPane : public CScrollPane {
  DECLARE_CLASS(RecordingScrollPane)

 public:
  std::vector<std::string> calls;
  // The overrides record without calling the inherited versions, so DoVertScroll leaves the
  // panorama where it is.
  void AdjustScrollMax() override { calls.push_back("max"); }
  void Calibrate() override { calls.push_back("calibrate"); }
  void DoVertScroll(int16_t part) override { calls.push_back("vert " + std::to_string(part)); }
};

// Pages of pageWidth x pageHeight over the content, numbered across rows.
class RecordingPrinter : public CPrinter {
  DECLARE_CLASS(RecordingPrinter)

 public:
  int16_t columns = 0, rows = 0, stripWidth = 0, stripHeight = 0;
  void SetStrips(int16_t c, int16_t r) override {
    columns = c;
    rows = r;
  }
  void SetAllStripWidths(int16_t w) override { stripWidth = w; }
  void SetAllStripHeights(int16_t h) override { stripHeight = h; }
  // Pages count from 1, and SetStrips must have run first, since the column count is the divisor.
  // With 3 columns of 50 x 40, page 5 is column 4 % 3 = 1 and row 4 / 3 = 1, that is 50 to 100
  // across and 40 to 80 down.
  void GetPageArea(int16_t page, LongRect* area) override {
    int32_t column = (page - 1) % columns, row = (page - 1) / columns;
    SetLongRect(area, column * stripWidth, row * stripHeight, (column + 1) * stripWidth, (row + 1) * stripHeight);
  }
};

// Draws a one-pixel black column at content pixel h = 35 on white.
class StripePane : public ProbePane {
  DECLARE_CLASS(StripePane)

 public:
  void Draw(const Rect* area) override {
    // The area is kept before drawing, so a test can tell how much was asked for and not only what
    // it looks like.
    drawn.push_back(*area);
    EraseRect(area);
    LongRect stripe{frame.top, 35, frame.bottom, 36};
    Rect r;
    FrameToQDR(&stripe, &r);
    PaintRect(&r);
  }
};

// Fails whenever it is asked to scroll.
class FailingPanorama : public ProbePane {
  DECLARE_CLASS(FailingPanorama)

 public:
  void Scroll(int32_t, int32_t, Boolean) override { Failure(memFullErr); }
};

class PanoramasTest : public WindowFixture {
 protected:
  // A panorama of 100 (or width) x 60 pixels at window (20, 20) over
  // content of 100 x 100 units.
  template <typename Pane = ProbePane>
  Pane* MakePanorama(int16_t hScale = 1, int16_t vScale = 1, int16_t width = 100) {
    auto* p = new Pane;
    p->IPanorama(window, window, width, 60, 20, 20, sizFixedLeft, sizFixedTop);
    p->SetWantsClicks(true);
    p->SetScales(hScale, vScale);
    LongRect content{0, 0, 100, 100};
    p->SetBounds(&content);
    return p;
  }
  // The spans are the units that count as one page in each direction; the keys work from these,
  // not from the frame's size.
  RecordingScrollPane* Attach(CPanorama* p, int16_t hSpan, int16_t vSpan) {
    auto* sp = new RecordingScrollPane;
    sp->IPane(window, window, 10, 10, 180, 0, sizFixedLeft, sizFixedTop);
    sp->hSpan = hSpan;
    sp->vSpan = vSpan;
    sp->hStep = sp->vStep = 2;
    p->SetScrollPane(sp);
    return sp;
  }
  void Redraw() {
    window->Prepare();
    Rect all{0, 0, 150, 200};
    InvalWindowRect(window->GetMacWindow(), &all);
    UpdateWindow();
  }
  // Turns the wheel over a window point and lets the event layer run the
  // window's handler.
  void Wheel(Point windowPt, int16_t axis, int32_t delta) {
    // Point takes the vertical value first, and the content's corner is added because the host
    // works in global coordinates.
    Point global{int16_t(windowPt.v + kContent.top), int16_t(windowPt.h + kContent.left)};
    host.MouseMove(global);
    host.Wheel(global, axis, delta);
    EventRecord e;
    // EventAvail only looks at the queue, but asking is enough to give the event layer its turn.
    EventAvail(everyEvent, &e);
  }
  static void MakePlainPane(CView* enclosure, int16_t width, int16_t height, int32_t h, int32_t v) {
    auto* plain = new CPane;
    plain->IPane(enclosure, enclosure, width, height, h, v, sizFixedLeft, sizFixedTop);
    plain->SetWantsClicks(true);
  }
  void InstallWheelHandler() { InstallMouseWheelHandler(window->GetMacWindow(), DoMouseWheel, window); }
};

TEST_F(PanoramasTest, ScalesAreAtLeastOne) {
  ProbePane* p = MakePanorama();
  p->SetScales(0, -5);
  int16_t h, v;
  p->GetScales(&h, &v);
  EXPECT_EQ(h, 1);
  EXPECT_EQ(v, 1);
}

TEST_F(PanoramasTest, ScrollingMovesThePixelsOrRedrawsTheWholeFrame) {
  auto* p = MakePanorama<StripePane>(16, 1, 40);
  Redraw();
  // Content pixel 35 of a pane at window 20 shows at 55. Scrolling by 2 units of 16 pixels brings
  // it to 23.
  ASSERT_EQ(At(55, 30), kBlack);
  p->drawn.clear();
  p->Scroll(2, 0, true);  // 32 pixels: the stripe moves, a 32-pixel strip is drawn
  EXPECT_EQ(At(23, 30), kBlack);
  EXPECT_EQ(At(55, 30), kWhite);
  ASSERT_EQ(p->drawn.size(), 1u);
  // The frame moved from 0-40 to 32-72. Pixels 32 to 39 were on screen already and are moved, so
  // 40 to 72 is what remains to be drawn.
  EXPECT_EQ(p->drawn[0], (Rect{0, 40, 60, 72}));
  EXPECT_EQ(p->position.h, 2);

  p->drawn.clear();
  p->Scroll(3, 0, true);  // 48 pixels, more than the width: all of it
  ASSERT_EQ(p->drawn.size(), 1u);
  // Five units in all make 80 pixels, and nothing of the former 32-72 is left in 80-120, so there
  // are no pixels to reuse.
  EXPECT_EQ(p->drawn[0], (Rect{0, 80, 60, 120}));
  EXPECT_EQ(p->hOrigin, 80 - 20);
}

TEST_F(PanoramasTest, StickySubpanesMoveWithTheContent) {
  ProbePane* p = MakePanorama();
  ProbePane* sticky = MakePane(p, 10, 10, 5, 5, sizFixedSticky, sizFixedSticky);
  ProbePane* fixed = MakePane(p, 10, 10, 30, 5);
  p->Scroll(40, 0, false);
  Rect r;
  sticky->FrameToWindR(&sticky->frame, &r);
  // The sticky pane started at 20 + 5 = 25 and goes left with the content, even out of the window.
  // The other one keeps its place at 20 + 30 = 50.
  EXPECT_EQ(r.left, 25 - 40);
  fixed->FrameToWindR(&fixed->frame, &r);
  EXPECT_EQ(r.left, 50);
}

TEST_F(PanoramasTest, AutoScrollStepsTowardTheMouseWithinTheBounds) {
  ProbePane* p = MakePanorama();
  LongPt leftOfFrame{30, -5};
  EXPECT_FALSE(p->AutoScroll(&leftOfFrame));  // already at bounds.left
  LongPt below{200, 50};
  // The mouse is far below the frame, yet one call moves a single unit. The result tells whether
  // anything was scrolled.
  EXPECT_TRUE(p->AutoScroll(&below));
  EXPECT_EQ(p->position.v, 1);
  LongPt right{30, 500};
  EXPECT_FALSE(p->AutoScroll(&right));  // the frame already shows all 100 units across
}

TEST_F(PanoramasTest, KeysScrollThroughTheScrollPane) {
  ProbePane* p = MakePanorama();
  RecordingScrollPane* sp = Attach(p, 100, 60);
  EventRecord e{};
  p->DoKeyDown(0, 119, &e);  // End
  EXPECT_EQ(p->position.h, 0);
  // End goes to the extent minus the span: 100 - 60 = 40 down and 100 - 100 = 0 across.
  EXPECT_EQ(p->position.v, 40);
  p->DoKeyDown(0, 115, &e);  // Home
  EXPECT_EQ(p->position.v, 0);
  p->DoKeyDown(0, 121, &e);  // Page Down
  p->DoKeyDown(0, 116, &e);  // Page Up
  // The whole list is compared, so a repeated or reordered call fails too. Page Down arrives as
  // part 23 and Page Up as part 22.
  EXPECT_EQ(sp->calls, (std::vector<std::string>{"max", "calibrate", "max", "calibrate", "vert 23", "max", "vert 22",
                                                 "max"}));

  // Here 100 - 200 would be -100, so End has to stop at the start of the bounds.
  sp->hSpan = sp->vSpan = 200;  // the extent is smaller than the span
  p->DoKeyDown(0, 119, &e);
  EXPECT_EQ(p->position.v, 0);
  EXPECT_EQ(p->position.h, 0);
}

TEST_F(PanoramasTest, WithoutAScrollPaneTheScrollKeysDoNothing) {
  std::vector<std::string> log;
  auto* supervisor = new LoggingBureaucrat;
  supervisor->Init(window, &log, "supervisor");
  ProbePane* p = MakePanorama();
  p->itsSupervisor = supervisor;
  EventRecord e{};
  for (unsigned char key : {115, 116, 119, 121}) p->DoKeyDown(0, key, &e);
  EXPECT_EQ(p->position.v, 0);
  // The scroll keys are used up even when there is nothing to scroll; an ordinary key goes on to
  // the supervisor.
  EXPECT_TRUE(log.empty());
  p->DoKeyDown('a', 0, &e);
  EXPECT_EQ(log, (std::vector<std::string>{"supervisor:key a"}));
  // The pane goes first because it still refers to its supervisor.
  p->Dispose();
  supervisor->Dispose();
}

TEST_F(PanoramasTest, TheWheelScrollsThePanoramaUnderTheMouse) {
  InstallWheelHandler();
  ProbePane* p = MakePanorama();
  MakePlainPane(p, 20, 20, 0, 0);  // the wheel turns over a plain pane inside it
  LongPt start{10, 0};
  p->ScrollTo(&start, false);
  struct Case {
    int16_t axis;
    int32_t delta;
    int32_t v;
  };
  // v counts in units of 1; the panorama shows 60 of 100.
  for (Case c : {Case{1, 5, 7}, Case{1, -1, 8}, Case{1, 5, 5}, Case{1, 3, 2}, Case{1, 5, 0}, Case{1, -50, 3},
                 Case{0, -2, 3}, Case{7, 3, 3}}) {
    Wheel(Point{25, 25}, c.axis, c.delta);  // over the inner pane
    EXPECT_EQ(p->position.v, c.v) << "axis " << c.axis << " delta " << c.delta;
  }
  EXPECT_EQ(p->position.h, 0);  // nothing more to show across

  LongPt farDown{40 - 3, 0};
  p->ScrollTo(&farDown, false);
  Wheel(Point{25, 25}, 1, -3);
  EXPECT_EQ(p->position.v, 40);  // never past the bounds
}

TEST_F(PanoramasTest, TheWheelLeavesPanesOutsidePanoramasAlone) {
  InstallWheelHandler();
  ProbePane* p = MakePanorama();
  MakePlainPane(window, 40, 40, 150, 100);
  Wheel(Point{110, 160}, 1, -3);
  EXPECT_EQ(p->position.v, 0);
  Wheel(Point{5, 5}, 1, -3);  // over no pane at all
  EXPECT_EQ(p->position.v, 0);
}

TEST_F(PanoramasTest, AFailureWhileTheWheelScrollsStopsInTheHandler) {
  InstallWheelHandler();
  FailingPanorama* p = MakePanorama<FailingPanorama>();
  bool escaped = false;
  TRY { Wheel(Point{25, 25}, 1, -3); }
  CATCH(code) { escaped = true; }
  ENDTRY
  EXPECT_FALSE(escaped);
  EXPECT_EQ(p->position.v, 0);
  // Once ENDTRY has passed, no failure handler may still be in force, neither this one nor one set
  // up while the wheel was handled.
  EXPECT_EQ(__cur_buf, nullptr);
}

TEST_F(PanoramasTest, PaginationAlwaysAddsAStrip) {
  ProbePane* p = MakePanorama(2, 3);  // 200 x 300 pixels of content
  auto* printer = new RecordingPrinter;
  p->Paginate(printer, 200, 100);
  // The strips are the full pages plus one: 200 / 200 + 1 = 2 across and 300 / 100 + 1 = 4 down,
  // even where the content divides evenly.
  EXPECT_EQ(printer->columns, 2);  // exactly one page wide: two strips
  EXPECT_EQ(printer->rows, 4);
  EXPECT_EQ(printer->stripWidth, 200);
  EXPECT_EQ(printer->stripHeight, 100);
  printer->Dispose();
}

TEST_F(PanoramasTest, PrintingPagesAndComingBackToThePosition) {
  ProbePane* p = MakePanorama();
  LongPt start{7, 3};
  p->ScrollTo(&start, false);
  auto* printer = new RecordingPrinter;
  int16_t pageWidth = 50, pageHeight = 40;
  p->Paginate(printer, pageWidth, pageHeight);
  // The page size is passed by address, so the values handed to PrintPage below are the ones left
  // after this call.
  p->AboutToPrint(&pageWidth, &pageHeight);
  EXPECT_TRUE(p->printing);
  p->drawn.clear();
  // The loop depends on this count: with 3 columns, page 5 falls on the second column and row.
  ASSERT_EQ(printer->columns, 3);
  for (int16_t page = 1; page <= 5; ++page) p->PrintPage(page, pageWidth, pageHeight, printer);
  EXPECT_EQ(p->position.h, 50);  // page 5: second column, second row
  EXPECT_EQ(p->position.v, 40);
  ASSERT_EQ(p->drawn.size(), 5u);
  EXPECT_EQ(p->drawn[4], (Rect{40, 50, 80, 100}));  // the page's own piece
  EXPECT_TRUE(EmptyRect(&CPane::cPageArea));
  p->DonePrinting();
  EXPECT_FALSE(p->printing);
  // Printing moved the position to page 5, so getting 3 and 7 back shows that DonePrinting
  // restores the one held before.
  EXPECT_EQ(p->position.h, 3);
  EXPECT_EQ(p->position.v, 7);
  printer->Dispose();
}

}  // namespace

// The registrations stand outside the unnamed namespace, one for each class above that has
// DECLARE_CLASS, and name its base class.
REGISTER_CLASS(RecordingScrollPane, CScrollPane);
REGISTER_CLASS(RecordingPrinter, CPrinter);
REGISTER_CLASS(StripePane, ProbePane);
REGISTER_CLASS(FailingPanorama, ProbePane);
