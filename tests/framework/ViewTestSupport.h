// A window of the framework on the headless host, and panes that record
// what reaches them, for the view, pane and panorama tests.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DisplayTest.h"
#include "framework/CPane.h"
#include "framework/CPanorama.h"
#include "framework/CWindow.h"

// A window whose content is plain: no title bar to allow for.
class TestWindow : public CWindow {
  DECLARE_CLASS(TestWindow)

 public:
  void Init(Rect content, CBureaucrat* supervisor);
};

// Paints its area in its colour and records the areas it was asked to draw
// (QuickDraw coordinates) and the clicks it took (hit point, click count).
class ProbePane : public CPanorama {
  DECLARE_CLASS(ProbePane)

 public:
  uint32_t color = 0x3366CC;
  std::vector<Rect> drawn;
  std::vector<std::pair<Point, int16_t>> clicks;
  Boolean refusesToLeave = false;

  void Draw(const Rect* area) override;
  void DoClick(Point hitPt, EventModifiers modifiers, uint32_t when) override;
  Boolean BecomeGopher(Boolean becoming) override;
};

// Each test gets a 200 x 150 window at global (40, 30) on a 320 x 240
// screen, and leaves no global naming a view behind.
class WindowFixture : public DisplayTest {
 protected:
  static constexpr Rect kContent{30, 40, 180, 240};
  TestWindow* window = nullptr;

  void SetUp() override;
  void TearDown() override;

  // A panorama pane (scales 1, bounds = its frame) that wants clicks.
  ProbePane* MakePane(CView* enclosure, int16_t width, int16_t height, int32_t h, int32_t v,
                      SizingOption hSizing = sizFixedLeft, SizingOption vSizing = sizFixedTop);
  // The window's update region, in its local coordinates, as a bounding box.
  Rect PendingUpdate() const;
  bool NothingPending() const {
    Rect r = PendingUpdate();
    return EmptyRect(&r);
  }
  // Draws what waits for an update.
  void UpdateWindow() { window->Update(); }
  // Colour of a window point, as 0xRRGGBB.
  uint32_t At(int16_t h, int16_t v);
  // A mouse-down at a window point, dispatched as the window would.
  void ClickAt(Point windowPt, uint32_t when);
  // Presses at window point `from`, holds `hold` ticks, moves to `to`,
  // holds as long and releases there; the window takes the press as the
  // event loop would.
  void Drag(Point from, Point to, uint32_t hold = 2);
};

inline bool operator==(const LongRect& a, const LongRect& b) { return EqualLongRect(&a, &b); }
inline std::ostream& operator<<(std::ostream& os, const LongRect& r) {
  return os << "(" << r.top << "," << r.left << "," << r.bottom << "," << r.right << ")";
}
inline bool operator==(Point a, Point b) { return a.h == b.h && a.v == b.v; }
inline std::ostream& operator<<(std::ostream& os, Point p) { return os << "(h " << p.h << ", v " << p.v << ")"; }
