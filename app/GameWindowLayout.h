// The game window's arithmetic: its toolbar, the board's square size for a
// window size, and the cascade slots of new windows. Pure functions, so
// that the window and its tests share them.
#pragma once

#include <cstdint>

#include "toolbox/quickdraw/QuickDrawTypes.h"

constexpr int16_t kToolbarHeight = 32;
// The toolbar's background, also behind the opening tree's labels.
constexpr RGBColor kToolbarColor{48737, 48737, 65535};
constexpr int16_t kMinSquare = 12;
constexpr int16_t kMaxSquare = 144;
constexpr int16_t kSquareStep = 3;
// Room the board's border ring and margins take beyond its eight squares.
constexpr int16_t kBoardMargin = 48;
constexpr int16_t kMinNotationWidth = 240;

// ---- The toolbar ----
struct ToolbarEntry {
  int16_t icon;     // -1 a gap
  int32_t command;  // sent by a click; 0 for the pop-up buttons
};
// The buttons of the toolbar in order, ended by an entry of icon 0.
extern const ToolbarEntry kGameToolbar[];
constexpr int16_t kToolbarButtonWidth = 25;
constexpr int16_t kToolbarButtonHeight = 24;
constexpr int16_t kToolbarButtonTop = 3;

// Left edge of entry i (a button, not a gap).
int16_t ToolbarButtonLeft(int16_t entry);
// The help index (0 first) of the button under a point of the toolbar, -1
// for none.
int16_t ToolbarButtonAt(int16_t h, int16_t v);
// Left edge of the button of that help index.
int16_t ToolbarHelpLeft(int16_t helpIndex);

// ---- Size rules ----
// The square size for a requested window size: the first of 12, 15, ...
// 144 at which the width is less than 8 n + 48, the toolbar and the board
// are higher than the height + 15, or (boardWidth > 0, the Option key held)
// the present board is narrower than 8 n + 48; 144 when none stops.
int16_t SquareForRequest(int16_t width, int16_t height, int16_t boardWidth);
// The square size for a trimmed height alone.
int16_t SquareForHeight(int16_t height);

struct TrimmedSize {
  int16_t width;
  int16_t height;
};
// The window size kept for a request: wide enough for the board and the
// notation (and the set-up pane in set-up mode); as high as the board,
// unless the Option key keeps the requested height (optionBoardWidth > 0:
// the present board's width).
TrimmedSize TrimSize(int16_t width, int16_t height, bool setupMode, int16_t optionBoardWidth);

// ---- Cascade slots ----
// The slot a new window takes, 0..3, given the windows in each slot and
// the slot given last.
int16_t NextPlacementSlot(const int16_t counts[4], int16_t lastSlot);
