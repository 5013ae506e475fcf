/*
 * Copies search settings between a PosFilter and the pane's controls and carries out the pane's
 * commands. IPosPane loads the controls and fills them from a valid filter or the defaults. Search
 * reads them all back in ProcessValues, closes the document and sends the search command to the
 * database window. Set Up switches the window in and out of board set-up, with the buttons'
 * commands removed meanwhile; ending it also copies the marked squares into the filter.
 */
#include "app/CPosPane.h"

#include <cstring>

#include "app/CBoardPane.h"
#include "app/CDatabaseWindow.h"
#include "app/CPosGameDoc.h"
#include "app/CPosSearchWindow.h"
#include "app/CSetupPane.h"
#include "chess/CChessObj.h"
#include "database/PosFilter.h"
#include "foundation/Failure.h"
#include "framework/CButton.h"
#include "framework/CControl.h"
#include "framework/widgets/CDialogText.h"
#include "framework/widgets/CPopMenu.h"

REGISTER_CLASS(CPosPane, CPane);

namespace {

constexpr int16_t kItemList = 550;
constexpr int32_t kIDBase = 5500;
constexpr int32_t kCmdSearch = 503;
enum : int16_t {
  kSearchItem = 1,
  kCancelItem = 2,
  kWhiteModeItem = 5,
  kBlackModeItem = 6,
  kPawnsFreeItem = 7,
  kPiecesFreeItem = 8,
  kSetupItem = 9,
  kEitherColourItem = 10,
  kWhiteCastlingItem = 13,
  kBlackCastlingItem = 14,
  kFeatureItem = 15,
  kMoveTextItem = 17,
};
constexpr int16_t kSquaresAndMaterial = 4, kAnyCondition = 1;

struct ItemCommand {
  int16_t item;
  int32_t command;
};
constexpr ItemCommand kButtons[] = {{kSearchItem, cmdPosSearch}, {kCancelItem, cmdPosCancel}, {kSetupItem, cmdPosSetupBoard}};

bool Compared(int16_t mode) { return mode == 3 || mode == kSquaresAndMaterial; }

}  // namespace

void CPosPane::IPosPane(CView* enclosure, CBureaucrat* supervisor, int16_t aWidth, int16_t aHeight,
                        int32_t anHEncl, int32_t aVEncl, SizingOption aHSizing, SizingOption aVSizing,
                        PosFilter* posFilter) {
  // Window() casts the supervisor unchecked, so its class is checked here.
  ASSERT(member(supervisor, CPosSearchWindow));
  IPane(enclosure, supervisor, aWidth, aHeight, anHEncl, aVEncl, aHSizing, aVSizing);
  itsFilter = posFilter;
  SetWantsClicks(true);
  // The items must exist before the calls below, since Item() asserts that it finds them.
  Window()->AddDITLItems(this, kItemList, kIDBase);
  EnableButtons(true);
  // A choice in White's menus sends a command that copies it to Black's. Black's menus get no
  // command here, so a later choice there leaves White's alone.
  static_cast<CPopMenu*>(Item(kWhiteModeItem))->SetClickCmd(cmdWhiteComparison);
  static_cast<CPopMenu*>(Item(kWhiteCastlingItem))->SetClickCmd(cmdWhiteCastling);
  ShowFilter();
}

CPosSearchWindow* CPosPane::Window() const { return static_cast<CPosSearchWindow*>(itsSupervisor); }

// Views are numbered from kIDBase, so item 9 is view 5509.
CView* CPosPane::Item(int16_t item) {
  CView* view = FindViewByID(kIDBase + item);
  ASSERT(view != nullptr);
  return view;
}

int16_t CPosPane::Value(int16_t item) { return static_cast<CControl*>(Item(item))->GetValue(); }

void CPosPane::SetValue(int16_t item, int16_t value) { static_cast<CControl*>(Item(item))->SetValue(value); }

void CPosPane::ShowFilter() {
  const PosFilter& f = *itsFilter;
  const bool valid = f.valid;
  SetValue(kWhiteModeItem, valid ? f.whiteMode : kSquaresAndMaterial);
  SetValue(kBlackModeItem, valid ? f.blackMode : kSquaresAndMaterial);
  SetValue(kPiecesFreeItem, valid && f.piecesFree);
  SetValue(kPawnsFreeItem, valid && f.pawnsFree);
  SetValue(kEitherColourItem, valid && f.eitherColour);
  SetValue(kWhiteCastlingItem, valid ? f.whiteCastling : kAnyCondition);
  SetValue(kBlackCastlingItem, valid ? f.blackCastling : kAnyCondition);
  SetValue(kFeatureItem, valid ? f.feature : kAnyCondition);
  static_cast<CDialogText*>(Item(kMoveTextItem))->SetTextString(f.moveText);
}

void CPosPane::EnableButtons(bool enable) {
  for (const ItemCommand& b : kButtons) static_cast<CButton*>(Item(b.item))->SetClickCmd(enable ? b.command : 0);
  if (enable) Window()->SetDefaultCmd(cmdPosSearch);
}

void CPosPane::ProcessValues() {
  PosFilter& f = *itsFilter;
  CChessObj* game = Window()->itsGame;
  f.next = nullptr;
  f.valid = true;
  game->GetBoard(&f.board);
  // StartGame reads this at the next opening: true means the standard start, false the board
  // copied above.
  f.fromStart = AtStandardStart(game);
  f.whiteMode = Value(kWhiteModeItem);
  f.blackMode = Value(kBlackModeItem);
  f.piecesFree = Value(kPiecesFreeItem) != 0;
  f.pawnsFree = Value(kPawnsFreeItem) != 0;
  f.eitherColour = Value(kEitherColourItem) != 0;
  f.whiteCastling = Value(kWhiteCastlingItem);
  f.blackCastling = Value(kBlackCastlingItem);
  f.feature = Value(kFeatureItem);
  // With modes 1 and 2 noGroups is true; with 2 and 4 both flags are false; with 4 and 4 only
  // exact is true.
  f.noGroups = !Compared(f.whiteMode) && !Compared(f.blackMode);
  f.exact = f.whiteMode == kSquaresAndMaterial && f.blackMode == kSquaresAndMaterial;
  f.ply = game->curPly;
  static_cast<CDialogText*>(Item(kMoveTextItem))->GetTextString(f.moveText);
  // The size is the filter array's, while CPosSearchWindow copies back by the board pane's, so the
  // two arrays must stay equally long.
  std::memcpy(f.marked, Window()->boardPane->squareMarks, sizeof f.marked);
}

void CPosPane::ToggleBoardSetup() {
  CPosSearchWindow* window = Window();
  // An existing set-up pane means that the board is being set up, so this call ends it.
  if (window->setupPane) {
    std::memcpy(itsFilter->marked, window->boardPane->squareMarks, sizeof itsFilter->marked);
    window->EndBoardSetup();
    EnableButtons(true);
    Item(kMoveTextItem)->Show();
    return;
  }
  EnableButtons(false);
  window->BeginBoardSetup();
}

void CPosPane::DoCommand(int32_t command) {
  switch (command) {
    case cmdPosSearch: {
      // The controls and the game must be read before Close disposes of them.
      ProcessValues();
      auto* doc = static_cast<CPosGameDoc*>(Window()->itsSupervisor);
      // Fetched before Close, which takes the document, its window and this pane away; after that
      // only this local may be used.
      CDatabaseWindow* dbWindow = doc->itsDBWindow;
      doc->Close(false);  // this pane with it
      dbWindow->Update();
      dbWindow->DoCommand(kCmdSearch);
      return;
    }
    case cmdPosCancel:
      static_cast<CPosGameDoc*>(Window()->itsSupervisor)->Close(false);
      return;
    case cmdPosSetupBoard:
      ToggleBoardSetup();
      return;
    case cmdWhiteComparison:
      SetValue(kBlackModeItem, Value(kWhiteModeItem));
      return;
    case cmdWhiteCastling:
      SetValue(kBlackCastlingItem, Value(kWhiteCastlingItem));
      return;
    default:
      CPane::DoCommand(command);
  }
}
