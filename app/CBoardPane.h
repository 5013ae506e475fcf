// The board pane of a game window: the current position of the window's
// game, drawn from the piece-image cache, with a border ring of labels and
// the side-to-move marker. One-move steps glide the moved piece; clicks
// enter moves by dragging, prediction or gestures, or place pieces in
// set-up mode.
#pragma once

#include "chess/ChessTypes.h"
#include "framework/CPane.h"

class BoardOwner;
class CChessObj;

class CBoardPane : public CPane {
  DECLARE_CLASS(CBoardPane)

 public:
  int16_t shownPly;     // ply of the game the pane shows
  PosHash shownHash;    // hash of the position it shows; 0 until the first update
  Boolean flipped;      // rank 1 at the top, Black at the bottom
  uint8_t squareMarks[64];  // marked squares of a position-search set-up
  Move lastMove;        // the move whose squares carry the last-move frame; 0 none

  // The supervisor is the game window (a BoardOwner).
  void IBoardPane(CView* enclosure, CBureaucrat* supervisor, int16_t aWidth, int16_t aHeight, int32_t anHEncl,
                  int32_t aVEncl, SizingOption aHSizing, SizingOption aVSizing);

  // Board input (BoardInput.cpp).
  void DoClick(Point hitPt, EventModifiers modifiers, uint32_t when) override;
  void AdjustCursor(Point where, RgnHandle mouseRgn) override;
  virtual void DoClickSetup(Point hitPt, EventModifiers modifiers, uint32_t when);

  // Also loads the game's position into gBoard and makes this the board the
  // drawing functions draw.
  void Prepare() override;
  void Draw(const Rect* area) override;
  // Draws the whole pane now and has its border ring redrawn at the next
  // update.
  virtual void DrawItAll();
  virtual void DrawOneSquare(int16_t sq);
  // Brings the pane up to the game's current position: a glide for a
  // one-move step, else a full redraw; then the last-move frame and the
  // side-to-move marker.
  virtual void ShowPosition();
  // Draws the side-to-move marker in the border ring now.
  virtual void DrawTurnMarker();

  // Glides move `move` of the position in gBoard (MoveAnimation.cpp):
  // forward from trackPoint (a dragged piece's drop point) or from its
  // square, or backward to the position in gBoard.
  virtual void AnimateSMove(Move move, const Point* trackPoint, Boolean forward);

  BoardOwner* Owner() const;
  CChessObj* Game() const;

 private:
  // Plays a move entered on the board; dropPoint null when the move was
  // not dragged.
  void PlayMove(Move move, const Point* dropPoint);
  void DragPiece(int16_t sq, Point click, const Move* candidates, int16_t count);
  void FollowGesture(Point click, const Move* candidates, int16_t count);
  // True when the button was released on the click point, having shown
  // the predicted move meanwhile.
  Boolean ShowPrediction(Move predicted, Boolean ownPiece, Point click, uint32_t when);
};

// Ticks a click on one's own piece is held before its predicted move shows.
extern int16_t gPredictDelay;

// Equality of position hashes.
inline bool SameHash(const PosHash& a, const PosHash& b) { return a.low == b.low && a.high == b.high; }
inline PosHash HashOf(uint64_t h) { return PosHash{uint32_t(h), uint32_t(h >> 32)}; }
