/*
 * Builds a dialog window around a board pane and answers the panes' questions about the game,
 * set-up mode and the selected piece. IBoardTestWindow has to run first, since the other methods
 * rely on its board pane and game; the captured-pieces and set-up panes stay null until asked for.
 * A move entered on the board goes through PlayUserMove, which records it, plays it on the game
 * and refreshes the panes. The free functions at the end turn folder paths into file references.
 */
#include "BoardTestWindow.h"

#include <filesystem>

#include "app/CBoardPane.h"
#include "app/CCapPane.h"
#include "app/CPieceSelector.h"
#include "app/CSetupPane.h"
#include "chess/CChessObj.h"
#include "foundation/Failure.h"
#include "toolbox/windows/Windows.h"

REGISTER_CLASS(BoardTestWindow, CDialogWindow);

void BoardTestWindow::IBoardTestWindow(Rect content, int16_t square, CChessObj* aGame) {
  IView(nullptr, nullptr);
  WindowRef macWindow = NewCWindow(nullptr, &content, reinterpret_cast<const unsigned char*>(""), true, plainDBox,
                                   kFirstWindowOfClass, false, nullptr);
  FailNIL(macWindow);
  AttachMacWindow(macWindow);
  visible = active = true;
  game = aGame;
  boardPane = new CBoardPane;
  // Eight squares and two pixels more: squares of 42 give a pane 338 pixels wide and high.
  const auto side = int16_t(8 * square + 2);
  boardPane->IBoardPane(this, this, side, side, kBoardAt, kBoardAt, sizFixedLeft, sizFixedTop);
}

void BoardTestWindow::Dispose() {
  // The pointer is copied first so that no member is read once the base Dispose has run, and the
  // game is released after the window that shows it.
  CChessObj* owned = game;
  CDialogWindow::Dispose();
  owned->Dispose();
}

void BoardTestWindow::DoCommand(int32_t command) {
  if (command != cmdSetupDone || !setupPane) return CDialogWindow::DoCommand(command);
  if (!setupPane->positionValid) return;
  // The member is cleared before the pane is disposed, so InSetupMode already answers false during
  // the disposal and the redraw after it.
  CSetupPane* ending = setupPane;
  setupPane = nullptr;
  ending->Dispose();
  ShowPosition();
}

void BoardTestWindow::ShowCapPieces(Boolean differenceOnly) {
  capPane = new CCapPane;
  const auto top = int16_t(boardPane->height + 2 * kBoardAt);
  capPane->ICapPane(this, this, 400, 36, kBoardAt, top, sizFixedLeft, sizFixedTop, differenceOnly);
}

void BoardTestWindow::BeginSetup() {
  setupPane = new CSetupPane;
  const auto left = int16_t(boardPane->width + 2 * kBoardAt);
  setupPane->ISetupPane(this, this, 360, int16_t(boardPane->height + 2), left, kBoardAt - 1, sizFixedLeft,
                        sizFixedTop);
  setupPane->Refresh();
}

void BoardTestWindow::PlayUserMove(::Move move) {
  userMoves.push_back(move);
  game->MakeMove(move);
  ShowPosition();
}

int16_t BoardTestWindow::GetSetupPiece() { return setupPane ? setupPane->itsSelector->selPiece : 0; }

void BoardTestWindow::SetSetupPiece(int16_t piece) {
  if (setupPane) setupPane->itsSelector->SetSelPiece(piece);
}

void BoardTestWindow::ShowSetupPosition() {
  if (setupPane) setupPane->ShowPosition();
}

void BoardTestWindow::ShowPosition() {
  boardPane->ShowPosition();
  if (capPane) capPane->ShowPosition();
}

void BoardTestWindow::SetOpeningLabel(ConstStr255Param text) {
  label.assign(reinterpret_cast<const char*>(text + 1), text[0]);
}

FSSpec FolderRef(const std::string& path) {
  FSSpec spec;
  FailOSErr(FSPathMakeFSSpec(path.c_str(), &spec));
  // The spec made from the path holds the parent's ID and the folder's name. The catalog call
  // takes that parent ID in ioDirID and leaves the folder's own ID there.
  CInfoPBRec pb{};
  pb.ioNamePtr = spec.name;
  pb.ioVRefNum = spec.vRefNum;
  pb.ioDirID = spec.parID;
  FailOSErr(PBGetCatInfoSync(&pb));
  return FSSpec{spec.vRefNum, pb.ioDirID, {}};
}

FSSpec BuiltPieceSets(const std::string& appResources) {
  return FolderRef((std::filesystem::path(appResources).parent_path() / "Tools" / "Piece Sets").string());
}

