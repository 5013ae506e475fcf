// The game document's commands: its database (mark, show), finding the
// position in a database, the neighbouring games of its list,
// auto-forward, and the opening book's developer tools.
#include <cstring>

#include "app/AppGlobals.h"
#include "app/GamePrefs.h"
#include "app/CAppChess.h"
#include "app/CChessText.h"
#include "app/CDatabaseWindow.h"
#include "app/CGameDoc.h"
#include "app/CGameWindow.h"
#include "app/GameCommands.h"
#include "app/GamesMenus.h"
#include "app/Prefs.h"
#include "chess/CChessObj.h"
#include "chess/COpeningBook.h"
#include "database/CDatabase.h"
#include "database/DatabaseWindow.h"
#include "database/PosFilter.h"
#include "database/formats/CViewBase.h"
#include "foundation/CList.h"
#include "foundation/MemoryUtils.h"
#include "framework/CApplication.h"
#include "framework/CBartender.h"
#include "framework/CChore.h"
#include "framework/Commands.h"
#include "toolbox/events/Events.h"

namespace {
// Runs the document's commands against two numbering schemes: `gameNo` counts in the database that
// stores the game, `listGameNo` and `listRow` count in the list it was opened from. DoCommand
// dispatches, UpdateMenus enables the items handled here, and unhandled commands go on to the
// engine commands and then to CDocument. Stepping to a neighbour first refreshes the cached row,
// then loads the new game, and only then changes the links and hands the game to SetGame.
// Auto-forward is driven by an idle chore that exists only while it runs.
constexpr int16_t kSquaresAndMaterial = 4;
constexpr int16_t kSeveralPlies = 20;
constexpr int16_t kEndPly = 10000;
constexpr int16_t kUnnamedView = 0x80;
// Values of the kPrefOpenGameAt preference; with any other value DoPrevNext leaves the ply at 0.
enum : int16_t { kOpenAtMatch = 1, kOpenAtSameMove = 2, kOpenAtEnd = 3 };
// Item 2 of the Save In menu (170), which has no command number.
constexpr int32_t kSaveInFrontDatabase = -(170 * 65536 + 2);

bool IndexBusy(CDatabase* db) { return db->gameIndex->opRunning; }

// The row of game n in the database's list, trying `hint` first; -1 when
// the list does not hold it.
int32_t RowOfGame(CDatabase* db, int32_t n, int32_t hint) {
  // A game that is not in the list has number -1, so it is turned away before it can be compared
  // with what MatchingGame returns.
  if (n < 0) return -1;
  // The hint is checked against the list, because a new search can move or drop rows. With hint 7
  // and a list of 5 matches, the bounds test fails and rows 0 to 4 are scanned.
  if (hint >= 0 && hint < db->nMatches && db->MatchingGame(hint) == n) return hint;
  for (int32_t row = 0; row < db->nMatches; ++row)
    if (db->MatchingGame(row) == n) return row;
  return -1;
}
}  // namespace

// The chore that steps a game forward while auto-forward runs.
class CAutoForwardChore : public CChore {
 public:
  CGameDoc* itsDoc;
  uint32_t nextStep;
  void Perform(int32_t* maxSleep) override {
    const uint32_t now = TickCount();
    CChessObj* game = itsDoc->itsGame;
    // The signed difference stays right when the tick counter wraps: nextStep 0xFFFFFFF0 and now
    // 0x10 give 32, so the step is due. No step is taken while an engine search locks the
    // document.
    if (int32_t(now - nextStep) > 0 && itsDoc->autoForward && game->curPly < game->lineEnd && !itsDoc->Locked()) {
      itsDoc->GameWindow()->DoCommand(cmdAutoForwardStep);
      // Counted from now rather than from the missed time, so a late idle call causes one step and
      // not a burst of them.
      nextStep = now + uint32_t(GetPref(kPrefAutoForwardTicks));
    }
    // The sleep is only ever shortened, since other chores may need less. An overdue step asks for
    // 0, as a negative wait must not be passed on.
    const int32_t wait = int32_t(nextStep - now);
    if (maxSleep && wait < *maxSleep) *maxSleep = wait > 0 ? wait : 0;
  }
};

void CGameDoc::StartAutoForward() {
  // A call while the chore exists does not start a second one; it ends auto-forward if the line
  // has run out and otherwise changes nothing.
  if (!itsAutoForwardChore) {
    itsAutoForwardChore = new CAutoForwardChore;
    itsAutoForwardChore->itsDoc = this;
    itsAutoForwardChore->nextStep = TickCount() + uint32_t(GetPref(kPrefAutoForwardTicks));
    gApplication->AssignIdleChore(itsAutoForwardChore);
    autoForward = true;
  } else if (itsGame->curPly >= itsGame->lineEnd) {
    EndAutoForward();
  }
}

// May be called when nothing runs. The chore is withdrawn from the application before it is
// forgotten, or the idle loop would still hold it.
void CGameDoc::EndAutoForward() {
  if (itsAutoForwardChore) {
    gApplication->CancelIdleChore(itsAutoForwardChore);
    __ForgetObject(itsAutoForwardChore);
  }
  autoForward = false;
}

CDatabase* CGameDoc::ListDatabase() const { return itsViewDatabase ? itsViewDatabase : itsDatabase; }

// Besides answering, this refreshes `listRow`, which DoPrevNext relies on right afterwards. A
// hidden or missing list window counts as having no neighbours.
Boolean CGameDoc::HasListNeighbour(Boolean next) {
  CDatabase* db = ListDatabase();
  if (!db || !db->dbWindow || !db->dbWindow->IsVisible()) return false;
  listRow = RowOfGame(db, listGameNo, listRow);
  if (listRow < 0) return false;
  return next ? listRow < db->nMatches - 1 : listRow > 0;
}

void CGameDoc::DoPrevNext(int32_t command) {
  CDatabase* listDb = ListDatabase();
  const Boolean next = command == cmdNextGame;
  if (!HasListNeighbour(next)) return;
  listDb->dbWindow->UnselectList();
  listDb->dbWindow->SelectGameRange(listGameNo, listGameNo);
  // A refusal leaves the game, its links and auto-forward as they were, which is why
  // EndAutoForward comes after the question.
  if (dirty && !ConfirmClose(false)) return;
  EndAutoForward();
  const int32_t row = listRow + (next ? 1 : -1);
  const int32_t n = listDb->MatchingGame(row);
  if (n < 0) return;
  // Through a view the game lives in a member: the document is linked to
  // that member and its own number there, so that saving replaces it.
  CDatabase* home = listDb;
  // The two numbers differ through a view: list number 120 may be game 20 of its member, giving
  // listGameNo 120 and gameNo 20.
  int32_t homeNo = n;
  if (auto* view = dynamic_cast<CViewBase*>(listDb)) {
    if (!view->OpenDB(n)) return;
    home = view->openMember;
    homeNo = view->RealGameNo(n);
  }
  int16_t ply = 0;
  const int16_t openAt = GetPref(kPrefOpenGameAt);
  // Holding Option overrides the preference and keeps the ply of the game being left, so `itsGame`
  // must still be the old game here.
  if (openAt == kOpenAtSameMove || (GetCurrentKeyModifiers() & optionKey))
    ply = itsGame->curPly;
  else if (openAt == kOpenAtMatch && listDb->dbWindow)
    ply = listDb->dbWindow->MatchingPly(n);
  else if (openAt == kOpenAtEnd)
    ply = kEndPly;
  // The game is loaded before any link changes. If reading fails, the new object is disposed and
  // the document keeps its old game and database.
  auto* game = new CChessObj;
  TRY { home->GetGameObj(homeNo, game); }
  CATCH(code) {
    game->Dispose();
    RERAISE;
  }
  ENDTRY
  if (home != itsDatabase) {
    if (CDatabase* old = itsDatabase) {
      // Cleared before CloseGame, so that during the call the document no longer points at the
      // database it is leaving.
      itsDatabase = nullptr;
      old->CloseGame(this);
    }
    home->gameDocs->Append(this);
    itsDatabase = home;
  }
  gameNo = homeNo;
  listGameNo = n;
  listRow = row;
  listDb->dbWindow->UnselectList();
  listDb->dbWindow->SelectGameRange(n, n);
  // The ply is set on the new game beforehand, because SetGame gets no state here and so has no
  // path to apply.
  game->GotoPly(ply);
  SetGame(game, nullptr, nullptr);
}

// Uses the first database window among the directors, or opens an unnamed view when there is none,
// and fills its position filters from the game.
void CGameDoc::FindPosition(Boolean severalPlies) {
  CDatabase* db = nullptr;
  for (int32_t i = 1; !db && gApplication->itsDirectors && i <= gApplication->itsDirectors->GetNumItems(); ++i) {
    auto* candidate = static_cast<CObject*>(gApplication->itsDirectors->NthItem(i));
    if (Is_DatabaseWindow(candidate)) db = static_cast<CDatabase*>(candidate);
  }
  if (!db) {
    FSSpec unnamed{};
    db = dynamic_cast<CDatabase*>(static_cast<CAppChess*>(gApplication)->OpenDoc(&unnamed, kUnnamedView, nullptr));
    if (!db || !db->dbWindow) return;
  }
  db->dbWindow->Select();
  db->dbWindow->Update();
  // The window's own filters, the furthest position first and the current
  // one last, searched with the window's texts.
  PosFilter* first = db->dbWindow->GetPosFilter();
  if (!first) return;
  // The chained filters are released first, since resetting `*first` would lose the pointer to
  // them.
  ForgetFurtherFilters(first);
  *first = PosFilter{};
  const int16_t n = severalPlies ? kSeveralPlies : 1;
  // Capped by what is left of the line, the current position included: at ply 40 of a line ending
  // at 45, count is 6.
  const int16_t count = std::min<int16_t>(n, int16_t(itsGame->lineEnd - itsGame->curPly + 1));
  const int16_t start = itsGame->curPly;
  PosFilter* last = nullptr;
  for (int16_t i = 0; i < count; ++i) {
    PosFilter* f = last ? NewPosFilter() : first;
    if (last) last->next = f;
    last = f;
    // Runs backwards, for example 45, 44 and so on to 40, so the last pass puts the game back on
    // its starting ply and nothing has to be restored.
    const int16_t p = int16_t(start + count - 1 - i);
    itsGame->GotoPly(p);
    f->valid = true;
    f->fromStart = itsGame->standardStart && p == 0;
    f->exact = true;
    f->whiteMode = f->blackMode = kSquaresAndMaterial;
    f->ply = p;
    itsGame->GetBoard(&f->board);
  }
  db->dbWindow->RunListCommand();
  GameWindow()->ShowPosition();
}

void CGameDoc::DoCommand(int32_t command) {
  switch (command) {
    case 212:
    case 213:
    case 214: return;
    case cmdPageSetup:
    case cmdPrint:
      if (!itsPrinter) MakePrinter();
      CDocument::DoCommand(command);
      return;
    case cmdMarkGame:
    case cmdUnmarkGame: {
      CDatabase* db = itsDatabase;
      // Also returns when the game is already in the wanted state: marking a marked game compares
      // true with true.
      if (!db || IndexBusy(db) || gameNo < 0 || db->gameIndex->IsMarked(gameNo) == (command == cmdMarkGame)) return;
      if (command == cmdMarkGame)
        db->gameIndex->MarkGame(gameNo);
      else
        db->gameIndex->UnmarkGame(gameNo);
      db->DoSave();
      if (db->dbWindow) db->dbWindow->ShowSearchResults();
      return;
    }
    case cmdFindPosition: FindPosition(false); return;
    case cmdFindPositions: FindPosition(true); return;
    case cmdShowInDatabase:
      if (!itsDatabase) return;
      itsDatabase->ShowDatabase();
      if (itsDatabase->dbWindow) {
        itsDatabase->dbWindow->SelectGameRange(gameNo, gameNo);
        itsDatabase->dbWindow->Select();
      }
      return;
    case cmdPreviousGame:
    case cmdNextGame: DoPrevNext(command); return;
    case kSaveInFrontDatabase: DoSaveIn(gFrontDBSpec); return;
    case cmdSaveBookExtension:
      if (gOpeningBook) {
        char line[COpeningBook::cMaxExtension + 1];
        gOpeningBook->FormatExtension(itsGame, line);
        gOpeningBook->SaveExtension(line);
      }
      return;
    case cmdShowBookMoves:
      if (gOpeningBook) gOpeningBook->ShowBookMoves(itsGame);
      return;
    // The order matters: a Save In item is tried first, then the engine commands, and only what
    // both refuse reaches CDocument.
    default: {
      FSSpec target;
      if (SaveInTarget(command, target)) {
        DoSaveIn(target);
        return;
      }
      if (!DoEngineCommand(command)) CDocument::DoCommand(command);
      return;
    }
  }
}

void CGameDoc::UpdateMenus() {
  CDocument::UpdateMenus();
  gBartender->EnableCmd(cmdPageSetup);
  gBartender->EnableCmd(cmdPrint);
  CDatabase* db = itsDatabase;
  // The same conditions DoCommand tests, so at most one of mark and unmark is enabled, and neither
  // while the index is busy.
  const bool markable = db && !IndexBusy(db) && gameNo >= 0;
  if (markable && !db->gameIndex->IsMarked(gameNo)) gBartender->EnableCmd(cmdMarkGame);
  if (markable && db->gameIndex->IsMarked(gameNo)) gBartender->EnableCmd(cmdUnmarkGame);
  gBartender->EnableCmd(cmdFindPosition);
  gBartender->EnableCmd(cmdFindPositions);
  if (db) gBartender->EnableCmd(cmdShowInDatabase);
  UpdateEngineMenus();
}
