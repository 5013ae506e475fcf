/*
 * Draws squares by copying prepared cell images into the current port and then adding a frame or
 * mark. The shared globals tell DrawSquare what to add, so they must be set before it is called;
 * SetHiliteSq relies on this to move the highlight with two ordinary drawings.
 */
#include "app/BoardDrawing.h"

#include "app/BoardPrefs.h"
#include "app/CBoardPane.h"
#include "app/PieceCache.h"
#include "app/Prefs.h"
#include "toolbox/quickdraw/Icons.h"
#include "app/AppQuickDraw.h"

Board gBoard{};
Rect gBoardRect{};
Boolean gWhiteBG = 0;
CBoardPane* gBoardPane = nullptr;
int16_t gHilitesq = -1;
Boolean gFlashBorder = 0;

namespace {

constexpr RGBColor kBlue{0, 0, 65535};
constexpr RGBColor kRed{65535, 0, 0};

// Frames r inset by `inset` with a square pen of that size, keeping the
// port's colour and pen.
void FrameSquare(Rect r, int16_t inset, const RGBColor& colour) {
  // The pen state does not include the colour, so both are saved.
  RGBColor savedColour;
  PenState savedPen;
  GetForeColor(&savedColour);
  GetPenState(&savedPen);
  // With inset 2 on a 40-pixel square, the frame covers pixels 2 to 3 and 36 to 37, leaving a
  // 2-pixel margin.
  InsetRect(&r, inset, inset);
  PenSize(inset, inset);
  RGBForeColor(&colour);
  FrameRect(&r);
  RGBForeColor(&savedColour);
  SetPenState(&savedPen);
}

bool OnLastMove(int16_t sq) {
  if (!gBoardPane || !gBoardPane->lastMove || !GetPref(kPrefFrameLastMove)) return false;
  return sq == MoveFrom(gBoardPane->lastMove) || sq == MoveTo(gBoardPane->lastMove);
}

void DrawSquareMark(const Rect& r) {
  CIconHandle mark = GetCIcon(kSquareMarkIcon);
  if (!mark) return;
  // Centres a 16 by 16 box: a square from 40 to 80 gives 52 to 68.
  const auto left = int16_t((r.left + r.right) / 2 - 8), top = int16_t((r.top + r.bottom) / 2 - 8);
  const Rect box{top, left, int16_t(top + 16), int16_t(left + 16)};
  PlotCIcon(&box, mark);
  DisposeCIcon(mark);
}

}  // namespace

void DrawSquare(const Rect& boardRect, int16_t piece, int16_t sq) {
  // Only the call that prepared the cache releases it, so drawing inside a longer run leaves that
  // run's cache in place.
  const bool ownRun = !gPreparedBoard;
  if (ownRun) PrepBoard(SquareSize(boardRect));
  // Codes outside the piece range are drawn as an empty square.
  if (piece < kEmpty || piece >= kPieceCodes) piece = kEmpty;
  const Rect square = SquareRect(boardRect, sq);
  const Rect cell = PieceCell(piece, !gWhiteBG && IsDarkSquare(sq));
  GrafPtr port;
  GetPort(&port);
  CopyBits(GetPortBitMapForCopyBits(gImagePort), GetPortBitMapForCopyBits(port), &cell, &square, srcCopy, nullptr);
  if (sq == gHilitesq)
    FrameSquare(square, 2, kBlue);
  else if (OnLastMove(sq))
    FrameSquare(square, 1, kRed);
  if (piece == kEmpty && gBoardPane && gBoardPane->squareMarks[sq]) DrawSquareMark(square);
  if (ownRun) UnprepBoard();
}

void SetHiliteSq(int16_t sq) {
  if (sq == gHilitesq) return;
  if (gHilitesq >= 0) {
    const int16_t old = gHilitesq;
    // Cleared before the redraw, because DrawSquare would otherwise frame the old square again.
    gHilitesq = -1;
    DrawSquare(gBoardRect, gBoard.square[old], old);
  }
  if (sq >= 0) {
    gHilitesq = sq;
    DrawSquare(gBoardRect, gBoard.square[sq], sq);
  }
}
