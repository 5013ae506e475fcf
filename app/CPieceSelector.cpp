/*
 * Shows the twelve pieces in two columns of six, White on the left and Black on the right, each
 * with its king at the top, and keeps the one chosen. InvertedCell turns a piece into its cell and
 * DoClick does the reverse, so the two formulas must change together. The choice is marked by
 * inverting its cell, and 0 means none.
 */
#include "app/CPieceSelector.h"

#include "app/BoardDrawing.h"
#include "framework/CPaneBorder.h"
#include "app/AppQuickDraw.h"

namespace {
constexpr int16_t kRows = 6;
}

void CPieceSelector::IPieceSelector(CView* enclosure, CBureaucrat* supervisor, int16_t aWidth, int16_t aHeight,
                                    int32_t anHEncl, int32_t aVEncl, SizingOption aHSizing, SizingOption aVSizing) {
  IPane(enclosure, supervisor, aWidth, aHeight, anHEncl, aVEncl, aHSizing, aVSizing);
  Pattern black;
  SetPaneBorder(this, CPaneBorder::kBorderBox, 2, GetQDGlobalsBlack(&black), 1, 1, 0, 0);
  SetWantsClicks(true);
  selPiece = 0;
}

// Starts one pixel in, so that inverting spares the grid lines. With cells of 20, piece 9 is in
// column 1, row 12 - 9 = 3, giving top 61, left 21, bottom 80 and right 40.
Rect CPieceSelector::InvertedCell(int16_t piece) const {
  const int16_t s = CellSize();
  const int16_t column = piece > kWKing ? 1 : 0, row = int16_t((column ? 12 : 6) - piece);
  return Rect{int16_t(row * s + 1), int16_t(column * s + 1), int16_t((row + 1) * s), int16_t((column + 1) * s)};
}

void CPieceSelector::Draw(const Rect*) {
  const int16_t s = CellSize();
  gWhiteBG = 1;
  gReverse = 0;
  gBoardPane = nullptr;
  for (int16_t piece = kWPawn; piece <= kBKing; ++piece) {
    const Rect cell = InvertedCell(piece);
    const auto left = int16_t(cell.left - 1), top = int16_t(cell.top - 1);
    // An imaginary board of 8 x 8 cells is placed with its corner on this cell, so that drawing
    // its square 0, 0 fills the cell.
    const Rect boardRect{top, left, int16_t(top + 8 * s), int16_t(left + 8 * s)};
    DrawSquare(boardRect, piece, SquareAt(0, 0));
  }
  gWhiteBG = 0;
  PenNormal();
  ForeColor(blackColor);
  for (int16_t row = 1; row < kRows; ++row) {
    MoveTo(0, int16_t(row * s));
    LineTo(int16_t(2 * s - 1), int16_t(row * s));
  }
  MoveTo(0, 0);
  LineTo(0, int16_t(kRows * s - 1));
  MoveTo(s, 0);
  LineTo(s, int16_t(kRows * s - 1));
  if (selPiece) {
    const Rect chosen = InvertedCell(selPiece);
    InvertRect(&chosen);
  }
}

void CPieceSelector::DoClick(Point hitPt, EventModifiers, uint32_t) {
  const int16_t s = CellSize();
  // Rejects negative positions before dividing, since -5 / 20 truncates to 0 and would count as
  // the first cell.
  if (s <= 0 || hitPt.h < 0 || hitPt.v < 0) return;
  const int16_t column = int16_t(hitPt.h / s), row = int16_t(hitPt.v / s);
  if (column > 1 || row >= kRows) return;
  SetSelPiece(int16_t(column == 0 ? 6 - row : 12 - row));
}

void CPieceSelector::SetSelPiece(int16_t piece) {
  // Inverting one cell twice would cancel out and lose the mark, so an unchanged choice stops
  // here.
  if (piece == selPiece) return;
  if (ReallyVisible()) {
    Prepare();
    // Inverting takes the mark off the old cell and puts it on the new one, so selPiece may change
    // only afterwards. While the pane is hidden just the value changes, and Draw marks it later.
    for (int16_t cell : {selPiece, piece})
      if (cell) {
        const Rect r = InvertedCell(cell);
        InvertRect(&r);
      }
  }
  selPiece = piece;
}
