/*
 * Opens the position-search set-up of a database window and ties the two together. SetupPosSearch
 * keeps one document per database window in posSetup and only selects its window when asked again.
 * A new document chooses a starting game, hands it with the filter to a CPosSearchWindow, then
 * titles and places that window. Dispose clears posSetup, so that the next request builds a new
 * document.
 */
#include "app/CPosGameDoc.h"

#include "app/CDatabaseWindow.h"
#include "app/CGameDoc.h"
#include "app/CPosPane.h"
#include "app/CPosSearchWindow.h"
#include "chess/CChessObj.h"
#include "database/CDatabase.h"
#include "database/PosFilter.h"
#include "foundation/Failure.h"
#include "framework/CBartender.h"
#include "framework/CDesktop.h"
#include "foundation/Strings.h"
#include "framework/Utilities.h"

REGISTER_CLASS(CPosGameDoc, CDirector);

namespace {

constexpr int16_t kOffset = 20;  // from the database window's top-left
constexpr int32_t kCmdPositionSearch = 504;

// The game of the frontmost game window, or null.
CChessObj* FrontGame() {
  // Windows count from 1. One whose supervisor is no CGameDoc, or whose document has no game, is
  // passed over.
  for (int32_t i = 1; i <= gDesktop->NumWindows(); ++i) {
    CBureaucrat* supervisor = gDesktop->NthWindow(i)->itsSupervisor;
    if (supervisor && member(supervisor, CGameDoc) && static_cast<CGameDoc*>(supervisor)->itsGame)
      return static_cast<CGameDoc*>(supervisor)->itsGame;
  }
  return nullptr;
}

// The set-up game: the filter's position when it is valid, else the
// position of the frontmost game window, else the standard start.
CChessObj* StartGame(const PosFilter& filter) {
  auto* game = new CChessObj;
  if (filter.valid) {
    game->SetBoard(filter.fromStart ? nullptr : &filter.board);
    return game;
  }
  CChessObj* front = FrontGame();
  Board board;
  if (front) front->GetBoard(&board);
  // Without a front game the board stays unfilled, but fromStart is then true and it is not read.
  const bool fromStart = !front || AtStandardStart(front);
  game->SetBoard(fromStart ? nullptr : &board);
  return game;
}

}  // namespace

void CPosGameDoc::IPosGameDoc(CDatabaseWindow* databaseWindow) {
  IDirector(databaseWindow->Database());
  itsDBWindow = databaseWindow;
  auto* window = new CPosSearchWindow;
  window->IPosSearchWindow(this, StartGame(*databaseWindow->posFilters), databaseWindow->posFilters);

  Str255 title, command;
  databaseWindow->GetTitle(title);
  gBartender->GetCmdText(kCmdPositionSearch, command);
  // A database window titled Games gives "Games: " followed by the command's text.
  ConcatPStrings(title, reinterpret_cast<const unsigned char*>("\x02: "));
  ConcatPStrings(title, command);
  window->SetTitle(title);

  Rect place;
  GetWindowPos(databaseWindow, &place);
  window->Move(int16_t(place.left + kOffset), int16_t(place.top + kOffset));
  itsGopher = window->posPane;
  window->Select();
}

void CPosGameDoc::Dispose() {
  // The database window keeps a plain pointer to this document; left set, it would make
  // SetupPosSearch select a window that is gone.
  if (itsDBWindow) itsDBWindow->posSetup = nullptr;
  CDirector::Dispose();
}

CPosSearchWindow* CPosGameDoc::Window() const { return static_cast<CPosSearchWindow*>(itsWindow); }

void CPosGameDoc::DoCommand(int32_t command) {
  if (command == cmdPosSetupBoard && Window()) {
    Window()->posPane->DoCommand(command);
    return;
  }
  CDirector::DoCommand(command);
}

bool AtStandardStart(CChessObj* game) { return game->curPly == 0 && game->standardStart; }

void SetupPosSearch(CDatabaseWindow* databaseWindow) {
  if (databaseWindow->posSetup) {
    databaseWindow->posSetup->GetWindow()->Select();
    return;
  }
  auto* doc = new CPosGameDoc;
  databaseWindow->posSetup = doc;
  TRY { doc->IPosGameDoc(databaseWindow); }
  CATCH(code) {
    doc->Dispose();
    RERAISE;
  }
  ENDTRY
}
