// What the board panes (board, captured pieces, set-up) need of the game
// window that holds them and of its document. The game window implements
// it; the panes reach it through their supervisor.
#pragma once

#include "chess/ChessTypes.h"

class CBoardPane;
class CBureaucrat;
class CChessObj;

class BoardOwner {
 public:
  // The document's game object.
  virtual CChessObj* BoardGame() = 0;
  virtual CBoardPane* GetBoardPane() = 0;
  // The document is locked while an engine search other than analysis is
  // pending; the board then ignores clicks.
  virtual Boolean GameLocked() = 0;
  virtual void MarkGameDirty() = 0;
  // Plays a move entered on the board as the user's move.
  virtual void PlayUserMove(Move move) = 0;
  // Takes over edited notation text.
  virtual void SaveNotes() = 0;
  virtual Boolean IsPosSearchWindow() = 0;
  // Set-up mode: whether it is on, the piece chosen in the set-up pane's
  // palette (0 when not in set-up mode), and the set-up pane showing the
  // position.
  virtual Boolean InSetupMode() = 0;
  virtual int16_t GetSetupPiece() = 0;
  virtual void SetSetupPiece(int16_t piece) = 0;
  virtual void ShowSetupPosition() = 0;
  // The game's current position shown everywhere in the window.
  virtual void ShowPosition() = 0;
  // The window's message line shows the game's state again.
  virtual void ShowMessage() = 0;
  // The opening label's text (length-prefixed).
  virtual void SetOpeningLabel(ConstStr255Param text) = 0;
  // Where the set-up pane's Done goes on: the notation's scroll pane, which
  // passes it to the window, or a position-search pane.
  virtual CBureaucrat* SavedNotationScroll() = 0;

 protected:
  ~BoardOwner() = default;
};

// The board owner a pane's supervisor (or its supervisor's supervisor, for
// a subpane) is; null when none is.
BoardOwner* BoardOwnerOf(CBureaucrat* supervisor);
