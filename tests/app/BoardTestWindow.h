// A window that stands in for the game window on the headless host: it
// holds a board pane (with room beside it for the set-up pane and below it
// for the captured pieces) and answers for the game document. Shared by the
// board tests and the board benchmark.
#pragma once

#include <string>
#include <vector>

#include "app/AppQuickDraw.h"
#include "app/BoardOwner.h"
#include "framework/CDialogWindow.h"
#include "toolbox/files/Files.h"

class CBoardPane;
class CCapPane;
class CSetupPane;

// Where the board pane's top-left corner sits in the window.
constexpr int16_t kBoardAt = 20;

class BoardTestWindow : public CDialogWindow, public BoardOwner {
  DECLARE_CLASS(BoardTestWindow)

 public:
  CChessObj* game = nullptr;  // owned
  CBoardPane* boardPane = nullptr;
  CCapPane* capPane = nullptr;
  CSetupPane* setupPane = nullptr;
  Boolean locked = 0;
  Boolean dirty = 0;
  Boolean posSearch = 0;
  std::vector<::Move> userMoves;  // moves entered on the board, in order
  int messages = 0;             // times the message line was asked to show the state
  int notesSaved = 0;
  std::string label;            // the opening label

  // A window of `content` (global) with a board of squares `square` wide at
  // (20, 20), showing `game` (taken).
  void IBoardTestWindow(Rect content, int16_t square, CChessObj* aGame);
  void Dispose() override;
  // 414 ends set-up mode.
  void DoCommand(int32_t command) override;

  void ShowCapPieces(Boolean differenceOnly);
  void BeginSetup();

  CChessObj* BoardGame() override { return game; }
  CBoardPane* GetBoardPane() override { return boardPane; }
  Boolean GameLocked() override { return locked; }
  void MarkGameDirty() override { dirty = 1; }
  void PlayUserMove(::Move move) override;
  void SaveNotes() override { ++notesSaved; }
  Boolean IsPosSearchWindow() override { return posSearch; }
  Boolean InSetupMode() override { return setupPane != nullptr; }
  int16_t GetSetupPiece() override;
  void SetSetupPiece(int16_t piece) override;
  void ShowSetupPosition() override;
  void ShowPosition() override;
  void ShowMessage() override { ++messages; }
  void SetOpeningLabel(ConstStr255Param text) override;
  CBureaucrat* SavedNotationScroll() override { return this; }
};

// {volume, the folder's own ID, empty name} of a folder given by its path.
FSSpec FolderRef(const std::string& path);
// The Piece Sets folder of the build's Tools folder, beside the
// application's resource file at `appResources`.
FSSpec BuiltPieceSets(const std::string& appResources);
