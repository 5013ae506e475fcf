// The board panes on the headless host, in a window that stands in for the
// game window (BoardTestWindow.h), with the application's resources, its
// default preferences and the built piece sets in force.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AppTestEnv.h"
#include "BoardTestWindow.h"
#include "toolbox/hosts/HeadlessHost.h"

// A headless host that notes the colours of chosen screen points each time
// the screen is shown.
class WatchingHost : public HeadlessHost {
 public:
  using HeadlessHost::HeadlessHost;
  std::vector<Point> watched;               // global points
  std::vector<std::vector<uint32_t>> seen;  // per showing, 0xRRGGBB per point
  void Present(const PixMap& screen, const Rect* changed, int count) override;
  // Whether point i ever showed the colour.
  bool Showed(size_t i, uint32_t rgb) const;
};

// Each test: a 1280 x 1280 headless screen, the application's resources,
// its default preferences with quick glides, and the built piece sets as
// the Tools folder's.
class BoardTest : public testing::Test {
 public:
  static constexpr Rect kContent{30, 40, 1270, 1270};
  WatchingHost host{1280, 1280};
  std::string outDir;  // the test's output folder
  AppResources* app = nullptr;
  BoardTestWindow* window = nullptr;

  void SetUp() override;
  void TearDown() override;

  // A window with a board of squares `square` wide showing the position
  // (standard start when null), with `moves` (coordinate text) played.
  void OpenBoard(int16_t square, const char* fen = nullptr, const char* moves = nullptr);
  CBoardPane* BoardPane() const { return window->boardPane; }
  CChessObj* Game() const { return window->game; }
  int16_t Square() const;
  // Rectangle of a square in the board pane's coordinates.
  Rect SquareBox(int16_t sq) const;
  // Centre of a square, global, for scripted input.
  Point Global(int16_t sq, int16_t dh = 0, int16_t dv = 0) const;
  Point GlobalOfPane(Point panePoint) const;
  // The colour at a point of the board pane as 0xRRGGBB.
  uint32_t At(int16_t h, int16_t v);
  // The colour at a point of a square (fractions of its side from its
  // top-left corner).
  uint32_t AtSquare(int16_t sq, double x, double y);
  // Draws the window's pending updates.
  void Update();
  // Takes the scripted mouse-down and hands it to the window, as the
  // event loop would; the rest of the script is read by the click.
  void RunClick();
  // Presses at `from`, moves through `path` a tick apart and releases at
  // its last point (at `from` without a path), with the modifiers held.
  void Drag(Point from, const std::vector<Point>& path, uint16_t modifiers = 0);
  // Presses at `at`, holds still `ticks` ticks and releases.
  void Press(Point at, uint32_t ticks, uint16_t modifiers = 0);
  // The board drawn anew from scratch, pixel by pixel.
  std::vector<uint32_t> RedrawnPixels();
  // Writes a PNG of the board pane's window into the test's output folder.
  void Snapshot(const std::string& name);
  // The board pane with its border ring, pixel by pixel.
  std::vector<uint32_t> BoardPixels();
  // Sets a colour of the preferences and has the caches made anew.
  void SetColour(int32_t offset, uint32_t rgb);
  void SetPref(int32_t offset, int16_t value);
};

constexpr uint32_t kLight = 0xF0D9B5;  // the default board style's squares
constexpr uint32_t kDark = 0xB58863;
constexpr uint32_t kBorder = 0xCDB592;
constexpr uint32_t kWhitePiece = 0xFFFFFF;
constexpr uint32_t kBlackPiece = 0x000000;

// Square by name, "e4".
int16_t Sq(const char* name);
// The legal move of the game's position given as coordinates ("e2e4",
// "e7e8n"), 0 when none.
Move CoordMove(CChessObj* game, const char* text);
