// The position set-up pane: beside the board while the user sets up a
// position. The board places the palette's piece on the squares clicked;
// the pane offers the side to move, clearing the board, swapping the
// colours, a Chess960 start position by number, Revert and Done. It edits
// the document's game directly and keeps a copy of the game as it was.
#pragma once

#include "chess/ChessTypes.h"
#include "framework/CPane.h"

class BoardOwner;
class CChessObj;
class CPieceSelector;

// Commands of the pane's items.
enum : int32_t {
  cmdSetupDone = 414,
  cmdSetupRevert = 101,
  cmdSetupClear = 21,
  cmdWhiteToMove = 3001,
  cmdBlackToMove = 3002,
  cmdSwapColours = 3004,
  cmdChess960 = 3005,
};

class CSetupPane : public CPane {
  DECLARE_CLASS(CSetupPane)

 public:
  CPieceSelector* itsSelector;
  CChessObj* itsGame;      // the document's game (not owned)
  CChessObj* itsOriginal;  // the game as it was when the pane opened
  Boolean positionValid;   // the position is legal, or anyPosition is set: Done is enabled
  Boolean anyPosition;     // every position counts as usable (a position-search set-up)

  // The supervisor is the game window (a BoardOwner).
  void ISetupPane(CView* enclosure, CBureaucrat* supervisor, int16_t aWidth, int16_t aHeight, int32_t anHEncl,
                  int32_t aVEncl, SizingOption aHSizing, SizingOption aVSizing);
  void Dispose() override;
  // Backspace clears the board.
  void DoKeyDown(char character, unsigned char keyCode, EventRecord* event) override;
  void DoCommand(int32_t command) override;
  // Lays out the palette and the items for the board's square size.
  void ChangeSize(const Rect* delta, Boolean redraw) override;

  // Done enabled by the position, the window's message line and its
  // opening label ("FR#" and the Chess960 number) brought up to date.
  virtual void ShowPosition();

 private:
  BoardOwner* Owner() const;
  CView* Item(int16_t item) const;
  CPane* PaneItem(int16_t item) const;
  // Sets the game's position and shows it on the board and here.
  void SetPosition(const Board& board);
  void FinishSetup();
};
