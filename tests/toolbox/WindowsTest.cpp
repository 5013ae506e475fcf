/*
 * Drives the window calls on a headless screen and checks window order, events, regions and
 * pixels. Tests create windows with Make, script a press through ScriptPress, and hand the
 * returned point to a tracking call, which uses up the scripted move and release. Creating,
 * reordering and hiding windows leaves activate and update events behind, so a test that studies
 * later events first drains them with TakeActivates and DrawPendingUpdates. Windows still open at
 * the end of a test are disposed by TearDown.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "DisplayTest.h"
#include "ResFileFixture.h"
#include "toolbox/events/Events.h"
#include "toolbox/hosts/Screen.h"
#include "toolbox/memory/Endian.h"
#include "toolbox/quickdraw/PixelOps.h"
#include "toolbox/windows/WindowLook.h"
#include "toolbox/windows/WindowTemplate.h"
#include "toolbox/windows/Windows.h"

namespace {

// A Pascal string with its length first. The literal is split because B is a hex digit and would
// be read as part of the escape.
const unsigned char kTitle[] = "\x05" "Board";

// Content of the window most tests use, with the boxes of its title bar.
constexpr Rect kContent{60, 40, 160, 200};
// Points give the row first. Row 48 is 12 above the content; the close box is 12 in from the left
// edge at 40 and the zoom box 14 in from the right edge at 200.
constexpr Point kInTitle{48, 120};
constexpr Point kInGoAway{48, 52};
constexpr Point kInZoom{48, 186};
constexpr Point kInGrow{155, 195};
constexpr Rect kLimit{26, 4, 236, 316};  // the desktop inset by 4

using Activation = std::pair<WindowRef, bool>;

// Scripts a press at `from`, a move and the release at `to`, and takes the
// mouse-down as the event loop would.
Point ScriptPress(HeadlessHost& host, Point from, Point to, uint16_t modifiers = 0) {
  host.MouseDown(from, modifiers);
  host.ScriptWait(2);
  host.MouseMove(to);
  host.ScriptWait(2);
  host.MouseUp(to, modifiers);
  // Takes only the mouse-down. The move and the release stay in the script for DragWindow,
  // GrowWindow or TrackGoAway, which would otherwise find no release to end on.
  EventRecord e;
  EXPECT_TRUE(WaitNextEvent(mDownMask, &e, 2, nullptr));
  return e.where;
}

// Remembers the colours a screen point showed in the frames presented.
class WatchingHost : public HeadlessHost {
 public:
  explicit WatchingHost(Point watched) : HeadlessHost(320, 240), watched_(watched) {}
  void Present(const PixMap& screen, const Rect* changed, int count) override {
    // The top byte is masked off so that the value can be compared with the colour constants.
    seen.push_back(Row32(screen, watched_.v)[watched_.h] & 0xFFFFFF);
    HeadlessHost::Present(screen, changed, count);
  }
  std::vector<uint32_t> seen;

 private:
  Point watched_;
};

class WindowsTest : public DisplayTest {
 protected:
  // Disposing the head of the list brings up the next window until none is left. This comes before
  // the base class takes down the display the windows are drawn on.
  void TearDown() override {
    while (WindowRef w = GetWindowList()) DisposeWindow(w);
    gEventSources = EventSources();
    DisplayTest::TearDown();
  }

  // By default the window goes in front; a null behind puts it at the back, and another window
  // puts it just behind that one.
  static WindowRef Make(Rect content, int16_t procID = zoomDocProc, WindowRef behind = kFirstWindowOfClass) {
    return NewCWindow(nullptr, &content, kTitle, true, procID, behind, true, nullptr);
  }

  static std::vector<Activation> TakeActivates() {
    std::vector<Activation> out;
    EventRecord e;
    // The message carries the window and activeFlag tells activation from deactivation. Reading
    // until none is left also clears the way for the next check.
    while (GetNextEvent(activMask, &e))
      out.emplace_back(reinterpret_cast<WindowRef>(e.message), (e.modifiers & activeFlag) != 0);
    return out;
  }

  static void DrawPendingUpdates() {
    EventRecord e;
    while (GetNextEvent(updateMask, &e)) {
      auto* w = reinterpret_cast<WindowRef>(e.message);
      // The BeginUpdate and EndUpdate pair empties the update region. Without it the same window
      // would be reported again and the loop wouldn't end.
      BeginUpdate(w);
      EndUpdate(w);
    }
  }

  // Takes screen coordinates and reads the screen itself, whatever port is current.
  static uint32_t ScreenProbe(Point p) { return Row32(ScreenPixMap(), p.v)[p.h] & 0xFFFFFF; }

  // Pixels of a screen rectangle darker than half grey.
  static int DarkPixels(const Rect& r) {
    int n = 0;
    for (int16_t v = r.top; v < r.bottom; ++v)
      for (int16_t h = r.left; h < r.right; ++h) n += IsDark(Row32(ScreenPixMap(), v)[h]);
    return n;
  }

  Point Press(Point from, Point to, uint16_t modifiers = 0) { return ScriptPress(host, from, to, modifiers); }
};

TEST_F(WindowsTest, NewWindowsGoInFrontAndTakeTheActivation) {
  WindowRef a = Make(kContent);
  WindowRef b = Make(Rect{100, 120, 200, 300});
  WindowRef c = Make(Rect{30, 10, 50, 60}, documentProc, nullptr);  // at the back
  EXPECT_EQ(FrontWindow(), b);
  EXPECT_EQ(GetWindowList(), b);
  EXPECT_EQ(GetNextWindow(b), a);
  EXPECT_EQ(GetNextWindow(a), c);
  EXPECT_EQ(GetNextWindow(c), nullptr);
  EXPECT_EQ(TakeActivates(), (std::vector<Activation>{{b, true}}));  // a's turn passed unseen
  EXPECT_TRUE(IsWindowHilited(b));
  EXPECT_FALSE(IsWindowHilited(a));

  // The front window goes behind c, which leaves the order a, c, b and hands the activation to a.
  SendBehind(b, c);
  EXPECT_EQ(FrontWindow(), a);
  EXPECT_EQ(GetNextWindow(c), b);
  // BringToFront changes only the order, so a stays highlighted although c now covers it in the
  // list. SelectWindow is the call that also activates.
  BringToFront(c);  // no change of activation
  EXPECT_EQ(FrontWindow(), c);
  EXPECT_TRUE(IsWindowHilited(a));
  EXPECT_EQ(TakeActivates(), (std::vector<Activation>{{b, false}, {a, true}}));
  HideWindow(c);
  // Hiding c brought no event because it was never active; hiding a passes the activation to b.
  HideWindow(a);
  EXPECT_EQ(FrontWindow(), b);
  EXPECT_EQ(TakeActivates(), (std::vector<Activation>{{a, false}, {b, true}}));
  // Makes the window's port current, so that disposing of the window has to leave another valid
  // port in its place.
  SetPortWindowPort(b);
  DisposeWindow(b);
  EXPECT_EQ(FrontWindow(), nullptr);
  const Rect r{0, 0, 10, 10};
  PaintRect(&r);  // into the screen port that took over from b's
  // The disposed window was active, but no deactivation naming it may remain, since its pointer is
  // dead.
  EXPECT_TRUE(TakeActivates().empty());
}

TEST_F(WindowsTest, ClickBringsTheBackWindowToTheFrontThenItsUpdateComes) {
  WindowRef a = Make(kContent);
  WindowRef b = Make(Rect{100, 120, 200, 300});
  TakeActivates();
  DrawPendingUpdates();
  // The click is at column 60, while b's content starts at column 120, so only a can be hit.
  host.Click(Point{120, 60});  // in a, below b's edge
  std::vector<EventKind> kinds;
  EventRecord e;
  // The loop ends when a wait of 5 ticks brings no event.
  while (WaitNextEvent(everyEvent, &e, 5, nullptr)) {
    kinds.push_back(e.what);
    if (e.what == mouseDown) {
      WindowRef hit = nullptr;
      ASSERT_EQ(FindWindow(e.where, &hit), inContent);
      EXPECT_EQ(hit, a);
      SelectWindow(hit);
    } else if (e.what == activateEvt) {
      // By position in the sequence: the second event turns b off and the third turns a on.
      EXPECT_EQ(reinterpret_cast<WindowRef>(e.message), kinds.size() == 2 ? b : a);
      EXPECT_EQ((e.modifiers & activeFlag) != 0, kinds.size() == 3);
    } else if (e.what == updateEvt) {
      auto* w = reinterpret_cast<WindowRef>(e.message);
      EXPECT_EQ(w, a);
      BeginUpdate(w);
      EndUpdate(w);
    }
  }
  // The order is part of the check: deactivation before activation, and both before the update of
  // the newly uncovered part.
  EXPECT_EQ(kinds, (std::vector<EventKind>{mouseDown, activateEvt, activateEvt, updateEvt, mouseUp}));
  EXPECT_EQ(FrontWindow(), a);
}

TEST_F(WindowsTest, PartsAtChosenPoints) {
  WindowRef back = Make(Rect{170, 210, 230, 300});
  // Created last, so it is in front and active; its boxes respond while those of the other window
  // don't.
  WindowRef front = Make(kContent);
  struct Case {
    Point where;
    WindowPartCode part;
    WindowRef window;
  };
  // The point in row 160 is just below the content, whose bottom is exclusive, so it hits the
  // frame and counts as a drag. Point (158, 222) has the same offsets from its window, 12 up and
  // 12 in, as the close box of the active one.
  const Case cases[] = {
      {{10, 100}, inMenuBar, nullptr}, {{100, 100}, inContent, front}, {{155, 195}, inGrow, front},
      {{48, 52}, inGoAway, front},     {{48, 186}, inZoomOut, front},  {{48, 120}, inDrag, front},
      {{160, 100}, inDrag, front},     {{200, 100}, inDesk, nullptr},  {{225, 295}, inContent, back},
      {{158, 222}, inDrag, back},      // close box of an inactive window
  };
  for (const Case& c : cases) {
    // Starts as a value that is neither null nor a window, so the menu bar and desktop cases prove
    // that FindWindow writes null.
    WindowRef hit = reinterpret_cast<WindowRef>(uintptr_t(1));
    EXPECT_EQ(FindWindow(c.where, &hit), c.part) << c.where.v << "," << c.where.h;
    EXPECT_EQ(hit, c.window) << c.where.v << "," << c.where.h;
  }
  WindowRef plain = Make(Rect{190, 20, 220, 60}, plainDBox);
  WindowRef hit;
  EXPECT_EQ(FindWindow(Point{189, 30}, &hit), inContent);  // its frame
  EXPECT_EQ(hit, plain);
  EXPECT_EQ(GetWindowKind(front), kLayerWindowKind);
  // A negative kind marks a system window, and a point in its content is then reported as
  // inSysWindow.
  SetWindowKind(plain, -1);
  EXPECT_EQ(FindWindow(Point{200, 30}, &hit), inSysWindow);
}

TEST_F(WindowsTest, DragFollowsTheMouseInsideTheLimit) {
  struct Case {
    Point release;
    Point topLeft;  // of the content afterwards
  };
  // In the second case the mouse is pinned to row 26 and column 315, the last inside the limit.
  // From the press at (48, 120) that is a move of (-22, 195), so (60, 40) becomes (38, 235).
  const Case cases[] = {
      {{100, 150}, {112, 70}},  // moved by (52, 30)
      {{-50, 400}, {38, 235}},  // the mouse is held at the limit's corner
  };
  for (const Case& c : cases) {
    WindowRef w = Make(kContent);
    DragWindow(w, Press(kInTitle, c.release), &kLimit);
    Rect bounds;
    GetWindowBounds(w, kWindowContentRgn, &bounds);
    EXPECT_EQ(bounds, (Rect{c.topLeft.v, c.topLeft.h, int16_t(c.topLeft.v + 100), int16_t(c.topLeft.h + 160)}));
    // Dragging changes where the window is on the screen; its own coordinates still start at 0,0.
    GetWindowPortBounds(w, &bounds);
    EXPECT_EQ(bounds, (Rect{0, 0, 100, 160}));
    // The drag must have used up the move and the release, or they would disturb the next case.
    EXPECT_EQ(host.PendingInput(), 0u);
    DisposeWindow(w);
  }
}

TEST_F(WindowsTest, DraggingABackWindowSelectsItUnlessCommandIsHeld) {
  for (uint16_t modifiers : {uint16_t(0), uint16_t(cmdKey)}) {
    WindowRef back = Make(kContent);
    WindowRef front = Make(Rect{100, 120, 200, 300});
    // The mouse moves by (10, 10), so the content goes from (60, 40) to (70, 50) with or without
    // the key. Only the order of the windows depends on it.
    DragWindow(back, Press(kInTitle, Point{58, 130}, modifiers), &kLimit);
    EXPECT_EQ(FrontWindow(), modifiers ? front : back);
    Rect bounds;
    GetWindowBounds(back, kWindowContentRgn, &bounds);
    EXPECT_EQ(bounds, (Rect{70, 50, 170, 210}));
    DisposeWindow(front);
    DisposeWindow(back);
  }
}

TEST_F(WindowsTest, GrowStaysWithinTheSizeLimits) {
  const Rect limits{80, 100, 150, 250};  // minimum height, width; maximum height, width
  struct Case {
    Point release;
    int32_t result;
  };
  // The result has the height in the high word and the width in the low one. Moving by (20, 20)
  // turns 100 by 160 into 120 by 180; the next two cases stop at the maximum and minimum. A
  // release where the press was gives 0, meaning no change.
  const Case cases[] = {
      {{175, 215}, 120 << 16 | 180},
      {{400, 400}, 150 << 16 | 250},
      {{0, 0}, 80 << 16 | 100},
      {kInGrow, 0},
  };
  WindowRef w = Make(kContent);
  for (const Case& c : cases) {
    // GrowWindow only reports a size and leaves the window as it is, so each case starts from the
    // same bounds.
    EXPECT_EQ(GrowWindow(w, Press(kInGrow, c.release), &limits), c.result);
    // Column 220 is where the right edge of the outline lies for a width of 180, since the content
    // starts at column 40.
    EXPECT_EQ(ScreenProbe(Point{100, 220}), kDesktopColor);  // no outline left behind
    EXPECT_EQ(ScreenProbe(Point{100, 200}), kActiveBorderColor);
  }
  // SizeWindow takes the width first, the reverse of the height-first order in the result and in
  // Rect.
  SizeWindow(w, 180, 120, true);
  Rect port;
  EXPECT_EQ(*GetWindowPortBounds(w, &port), (Rect{0, 0, 120, 180}));
}

TEST_F(WindowsTest, GrowOutlineFollowsTheMouse) {
  WatchingHost watcher(Point{100, 220});  // where the right edge passes
  SetHost(&watcher);
  WindowRef w = Make(kContent);
  const Rect limits{80, 100, 150, 250};
  EXPECT_EQ(GrowWindow(w, ScriptPress(watcher, kInGrow, Point{175, 215}), &limits), 120 << 16 | 180);
  // Brings the last change to the host, so that the final entry in seen is the finished screen.
  FlushScreen();
  // The outline inverts what is under it, so at least one frame must show the desktop colour with
  // its bits flipped; inverting again restores it.
  EXPECT_NE(std::find(watcher.seen.begin(), watcher.seen.end(), kDesktopColor ^ 0xFFFFFF), watcher.seen.end());
  EXPECT_EQ(watcher.seen.back(), kDesktopColor);
  DisposeWindow(w);
  // The fixture's host is put back while the local watcher still exists, and after the window made
  // under it is gone.
  SetHost(&host);
}

TEST_F(WindowsTest, ZoomOutAndBackToWhereTheWindowWasMoved) {
  WindowRef w = Make(kContent);
  // Moved before zooming, so that the place to return to differs from where the window was
  // created. The arguments are h then v, giving content at row 70, column 50.
  MoveWindow(w, 50, 70, false);
  Rect moved, bounds, standard;
  GetWindowBounds(w, kWindowContentRgn, &moved);
  ZoomWindow(w, inZoomOut, false);
  GetWindowStandardState(w, &standard);
  GetWindowBounds(w, kWindowContentRgn, &bounds);
  EXPECT_EQ(bounds, standard);
  // The same offsets as kInZoom, 12 above the content and 14 in from its right edge, now taken
  // from the zoomed bounds.
  Point zoomBox{int16_t(standard.top - 12), int16_t(standard.right - 14)};
  WindowRef hit;
  EXPECT_EQ(FindWindow(zoomBox, &hit), inZoomIn);
  ZoomWindow(w, inZoomIn, false);
  GetWindowBounds(w, kWindowContentRgn, &bounds);
  EXPECT_EQ(bounds, moved);
  EXPECT_EQ(FindWindow(Point{58, 196}, &hit), inZoomOut);  // the zoom box of the moved window
}

TEST_F(WindowsTest, CloseBoxCountsOnlyWhenReleasedInside) {
  WindowRef w = Make(kContent);
  // The first release is 2 rows and 2 columns from the press, still in the box; the second lies in
  // the content.
  for (auto [release, closes] : {std::pair{Point{50, 54}, true}, std::pair{Point{100, 100}, false}}) {
    Point start = Press(kInGoAway, release);
    host.ScriptWait(1);
    // TrackGoAway only answers whether to close. The window stays, which lets one window serve
    // both cases.
    EXPECT_EQ(TrackGoAway(w, start), closes);
    EXPECT_EQ(ScreenProbe(Point{43, 47}), kBoxColor);  // drawn released again
    EXPECT_EQ(ScreenProbe(Point{45, 53}), kActiveTitleBarColor);
  }
}

TEST_F(WindowsTest, FramesTitleBarsAndDesktopAreDrawn) {
  WindowRef a = Make(kContent);
  Make(Rect{100, 120, 200, 300});
  const Point aBar{40, 70}, bBar{80, 250}, bZoomEdge{83, 281};
  EXPECT_EQ(ScreenProbe(Point{220, 20}), kDesktopColor);
  EXPECT_EQ(ScreenProbe(Point{10, 10}), kWhite);  // the menu bar strip is left alone
  EXPECT_EQ(ScreenProbe(aBar), kInactiveTitleBarColor);
  EXPECT_EQ(ScreenProbe(Point{100, 39}), kInactiveBorderColor);
  EXPECT_EQ(ScreenProbe(bBar), kActiveTitleBarColor);
  EXPECT_EQ(ScreenProbe(bZoomEdge), kBoxColor);
  EXPECT_EQ(ScreenProbe(Point{150, 150}), kWhite);  // content
  EXPECT_EQ(ScreenProbe(Point{150, 119}), kActiveBorderColor);  // b's frame over a's content

  const Rect aTitle{39, 60, 59, 180};  // a's bar between its boxes
  // DarkPixels counts what is darker than half grey, so the lighter inactive title gives 0 while
  // the active one gives many.
  EXPECT_EQ(DarkPixels(aTitle), 0);     // grey title text
  SelectWindow(a);
  EXPECT_GT(DarkPixels(aTitle), 20);    // black title text
  EXPECT_EQ(ScreenProbe(aBar), kActiveTitleBarColor);
  EXPECT_EQ(ScreenProbe(Point{100, 39}), kActiveBorderColor);
  EXPECT_EQ(ScreenProbe(bBar), kInactiveTitleBarColor);
  // An inactive window shows no boxes, so the pixel that was the zoom box's edge becomes plain
  // title bar.
  EXPECT_EQ(ScreenProbe(bZoomEdge), kInactiveTitleBarColor);
  EXPECT_EQ(ScreenProbe(Point{150, 150}), kWhite);  // a's content over b's frame
  FlushScreen();
  // Counted after a flush, so earlier drawing isn't included and hiding the window must cost
  // exactly one frame.
  int frames = host.Frames();
  HideWindow(a);
  FlushScreen();  // what a uncovered is shown
  EXPECT_EQ(host.Frames(), frames + 1);
  EXPECT_EQ(ScreenProbe(aBar), kDesktopColor);
  EXPECT_EQ(ScreenProbe(Point{150, 119}), kActiveBorderColor);
}

TEST_F(WindowsTest, VisibleAndUpdateRegionsFollowTheWindows) {
  WindowRef a = Make(kContent);
  WindowRef b = Make(Rect{100, 120, 200, 300}, zoomDocProc, a);  // behind a
  TakeActivates();
  DrawPendingUpdates();
  GrafPtr port = GetWindowPort(b);
  Rgn vis;
  GetPortVisibleRegion(port, vis);
  // The region is in b's coordinates, which start at (100, 120) on the screen.
  EXPECT_FALSE(PtInRgn(Point{20, 30}, vis));  // global (120, 150), under a
  EXPECT_TRUE(PtInRgn(Point{80, 130}, vis));

  HideWindow(a);
  GetPortVisibleRegion(port, vis);
  EXPECT_TRUE(PtInRgn(Point{20, 30}, vis));
  EventRecord e;
  // Activation events come before updates even though everyEvent would accept either: a off, b on,
  // then the repaint of b.
  ASSERT_TRUE(GetNextEvent(everyEvent, &e));
  EXPECT_EQ(e.what, activateEvt);  // deactivate a first
  ASSERT_TRUE(GetNextEvent(everyEvent, &e));
  EXPECT_EQ(e.what, activateEvt);
  ASSERT_TRUE(GetNextEvent(everyEvent, &e));
  EXPECT_EQ(e.what, updateEvt);
  EXPECT_EQ(reinterpret_cast<WindowRef>(e.message), b);
  BeginUpdate(b);
  // The hidden window's frame reached one pixel past its content, to row 161 and column 201. Less
  // b's origin of (100, 120), that is 61 and 81.
  Rgn updating, exposed{Rect{0, 0, 61, 81}};  // what a had covered, in b's coordinates
  // Between BeginUpdate and EndUpdate the visible region is narrowed to the part that needs
  // drawing.
  GetPortVisibleRegion(port, updating);
  EXPECT_TRUE(EqualRgn(updating, exposed));
  EndUpdate(b);
  EXPECT_FALSE(GetNextEvent(updateMask, &e));

  const Rect r{10, 10, 20, 20};
  InvalWindowRect(b, &r);
  // EventAvail leaves the event in place. The update region is kept, as the next lines need,
  // because no BeginUpdate follows.
  ASSERT_TRUE(EventAvail(updateMask, &e));
  // The update region is in screen coordinates: rows and columns 10 to 20 of b become 110 to 120
  // and 130 to 140.
  Rgn update, expected{Rect{110, 130, 120, 140}};
  GetWindowRegion(b, kWindowUpdateRgn, update);
  EXPECT_TRUE(EqualRgn(update, expected));
  ValidWindowRect(b, &r);
  EXPECT_FALSE(EventAvail(updateMask, &e));
}

// Builds the bytes of a window template, big-endian: bounds and procID, visible flag, close box
// flag, reference value, then the title with its length byte. The fixed part is 18 bytes long.
std::vector<uint8_t> Wind(Rect bounds, int16_t procID, bool visible, const char* title) {
  std::vector<uint8_t> out;
  for (int16_t v : {bounds.top, bounds.left, bounds.bottom, bounds.right, procID}) AppendBE16(out, uint16_t(v));
  // A flag takes two bytes with the value in the first, so true is written as 0x0100.
  AppendBE16(out, visible ? 0x0100 : 0);
  AppendBE16(out, 0x0100);
  AppendBE32(out, 0x12345678);
  out.push_back(uint8_t(strlen(title)));
  out.insert(out.end(), title, title + strlen(title));
  return out;
}

TEST_F(WindowsTest, TemplatesAreReadAndDamagedOnesRefused) {
  std::vector<uint8_t> good = Wind(kContent, zoomDocProc, true, "Games");
  // Each entry breaks one rule. "Games" gives 24 bytes in all, so cutting at 18 removes the length
  // byte and cutting the last one leaves 4 of 5 letters. The last entry has its bottom, 50, above
  // its top, 60.
  std::vector<std::vector<uint8_t>> damaged = {
      {},
      std::vector<uint8_t>(good.begin(), good.begin() + 18),  // no title length
      std::vector<uint8_t>(good.begin(), good.end() - 1),     // title cut short
      Wind(Rect{60, 40, 50, 200}, documentProc, true, "x"),  // inverted bounds
  };
  WindowTemplate t;
  for (const auto& bytes : damaged) EXPECT_FALSE(ParseWindowTemplate(bytes.data(), bytes.size(), &t));

  ResFiles files;
  files.Open("Windows.rsrc", {{'WIND', 128, good}, {'WIND', 129, damaged[2]}});
  WindowRef w = GetNewCWindow(128, nullptr, kFirstWindowOfClass);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(FrontWindow(), w);
  EXPECT_EQ(GetWVariant(w), zoomDocProc);
  EXPECT_TRUE(HasGoAway(w));
  EXPECT_EQ(GetWRefCon(w), reinterpret_cast<SRefCon>(uintptr_t(0x12345678)));
  Str255 title;
  GetWTitle(w, title);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(title + 1), title[0]), "Games");
  // Resource 129 holds the template with the cut title and 130 doesn't exist; both give null.
  EXPECT_EQ(GetNewCWindow(129, nullptr, kFirstWindowOfClass), nullptr);
  EXPECT_EQ(GetNewCWindow(130, nullptr, kFirstWindowOfClass), nullptr);
}

}  // namespace
