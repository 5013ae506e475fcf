/*
 * Runs the set-up of a position on the game itself, with itsOriginal as the way back. ISetupPane
 * takes that copy before anything is edited, loads the items and ties their buttons to commands,
 * which DoCommand carries out. Commands that edit build a Board and pass it to SetPosition, which
 * stores it in the game, redraws the board and calls ShowPosition to judge legality anew.
 * FinishSetup relies on the positionValid found there, so a change of position has to be followed
 * by ShowPosition.
 */
#include "app/CSetupPane.h"

#include <cstdio>
#include <cstring>

#include "app/BoardOwner.h"
#include "app/CBoardPane.h"
#include "app/CPieceSelector.h"
#include "app/Chess960.h"
#include "app/PositionEdits.h"
#include "chess/CChessObj.h"
#include "foundation/Failure.h"
#include "framework/CApplication.h"
#include "framework/CButton.h"
#include "framework/CDialogWindow.h"
#include "framework/widgets/CDialogText.h"
#include "toolbox/events/Events.h"

REGISTER_CLASS(CSetupPane, CPane);
REGISTER_CLASS(CPieceSelector, CPane);

namespace {

constexpr int16_t kItemList = 540;
enum : int16_t {
  kDoneItem = 1,
  kRevertItem = 2,
  kClearItem = 3,
  kSwapItem = 4,
  kSideBox = 5,
  kWhiteItem = 6,
  kBlackItem = 7,
  kChess960Item = 9,
  kNumberItem = 10,
};
struct ItemCommand {
  int16_t item;
  int32_t command;
};
constexpr ItemCommand kItemCommands[] = {{kDoneItem, cmdSetupDone},     {kRevertItem, cmdSetupRevert},
                                         {kClearItem, cmdSetupClear},   {kSwapItem, cmdSwapColours},
                                         {kWhiteItem, cmdWhiteToMove},  {kBlackItem, cmdBlackToMove},
                                         {kChess960Item, cmdChess960}};
constexpr char kBackspace = 8;

// Null for a missing item or one that is not a button, so callers can skip it.
CButton* ButtonOf(CView* view) { return view && member(view, CButton) ? static_cast<CButton*>(view) : nullptr; }

}  // namespace

void CSetupPane::ISetupPane(CView* enclosure, CBureaucrat* supervisor, int16_t aWidth, int16_t aHeight,
                            int32_t anHEncl, int32_t aVEncl, SizingOption aHSizing, SizingOption aVSizing) {
  // Owner() is derived from the supervisor and used throughout, so the supervisor must be a
  // BoardOwner.
  ASSERT(BoardOwnerOf(supervisor) != nullptr);
  IPane(enclosure, supervisor, aWidth, aHeight, anHEncl, aVEncl, aHSizing, aVSizing);
  itsGame = Owner()->BoardGame();
  itsOriginal = new CChessObj;
  itsOriginal->Copy(itsGame);
  SetWantsClicks(true);
  auto* window = static_cast<CDialogWindow*>(GetWindow());
  window->AddDITLItems(this, kItemList, 0);
  for (const ItemCommand& ic : kItemCommands)
    if (CButton* button = ButtonOf(Item(ic.item))) button->SetClickCmd(ic.command);
  if (CButton* chess960 = ButtonOf(Item(kChess960Item)))
    chess960->SetTitle(reinterpret_cast<const unsigned char*>("\x03" "FR#"));
  window->SetDefaultCmd(cmdSetupDone);
  Board board;
  itsGame->GetBoard(&board);
  if (CButton* side = ButtonOf(Item(board.side == kBlack ? kBlackItem : kWhiteItem))) side->SetValue(1);
  // The board pane's height less 2 holds eight squares: 322 gives 40, hence a palette 80 wide and
  // 240 high.
  const int16_t s = int16_t((Owner()->GetBoardPane()->height - 2) / 8);
  itsSelector = new CPieceSelector;
  itsSelector->IPieceSelector(this, this, int16_t(2 * s), int16_t(6 * s), 5, s + 12, sizFixedLeft, sizFixedTop);
  SetCanBeGopher(true);
  BecomeGopher(true);
  // A zero change of size runs the layout once for the items just loaded.
  const Rect unchanged{};
  ChangeSize(&unchanged, false);
  ShowPosition();
}

void CSetupPane::ChangeSize(const Rect* delta, Boolean redraw) {
  CPane::ChangeSize(delta, redraw);
  const int16_t sq = int16_t((Owner()->GetBoardPane()->height - 2) / 8);
  // The height change per square. With 40 more pixels d is 5: the palette's top moves down 5 and
  // its bottom 35, so it gains 30 in height and 10 in width, staying six squares by two.
  const auto d = int16_t((delta->bottom - delta->top) / 8);
  if (d != 0 && itsSelector) {
    const Rect paletteDelta{d, 0, int16_t(7 * d), int16_t(2 * d)};
    itsSelector->ChangeSize(&paletteDelta, redraw);
  }
  // The buttons from the top down.
  const int16_t buttons[] = {kChess960Item, kSwapItem, kClearItem, kRevertItem, kDoneItem};
  CPane* clear = PaneItem(kClearItem);
  if (!(gSystem.flags & kSystemAquaMenus) && clear) {
    // The Clear button's height stands for all five. Half the growth goes to the top and half to
    // the bottom: from 14 to 20 the edges move 3 each way.
    const auto grow = int16_t((sq > 29 ? 20 : 14) - clear->height);
    const Rect change{int16_t(-(grow / 2)), 0, int16_t(grow / 2), 0};
    if (grow != 0)
      for (int16_t item : buttons)
        if (CPane* button = PaneItem(item)) button->ChangeSize(&change, redraw);
  }
  CPane *box = PaneItem(kSideBox), *done = PaneItem(kDoneItem);
  if (!box || !done) return;
  const auto x0 = int16_t(2 * sq + 20);
  box->Place(x0, sq, redraw);
  // The five buttons share the room between the side box and the end of the seventh square row.
  // With squares of 40 and a box 60 high, base is 100 and gap 36, so the lower edges fall at 136,
  // 172, 208, 244 and 280.
  const int32_t base = sq + box->height, gap = (6 * sq - box->height) / 5;
  if (CPane* number = PaneItem(kNumberItem)) number->Place(2 * sq + 74, base + gap - done->height + 4, redraw);
  for (int32_t i = 0; i < 5; ++i)
    if (CPane* button = PaneItem(buttons[i])) button->Place(x0, base + (i + 1) * gap - done->height, redraw);
}

void CSetupPane::Dispose() {
  __ForgetObject(itsOriginal);
  CPane::Dispose();
}

BoardOwner* CSetupPane::Owner() const { return BoardOwnerOf(itsSupervisor); }

CView* CSetupPane::Item(int16_t item) const { return const_cast<CSetupPane*>(this)->FindViewByID(item); }

CPane* CSetupPane::PaneItem(int16_t item) const {
  CView* view = Item(item);
  return view && member(view, CPane) ? static_cast<CPane*>(view) : nullptr;
}

void CSetupPane::DoKeyDown(char character, unsigned char keyCode, EventRecord* event) {
  if (character == kBackspace)
    DoCommand(cmdSetupClear);
  else
    CPane::DoKeyDown(character, keyCode, event);
}

void CSetupPane::ShowPosition() {
  positionValid = (itsGame->GetStatus() & 1) || anyPosition;
  if (auto* window = static_cast<CDialogWindow*>(GetWindow())) window->SetCmdEnable(cmdSetupDone, positionValid);
  BoardOwner* owner = Owner();
  owner->ShowMessage();
  Str255 label{};
  const int16_t number = itsGame->info.chess960;
  // The usual array and a negative number leave the label empty. The return value of snprintf
  // becomes the length byte: number 5 gives "FR#005", length 6.
  if (number >= 0 && number != kStandardArray)
    label[0] = uint8_t(std::snprintf(reinterpret_cast<char*>(label + 1), 254, "FR#%03d", number));
  owner->SetOpeningLabel(label);
}

void CSetupPane::SetPosition(const Board& board) {
  // This sets the start position and so drops the game's moves; itsOriginal still has them.
  itsGame->SetBoard(&board);
  CBoardPane* boardPane = Owner()->GetBoardPane();
  boardPane->DrawItAll();
  boardPane->DrawTurnMarker();
  ShowPosition();
}

void CSetupPane::DoCommand(int32_t command) {
  CBoardPane* boardPane = Owner()->GetBoardPane();
  Board board;
  switch (command) {
    case cmdSetupClear:
      ClearBoard(&board);
      // The marks belong to the board pane, not to the game, so they are cleared separately.
      std::memset(boardPane->squareMarks, 0, sizeof(boardPane->squareMarks));
      SetPosition(board);
      break;
    case cmdSetupRevert:
      // The copy brings back the moves as well as the position, which SetBoard could not do.
      itsGame->Copy(itsOriginal);
      std::memset(boardPane->squareMarks, 0, sizeof(boardPane->squareMarks));
      boardPane->DrawItAll();
      ShowPosition();
      GetWindow()->DoCommand(cmdSetupDone);
      break;
    case cmdSetupDone:
      FinishSetup();
      break;
    case cmdWhiteToMove:
    case cmdBlackToMove:
      itsGame->GetBoard(&board);
      board.side = command == cmdWhiteToMove ? kWhite : kBlack;
      SetPosition(board);
      break;
    case cmdSwapColours: {
      itsGame->GetBoard(&board);
      SwapColours(&board);
      MirrorSquareMarks(boardPane->squareMarks);
      for (int16_t item : {kWhiteItem, kBlackItem})
        if (CButton* radio = ButtonOf(Item(item)))
          radio->SetValue((item == kBlackItem) == (board.side == kBlack));
      SetPosition(board);
      break;
    }
    case cmdChess960: {
      Str255 text{};
      // Without a number field the text stays empty, and an empty text makes
      // Chess960NumberFromField draw a random number.
      if (auto* field = dynamic_cast<CDialogText*>(Item(kNumberItem))) field->GetTextString(text);
      Chess960Board(Chess960NumberFromField(text), &board);
      SetPosition(board);
      break;
    }
    default:
      CPane::DoCommand(command);
  }
}

// Done: a changed position becomes the game's start position; an unchanged
// one gives the game back as it was, moves included (clicks on the board
// set the start position and so empty the moves). An illegal position is
// refused and set-up goes on.
void CSetupPane::FinishSetup() {
  BoardOwner* owner = Owner();
  if (!positionValid) {
    SysBeep(10);
    owner->ShowMessage();
    return;
  }
  Board now, before;
  itsGame->GetBoard(&now);
  itsOriginal->GetBoard(&before);
  // The comparison covers the whole Board, so a change of just the side to move, the castling
  // rights or the en-passant square counts too.
  if (std::memcmp(&now, &before, sizeof(Board)) != 0) {
    itsGame->SetBoard(&now);
    owner->MarkGameDirty();
    owner->ShowPosition();
  } else {
    itsGame->Copy(itsOriginal);
  }
  // Reached by both branches, but not by a refused position: the end of set-up is passed on to the
  // owner's saved notation scroll.
  owner->SavedNotationScroll()->DoCommand(cmdSetupDone);
}
