/*
 * Computes toolbar positions, board sizes and window slots from plain numbers, without touching a
 * window. The toolbar functions work from the order of the entries in kGameToolbar; the size
 * functions try square sizes upward until one no longer fits. TrimSize builds on SquareForRequest,
 * and SquareForHeight finds the same square again from the trimmed height.
 */
#include "app/GameWindowLayout.h"

#include <algorithm>

const ToolbarEntry kGameToolbar[] = {
    {1006, 216}, {1034, 309}, {1008, 414}, {1004, 410}, {-1, 0},   {1120, 401}, {1121, 402},
    {1122, 403}, {1123, 404}, {-1, 0},     {1125, 406}, {1124, 407}, {-1, 0},   {1011, 0},
    {1012, 0},   {-1, 0},     {1040, 512}, {1036, 513}, {-1, 0},     {1039, 504}, {1043, 505},
    {1019, 419}, {-1, 0},     {1017, 417}, {1010, 416}, {-1, 0},     {1013, 601}, {0, 0},
};

namespace {
constexpr int16_t kFirstLeft = 26;
constexpr int16_t kButtonPitch = 24;
constexpr int16_t kGapWidth = 12;
constexpr int16_t kHelpTop = 2;
constexpr int16_t kHelpBottom = 26;

int16_t BoardSide(int16_t n) { return int16_t(8 * n + kBoardMargin); }
}  // namespace

int16_t ToolbarButtonLeft(int16_t entry) {
  int16_t gaps = 0;
  for (int16_t i = 0; i < entry; ++i)
    if (kGameToolbar[i].icon == -1) ++gaps;
  // Entry 5 has one gap before it: 26 + 24 * 5 - 12 = 134. A gap thus takes 12 pixels, half a
  // button's pitch.
  return int16_t(kFirstLeft + kButtonPitch * entry - kGapWidth * gaps);
}

int16_t ToolbarButtonAt(int16_t h, int16_t v) {
  if (v < kHelpTop || v > kHelpBottom) return -1;
  int16_t help = 0;
  for (int16_t i = 0; kGameToolbar[i].icon != 0; ++i) {
    if (kGameToolbar[i].icon == -1) continue;
    const int16_t x = ToolbarButtonLeft(i);
    if (h < x) return -1;
    if (h <= x + kButtonPitch) return help;
    ++help;
  }
  return -1;
}

int16_t ToolbarHelpLeft(int16_t helpIndex) {
  // The gap test must come before help++, so that only buttons are counted.
  for (int16_t i = 0, help = 0; kGameToolbar[i].icon != 0; ++i)
    if (kGameToolbar[i].icon != -1 && help++ == helpIndex) return ToolbarButtonLeft(i);
  return 0;
}

int16_t SquareForRequest(int16_t width, int16_t height, int16_t boardWidth) {
  for (int16_t n = kMinSquare; n <= kMaxSquare; n += kSquareStep) {
    // For 600 by 400 without Option, size 39 needs a height of 32 + 360 = 392, within 415; size 42
    // needs 416, so 42 is returned.
    if (width < BoardSide(n) || kToolbarHeight + BoardSide(n) > height + 15 ||
        (boardWidth > 0 && boardWidth < BoardSide(n)))
      return n;
  }
  return kMaxSquare;
}

int16_t SquareForHeight(int16_t height) {
  for (int16_t n = kMinSquare; n <= kMaxSquare; n += kSquareStep)
    if (height < kToolbarHeight + BoardSide(n)) return n;
  return kMaxSquare;
}

TrimmedSize TrimSize(int16_t width, int16_t height, bool setupMode, int16_t optionBoardWidth) {
  const int16_t n = SquareForRequest(width, height, optionBoardWidth);
  // 8 n + 24 is the board side one step below n. For n = 42 it is 360, the trimmed height becomes
  // 392, and SquareForHeight(392) gives 42 again.
  const int16_t s = int16_t(8 * n + 24);
  int16_t w = std::max<int16_t>(width, int16_t(s + kMinNotationWidth));
  // Outgrows the notation's minimum only for large boards: s = 600 gives 854 against 840.
  if (setupMode) w = std::max<int16_t>(w, int16_t(s + s / 4 + 104));
  return TrimmedSize{w, optionBoardWidth > 0 ? height : int16_t(s + kToolbarHeight)};
}

int16_t NextPlacementSlot(const int16_t counts[4], int16_t lastSlot) {
  for (int16_t slot = 0; slot < 4; ++slot)
    if (counts[slot] == 0) return slot;
  return int16_t((lastSlot + 1) % 4);
}
