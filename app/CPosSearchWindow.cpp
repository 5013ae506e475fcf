/*
 * Builds the modal set-up window from a board pane and an options pane, and puts a set-up pane in
 * the options' place while pieces are placed. setupPane doubles as the mode flag: InSetupMode and
 * the set-up piece calls go by whether it is null. BeginBoardSetup and EndBoardSetup must
 * therefore be called in turn.
 */
#include "app/CPosSearchWindow.h"

#include <cstring>

#include "app/CBoardPane.h"
#include "app/CPieceSelector.h"
#include "app/CPosPane.h"
#include "app/CSetupPane.h"
#include "chess/CChessObj.h"
#include "database/PosFilter.h"
#include "framework/CDesktop.h"
#include "framework/CDirector.h"

REGISTER_CLASS(CPosSearchWindow, CDialogWindow);

namespace {

constexpr int16_t kMargin = 20;   // around the board
constexpr int16_t kSquare = 40;
constexpr int16_t kGap = 16;      // between the board and the panes
constexpr int16_t kPaneWidth = 270;

}  // namespace

void CPosSearchWindow::IPosSearchWindow(CDirector* director, CChessObj* game, PosFilter* filter) {
  itsGame = game;
  IDialogWindow(kWindowID, gDesktop, director);
  director->itsWindow = this;
  SetModal(true);
  // The board is 8 * 40 + 2 = 322 wide, so the options pane starts at 20 + 322 + 16 = 358.
  const auto side = int16_t(8 * kSquare + 2);
  boardPane = new CBoardPane;
  boardPane->IBoardPane(this, this, side, side, kMargin, kMargin, sizFixedLeft, sizFixedTop);
  if (filter->valid) std::memcpy(boardPane->squareMarks, filter->marked, sizeof boardPane->squareMarks);
  posPane = new CPosPane;
  posPane->IPosPane(this, this, kPaneWidth, int16_t(side + kMargin), kMargin + side + kGap, kMargin - 2,
                    sizFixedLeft, sizFixedTop, filter);
}

void CPosSearchWindow::Dispose() {
  // Copied out because the base Dispose ends this object; the game goes last, after the panes that
  // show it.
  CChessObj* owned = itsGame;
  CDialogWindow::Dispose();
  if (owned) owned->Dispose();
}

void CPosSearchWindow::BeginBoardSetup() {
  // Hidden rather than disposed, so its controls keep their choices; its size and place serve the
  // set-up pane.
  posPane->Hide();
  setupPane = new CSetupPane;
  setupPane->ISetupPane(this, this, posPane->width, posPane->height, posPane->hEncl, posPane->vEncl,
                        sizFixedLeft, sizFixedTop);
  setupPane->anyPosition = true;
  setupPane->ShowPosition();
  setupPane->Refresh();
}

void CPosSearchWindow::EndBoardSetup() {
  CSetupPane* ending = setupPane;
  // Cleared first, so that InSetupMode already answers false while the pane is being disposed.
  setupPane = nullptr;
  ending->Dispose();
  posPane->Show();
  posPane->Refresh();
  boardPane->DrawItAll();
}

void CPosSearchWindow::DoCommand(int32_t command) {
  if (command == cmdPosSetupBoard) {
    posPane->DoCommand(command);
    return;
  }
  CDialogWindow::DoCommand(command);
}

void CPosSearchWindow::PlayUserMove(::Move move) {
  itsGame->MakeMove(move);
  ShowPosition();
}

int16_t CPosSearchWindow::GetSetupPiece() { return setupPane ? setupPane->itsSelector->selPiece : 0; }

void CPosSearchWindow::SetSetupPiece(int16_t piece) {
  if (setupPane) setupPane->itsSelector->SetSelPiece(piece);
}

void CPosSearchWindow::ShowSetupPosition() {
  if (setupPane) setupPane->ShowPosition();
}

void CPosSearchWindow::ShowPosition() { boardPane->ShowPosition(); }

CBureaucrat* CPosSearchWindow::SavedNotationScroll() { return posPane; }
