// The game window's commands: moving through the game and its variations,
// editing the move tree, the board and the optional panes, and the header
// dialog.
#include "app/AppCommands.h"
#include "app/GamePrefs.h"
#include "app/CBoardPane.h"
#include "app/CCapPane.h"
#include "app/CChessText.h"
#include "app/CGameDoc.h"
#include "app/CGameInfo.h"
#include "app/CGameWindow.h"
#include "app/CSetupPane.h"
#include "app/GameCommands.h"
#include "app/Prefs.h"
#include "chess/CChessObj.h"
#include "framework/CBartender.h"
#include "framework/widgets/CIconButton.h"
#include "toolbox/events/Events.h"

namespace {
// Carries out the window's commands on the game and then brings the display up to date. DoCommand
// notes the current ply and the ends of the line, turns away moves that cannot be made, stops
// auto-forward and changes the game; simple moves then share the ShowPosition at its end, while
// cases that need another order show the position themselves and return. UpdateMenus applies
// similar conditions to the menu items, but the arrow keys and the wheel call DoCommand directly,
// so its own checks are needed as well.
constexpr int16_t kMainLine = 0;

bool OptionDown() { return (GetCurrentKeyModifiers() & optionKey) != 0; }
}  // namespace

// Does not stop at the document: the toolbar button is released too, or it would stay engaged
// after the stepping has ended.
void CGameWindow::EndAutoForward() {
  if (CIconButton* forward = Button(kForwardButton)) forward->SetEngaged(false, true);
  Document()->EndAutoForward();
  Document()->userStepped = true;
}

// One ply back, the board showing it, then alternative `target` played so
// that the board glides into it.
void CGameWindow::StepVariation(int16_t target) {
  // The caller must have checked that a move can be taken back and that target is below
  // TotalVars().
  CChessObj* game = Game();
  EndAutoForward();
  game->UndoMove();
  boardPane->ShowPosition();
  Prepare();
  // GetVar is asked after UndoMove, because the alternatives belong to the position before the
  // move.
  game->MakeMove(game->GetVar(target));
  ShowPosition();
}

void CGameWindow::FlipBoard(Boolean remember) {
  const Boolean flipped = !boardPane->flipped;
  if (CIconButton* button = Button(kFlipButton)) {
    // The new side is worked out once, so button, board and preference agree.
    button->SetEngaged(flipped, true);
    button->SimulateClick();
  }
  boardPane->flipped = flipped;
  if (remember) SetPref(kPrefBoardFlipped, flipped);
  boardPane->DrawItAll();
  if (capPane) capPane->DrawItAll();
}

void CGameWindow::DoCommand(int32_t command) {
  CGameDoc* doc = Document();
  CChessObj* game = Game();
  const bool locked = doc->Locked();
  // These are values from before the command; the game's own fields move on as plies are made or
  // undone.
  const int16_t ply = game->curPly, first = game->firstPly, end = game->lineEnd;
  switch (command) {
    case cmdGameHeader:
      // Edited notation is parsed first, so the dialog opens on the game as the user left it.
      SaveNotes();
      if (gameInfoDialog) {
        gameInfoDialog->GetWindow()->Select();
      } else {
        auto* dialog = new CGameInfo;
        gameInfoDialog = dialog;
        TRY { dialog->IGameInfo(doc); }
        CATCH(code) {
          // The pointer was stored before the dialog was built, so a failure must clear it;
          // otherwise the next command would try to select a window that was never finished.
          gameInfoDialog = nullptr;
          RERAISE;
        }
        ENDTRY
      }
      return;
    case cmdFirstMove:
      if (ply <= first || locked) return;
      EndAutoForward();
      game->GotoPly(0);
      break;
    case cmdMoveBack:
      if (ply <= first || locked) return;
      EndAutoForward();
      OptionDown() ? game->GotoPly(0) : game->UndoMove();
      break;
    case cmdMoveForward:
      if (ply >= end || locked) return;
      EndAutoForward();
      OptionDown() ? game->GotoPly(end) : game->RedoMove();
      ShowPosition();
      // Taken after the board has been drawn, so the wait that DoKeyDown measures before
      // auto-forward starts when the move is on screen.
      lastForwardTick = int32_t(TickCount());
      return;
    case cmdLineEnd:
      if (ply >= end || locked) return;
      EndAutoForward();
      game->GotoPly(end);
      break;
    case cmdPreviousVariation: {
      if (ply == first || game->TotalVars() == 1 || locked) return;
      int16_t v = game->ThisVarNo();
      // Wraps from the main line to the last alternative: with 3 in all, 0 becomes 3 and then 2,
      // while 2 goes to 1.
      if (v == 0) v = game->TotalVars();
      return StepVariation(int16_t(v - 1));
    }
    case cmdNextVariation: {
      // At the end of a line without alternatives, the next variation is the main line at the
      // point where it was left.
      if (game->TotalVars() == 1 && ply == end && game->leavePly >= 0 && game->leavePly <= ply)
        return DoCommand(cmdBackToMainLine);
      if (ply == first || game->TotalVars() == 1 || locked) return;
      const int16_t v = game->ThisVarNo();
      // Wraps the other way: with 3 in all, 1 goes to 2 and 2 goes to the main line, 0.
      return StepVariation(v == game->TotalVars() - 1 ? kMainLine : int16_t(v + 1));
    }
    case cmdBackToMainLine:
      if (game->leavePly < 0 || locked) return;
      EndAutoForward();
      // Returns to the branching point before playing the main move: a leavePly of 10 ends on ply
      // 11.
      game->GotoPly(game->leavePly);
      game->MakeMove(game->GetVar(kMainLine));
      break;
    case cmdDeleteVariation: {
      if (locked) return;
      EndAutoForward();
      int16_t v = 0;
      if (ply > first) {
        // The number is read before the move is undone, since it describes the move that led here.
        // At the start there is no such move, and v stays 0.
        v = game->ThisVarNo();
        game->UndoMove();
      }
      boardPane->ShowPosition();
      game->DeleteVar(v);
      ShowPosition();
      doc->SetDirty(true);
      return;
    }
    case cmdPromoteVariation: {
      EndAutoForward();
      while (game->ThisVarNo() == 0 && game->curPly > first) game->UndoMove();
      // The loop above has gone back to the nearest move that is itself an alternative, or to the
      // start of the game when there is none.
      const int16_t v = game->ThisVarNo();
      if (game->curPly > first) game->UndoMove();
      // Moves up a single place, so alternative 2 becomes 1 and needs a second command to reach
      // the main line. A v of 0 changes nothing.
      if (v > 0) game->SetVarNo(v, int16_t(v - 1));
      // Goes back to the ply the user was on, which was noted before the walk back.
      game->GotoPly(ply);
      ShowPosition();
      doc->SetDirty(true);
      return;
    }
    case cmdMakeMainLine:
      EndAutoForward();
      game->SetMainLine();
      ShowPosition();
      notationPane->Refresh();
      doc->SetDirty(true);
      return;
    case cmdStripGame:
      if (locked) return;
      game->StripAnnotations();
      ShowPosition();
      doc->SetDirty(true);
      notationPane->Refresh();
      return;
    case cmdSetupMode:
      if (locked) return;
      EndAutoForward();
      SetupBoard();
      return;
    case cmdFlipBoard: FlipBoard(true); return;
    case cmdCapturedPieces: DoShowCapPieces(OptionDown()); return;
    case cmdOpeningTree: ToggleOpeningTree(); return;
    case cmdFindPosition:
      if (CIconButton* button = Button(kFindButton)) button->SimulateClick();
      doc->DoCommand(command);
      return;
    case cmdAutoForwardStep: {
      if (ply >= end) return;
      CIconButton* forward = Button(kForwardButton);
      // Flashes the button and leaves it engaged: on for 8 ticks, off, on for 8 more, about a
      // quarter of a second in all. Without a button there is no delay.
      for (Boolean engaged : {true, false, true}) {
        if (forward) forward->SetEngaged(engaged, true);
        if (!engaged || forward == nullptr) continue;
        uint32_t ignored;
        Delay(8, &ignored);
      }
      game->RedoMove();
      // Set directly, because the EndAutoForward method would release the button that has just
      // been engaged.
      doc->userStepped = true;
      ShowPosition();
      doc->StartAutoForward();
      lastForwardTick = int32_t(TickCount());
      return;
    }
    default: CDialogWindow::DoCommand(command); return;
  }
  ShowPosition();
}

void CGameWindow::UpdateMenus() {
  CDialogWindow::UpdateMenus();
  CChessObj* game = Game();
  const bool editing = notationText->editing, locked = Document()->Locked();
  const int16_t ply = game->curPly, first = game->firstPly, end = game->lineEnd;
  // A false condition does not disable the command; it leaves the item as it was.
  auto enable = [](int32_t command, bool on) {
    if (on) gBartender->EnableCmd(command);
  };
  enable(cmdGameHeader, !isPosSearchWindow);
  enable(cmdFirstMove, !editing && ply > first && !locked);
  enable(cmdMoveBack, !editing && ply > first && !locked);
  enable(cmdMoveForward, !editing && ply < end && !locked);
  enable(cmdLineEnd, !editing && ply < end && !locked);
  enable(cmdPreviousVariation, !editing && ply > first && !locked && game->TotalVars() > 1);
  enable(cmdNextVariation, !editing && ply > first && !locked && game->TotalVars() > 1);
  enable(cmdBackToMainLine, !editing && game->leavePly >= 0 && game->leavePly <= ply && !locked);
  enable(cmdDeleteVariation, !editing);
  enable(cmdPromoteVariation, !editing);
  enable(cmdMakeMainLine, !editing && !isPosSearchWindow);
  enable(cmdStripGame, !editing && !isPosSearchWindow);
  // Set-up mode cannot be left while its position is invalid, the same rule that SetupBoard keeps.
  enable(cmdSetupMode, !editing && !(setupPane && !setupPane->positionValid) && !locked);
  gBartender->CheckMarkCmd(cmdSetupMode, !editing && setupPane != nullptr);
  enable(cmdFlipBoard, true);
  gBartender->CheckMarkCmd(cmdFlipBoard, boardPane->flipped);
  enable(cmdCapturedPieces, !isPosSearchWindow && !setupPane);
  gBartender->CheckMarkCmd(cmdCapturedPieces, !isPosSearchWindow && capPane != nullptr);
  enable(cmdOpeningTree, TreeCommandEnabled());
  gBartender->CheckMarkCmd(cmdOpeningTree, treePane != nullptr);
  gBartender->EnableCmd(kCmdResultInTitle);
  gBartender->CheckMarkCmd(kCmdResultInTitle, GetPref(kPrefNoCurrentMark) != 0);
  // These two menu items follow the toolbar: they are enabled only when the matching button exists
  // and takes clicks.
  const CIconButton* previous = Button(1040);
  const CIconButton* next = Button(1036);
  enable(cmdPreviousGame, !isPosSearchWindow && previous && previous->wantsClicks && !locked);
  enable(cmdNextGame, !isPosSearchWindow && next && next->wantsClicks && !locked);
}
