// The set-up pane's piece palette: two columns of six cells, White's pieces
// on the left and Black's on the right, king at the top down to the pawn;
// the chosen piece's cell is inverted.
#pragma once

#include "framework/CPane.h"

class CPieceSelector : public CPane {
  DECLARE_CLASS(CPieceSelector)

 public:
  int16_t selPiece;  // the chosen piece code, 0 none

  void IPieceSelector(CView* enclosure, CBureaucrat* supervisor, int16_t aWidth, int16_t aHeight, int32_t anHEncl,
                      int32_t aVEncl, SizingOption aHSizing, SizingOption aVSizing);
  void DoClick(Point hitPt, EventModifiers modifiers, uint32_t when) override;
  void Draw(const Rect* area) override;
  virtual void SetSelPiece(int16_t piece);

 private:
  int16_t CellSize() const { return int16_t(width / 2); }
  // The cell of a piece code, inset by one pixel at the top and left.
  Rect InvertedCell(int16_t piece) const;
};
