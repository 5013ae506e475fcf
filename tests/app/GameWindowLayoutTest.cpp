// The game window's arithmetic: toolbar, square sizes, cascade slots, and
// the wheel's step accounting.
#include <gtest/gtest.h>

#include "app/GameWindowLayout.h"
#include "app/WheelSteps.h"

namespace {

TEST(GameWindowLayoutTest, TheWorkedExample) {
  // 500 x 400: squares 12 to 39 pass both tests, 42 fails the height test
  // (32 + 336 + 48 = 416 > 415).
  EXPECT_EQ(SquareForRequest(500, 400, 0), 42);
  const TrimmedSize t = TrimSize(500, 400, false, 0);
  EXPECT_EQ(t.width, 600);   // S = 360, S + 240
  EXPECT_EQ(t.height, 392);  // S + the toolbar
  EXPECT_EQ(8 * SquareForHeight(t.height) + 2, 338);
}

TEST(GameWindowLayoutTest, SquaresRunFrom12To144InStepsOf3) {
  struct Case {
    int16_t width, height, square;
  } cases[] = {
      {2000, 100, 12},    // too low for any board: the smallest
      {2000, 152, 12},    // 32 + 96 + 48 = 176 > 167 at once
      {2000, 1208, 144},  // no size stops: the largest
      {2000, 1000, 117},  // 32 + 936 + 48 = 1016 > 1015
      {100, 1000, 12},    // the width stops at once
      {300, 1000, 33},    // 8 n + 48 > 300 first at 33
  };
  for (const Case& c : cases) {
    const int16_t n = SquareForRequest(c.width, c.height, 0);
    EXPECT_EQ(n, c.square) << c.width << " x " << c.height;
    EXPECT_EQ((n - kMinSquare) % kSquareStep, 0);
  }
  // With the Option key the present board stops the growth.
  EXPECT_EQ(SquareForRequest(2000, 1208, 8 * 30 + 2), 27);
  for (int16_t h = 100; h <= 1300; h += 7) {
    const int16_t n = SquareForHeight(h);
    EXPECT_TRUE(n >= kMinSquare && n <= kMaxSquare && (n - kMinSquare) % kSquareStep == 0) << h;
  }
}

TEST(GameWindowLayoutTest, MinimumWidthsAndTheOptionHeight) {
  // The notation keeps 240 pixels beside the board; set-up mode a quarter
  // of the board and 104 more.
  EXPECT_EQ(TrimSize(300, 400, false, 0).width, 8 * 33 + 24 + 240);
  const int16_t s = 8 * 42 + 24;
  EXPECT_EQ(TrimSize(500, 400, true, 0).width, s + 240);  // 600 is already more than S + S/4 + 104
  const int16_t big = 8 * 144 + 24;
  EXPECT_EQ(TrimSize(1300, 1208, true, 0).width, big + big / 4 + 104);
  EXPECT_EQ(TrimSize(900, 700, false, 8 * 60 + 2).height, 700) << "Option keeps the height asked for";
}

TEST(GameWindowLayoutTest, ToolbarButtonsAndTheirHelp) {
  const int16_t lefts[][2] = {{0, 26}, {3, 98}, {5, 134}, {8, 206}, {10, 242}, {13, 302}, {16, 362},
                              {19, 422}, {21, 470}, {23, 506}, {24, 530}, {26, 566}};
  for (auto [entry, x] : lefts) EXPECT_EQ(ToolbarButtonLeft(entry), x) << entry;
  EXPECT_EQ(ToolbarButtonAt(30, 10), 0);
  EXPECT_EQ(ToolbarButtonAt(26 + 24, 10), 0) << "x + 24 still belongs to the button";
  EXPECT_EQ(ToolbarButtonAt(51, 10), 1);
  EXPECT_EQ(ToolbarButtonAt(128, 10), -1) << "a gap";
  EXPECT_EQ(ToolbarButtonAt(140, 10), 4);
  EXPECT_EQ(ToolbarButtonAt(570, 10), 19);
  EXPECT_EQ(ToolbarButtonAt(30, 1), -1);
  EXPECT_EQ(ToolbarButtonAt(30, 27), -1);
  EXPECT_EQ(ToolbarButtonAt(700, 10), -1);
  EXPECT_EQ(ToolbarHelpLeft(4), 134);
}

TEST(GameWindowLayoutTest, CascadeSlots) {
  int16_t counts[4] = {1, 1, 1, 0};
  EXPECT_EQ(NextPlacementSlot(counts, 2), 3);
  counts[1] = 0;
  EXPECT_EQ(NextPlacementSlot(counts, 2), 1) << "a freed slot is taken first";
  const int16_t full[4] = {1, 2, 1, 1};
  EXPECT_EQ(NextPlacementSlot(full, 3), 0);
  EXPECT_EQ(NextPlacementSlot(full, 1), 2);
}

// Each case: the turns (0 marks the start of the playing), and the steps
// pending after them.
TEST(WheelStepsTest, TurnsAddStepsAndReentriesAddAtMostOne) {
  WheelSteps w;
  EXPECT_TRUE(w.Take(3));
  EXPECT_EQ(w.pending, 1) << "a turn adds one step";
  EXPECT_TRUE(w.Take(1));
  EXPECT_EQ(w.pending, 2);
  w.running = true;  // re-entered from inside a glide
  EXPECT_FALSE(w.Take(5));
  EXPECT_EQ(w.pending, 2) << "the first re-entered turn only notes itself";
  EXPECT_FALSE(w.Take(1));
  EXPECT_EQ(w.pending, 2) << "single clicks while playing are dropped";
  EXPECT_FALSE(w.Take(2));
  EXPECT_EQ(w.pending, 3);
  EXPECT_FALSE(w.Take(-4));
  EXPECT_EQ(w.pending, 1) << "a turn the other way cuts the steps to one";
  bool several = true;
  EXPECT_TRUE(w.NextStep(&several));
  EXPECT_FALSE(several);
  EXPECT_EQ(w.pending, 0);
  w.Finish();
  EXPECT_FALSE(w.running || w.secondClick);
  EXPECT_TRUE(w.Take(-2));
  EXPECT_TRUE(w.Take(-1));
  EXPECT_FALSE(w.NextStep(&several));
  EXPECT_TRUE(several) << "two pending: quick glides";
  w.Finish();  // as after a failed step
  EXPECT_EQ(w.pending, 0) << "no step is left for the next turn";
}

}  // namespace
