// The captured-pieces pane: a strip of two rows at the foot of the game
// window's notation area showing the pieces missing from the board, drawn
// with the board's piece images at 18 pixels. White's row is on top unless
// the board is flipped.
#pragma once

#include "chess/ChessTypes.h"
#include "framework/CPane.h"

class CCapPane : public CPane {
  DECLARE_CLASS(CCapPane)

 public:
  int16_t missing[kPieceCodes];  // pieces to show by piece code 1..12
  Boolean differenceOnly;        // only the material difference

  // The pane in its mode, showing the position; the supervisor is the game
  // window (a BoardOwner).
  void ICapPane(CView* enclosure, CBureaucrat* supervisor, int16_t aWidth, int16_t aHeight, int32_t anHEncl,
                int32_t aVEncl, SizingOption aHSizing, SizingOption aVSizing, Boolean aDifferenceOnly);

  // Counts the game's current position again; redrawn at the next update
  // when something changed.
  virtual void ShowPosition();
  void Draw(const Rect* area) override;
  // Draws the whole pane now.
  virtual void DrawItAll();
};
