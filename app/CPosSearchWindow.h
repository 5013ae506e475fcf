// The position-search set-up window: a board showing the position to
// search for, on which moves are played or, after Set Up, pieces placed,
// and the search options beside it. It answers for the set-up game as a
// game window answers for its document's game.
#pragma once

#include "app/BoardOwner.h"
#include "framework/CDialogWindow.h"

class CBoardPane;
class CChessObj;
class CPosPane;
class CSetupPane;
struct PosFilter;

class CPosSearchWindow : public CDialogWindow, public BoardOwner {
  DECLARE_CLASS(CPosSearchWindow)

 public:
  static constexpr int16_t kWindowID = 550;

  CChessObj* itsGame;  // owned
  CBoardPane* boardPane;
  CSetupPane* setupPane;  // while the board is set up, else null
  CPosPane* posPane;

  // The window of 'WIND' 550 for `director`, showing `game` (taken) with
  // the marked squares of the filter; modal.
  void IPosSearchWindow(CDirector* director, CChessObj* game, PosFilter* filter);
  void Dispose() override;
  // The set-up pane over the options pane's place, or the set-up ended.
  void BeginBoardSetup();
  void EndBoardSetup();
  // 414 goes to the options pane.
  void DoCommand(int32_t command) override;

  CChessObj* BoardGame() override { return itsGame; }
  CBoardPane* GetBoardPane() override { return boardPane; }
  Boolean GameLocked() override { return false; }
  // The set-up game is never saved.
  void MarkGameDirty() override {}
  void PlayUserMove(::Move move) override;
  void SaveNotes() override {}
  Boolean IsPosSearchWindow() override { return true; }
  Boolean InSetupMode() override { return setupPane != nullptr; }
  int16_t GetSetupPiece() override;
  void SetSetupPiece(int16_t piece) override;
  void ShowSetupPosition() override;
  void ShowPosition() override;
  // The window has no message line and no opening label.
  void ShowMessage() override {}
  void SetOpeningLabel(ConstStr255Param) override {}
  CBureaucrat* SavedNotationScroll() override;
};
