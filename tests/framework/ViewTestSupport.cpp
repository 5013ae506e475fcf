/*
 * Implements the plain test window, the recording pane and the fixture that view tests are built
 * on. SetUp clears the globals that name views and makes a fresh window; TearDown disposes the
 * window first and then checks that those globals were let go. The mouse helpers take window
 * points, add the content origin to make them global, and hand the press to the window.
 */
#include "ViewTestSupport.h"

#include "framework/CApplication.h"
#include "framework/TempRegion.h"
#include "toolbox/quickdraw/QuickDraw.h"

REGISTER_CLASS(TestWindow, CWindow);
REGISTER_CLASS(ProbePane, CPanorama);

void TestWindow::Init(Rect content, CBureaucrat* supervisor) {
  IView(nullptr, supervisor);
  WindowRef macWindow =
      NewCWindow(nullptr, &content, reinterpret_cast<const unsigned char*>(""), true, plainDBox, kFirstWindowOfClass,
                 false, nullptr);
  // A failed ASSERT returns from Init alone, leaving the object without a Mac window.
  ASSERT_NE(macWindow, nullptr);
  AttachMacWindow(macWindow);
  visible = active = true;
}

void ProbePane::Draw(const Rect* area) {
  drawn.push_back(*area);
  RGBColor c = RGB(color);
  RGBForeColor(&c);
  PaintRect(area);
  // Puts the port's colour back to black, so that later drawing does not come out in the pane's
  // colour.
  ForeColor(blackColor);
}

void ProbePane::DoClick(Point hitPt, EventModifiers, uint32_t) { clicks.emplace_back(hitPt, gClicks); }

Boolean ProbePane::BecomeGopher(Boolean becoming) {
  // Only giving up the role can be refused; taking it goes straight to the base class.
  if (!becoming && refusesToLeave) return false;
  return CPanorama::BecomeGopher(becoming);
}

void WindowFixture::SetUp() {
  DisplayTest::SetUp();
  gGopher = nullptr;
  gLastViewHit = nullptr;
  gClicks = 0;
  gLastMouseDown = gLastMouseUp = EventRecord{};
  CView::ForceNextPrepare();
  window = new TestWindow;
  window->Init(kContent, nullptr);
}

void WindowFixture::TearDown() {
  window->Dispose();
  EXPECT_EQ(gLastViewHit, nullptr);
  EXPECT_EQ(CView::cPreparedView, nullptr);
  gGopher = nullptr;
  DisplayTest::TearDown();
}

ProbePane* WindowFixture::MakePane(CView* enclosure, int16_t width, int16_t height, int32_t h, int32_t v,
                              SizingOption hSizing, SizingOption vSizing) {
  auto* pane = new ProbePane;
  pane->IPanorama(enclosure, enclosure, width, height, h, v, hSizing, vSizing);
  pane->SetWantsClicks(true);
  return pane;
}

Rect WindowFixture::PendingUpdate() const {
  TempRegion pending;
  GetWindowRegion(window->GetMacWindow(), kWindowUpdateRgn, pending);
  Rect r;
  GetRegionBounds(pending, &r);
  // The update region is global, so the content origin is subtracted: global (40, 30) becomes (0,
  // 0). An empty rectangle is returned as it came.
  if (!EmptyRect(&r)) OffsetRect(&r, int16_t(-kContent.left), int16_t(-kContent.top));
  return r;
}

uint32_t WindowFixture::At(int16_t h, int16_t v) {
  window->Prepare();
  return Probe(h, v);
}

void WindowFixture::ClickAt(Point windowPt, uint32_t when) {
  // Point lists v before h. Window point h 35, v 20 becomes global h 75, v 50.
  EventRecord e{mouseDown, 0, when, Point{int16_t(windowPt.v + kContent.top), int16_t(windowPt.h + kContent.left)},
                0};
  window->DispatchClick(&e);
  // DispatchClick gets the event by pointer, so the global point is set afresh before the event is
  // kept as the last mouse-down.
  e.where = Point{int16_t(windowPt.v + kContent.top), int16_t(windowPt.h + kContent.left)};
  gLastMouseDown = e;
}

void WindowFixture::Drag(Point from, Point to, uint32_t hold) {
  auto global = [](Point p) { return Point{int16_t(p.v + kContent.top), int16_t(p.h + kContent.left)}; };
  // The whole gesture is scripted before the press is dispatched, so the move and the release are
  // already waiting for any code that tracks the mouse.
  host.MouseDown(global(from));
  host.ScriptWait(hold);
  host.MouseMove(global(to));
  host.ScriptWait(hold);
  host.MouseUp(global(to));
  EventRecord e;
  ASSERT_TRUE(WaitNextEvent(mDownMask, &e, 0, nullptr));
  window->DispatchClick(&e);
}
