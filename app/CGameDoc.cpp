/*
 * Keeps one game together with its window, its file if it has one, and its links to a database and
 * a database view. IGameDoc must run first, because the other methods rely on the empty game and
 * the window it makes. OpenFile parses text into a fresh CChessObj and hands it to SetGame, which
 * replaces and disposes the old one, so the document always owns exactly one game. Moves and steps
 * change that game and then have the window show the position. Unlink and Dispose undo the ties to
 * databases and to a host match before anything is released.
 */
#include "app/CGameDoc.h"
#include "app/GameCommands.h"
#include "app/GamePrefs.h"

#include <algorithm>
#include <cstring>

#include "app/CAppChess.h"
#include "app/CBoardPane.h"
#include "app/CChessText.h"
#include "app/CGameWindow.h"
#include "app/CHostMatch.h"
#include "app/GameView.h"
#include "app/Prefs.h"
#include "chess/CChessObj.h"
#include "chess/LineEndings.h"
#include "chess/NameMatch.h"
#include "database/CDatabase.h"
#include "database/DatabaseWindow.h"
#include "foundation/CDataFile.h"
#include "foundation/Failure.h"
#include "foundation/FileNames.h"
#include "foundation/MemoryUtils.h"
#include "foundation/ResForkVisit.h"
#include "foundation/ResourceUtils.h"
#include "foundation/Strings.h"
#include "framework/CApplication.h"
#include "framework/CDesktop.h"
#include "framework/CTask.h"
#include "toolbox/memory/MacMemory.h"

REGISTER_CLASS(CGameDoc, CDocument);

namespace {
constexpr int16_t kGameWindowID = 320;
constexpr int32_t kNewGameMessage = 31001;
constexpr int16_t kOpenMode = 2;
constexpr uint8_t kNameLimit = 27;
}  // namespace

// The game is created before the window, so itsGame is already valid when the window is set up.
// The numbers are -1 because no database game or list row is attached yet.
void CGameDoc::IGameDoc(CDirectorOwner* application, Boolean showNow) {
  IDocument(application, false);
  itsDatabase = itsViewDatabase = nullptr;
  gameNo = listGameNo = listRow = -1;
  itsGame = new CChessObj;
  auto* window = new CGameWindow;
  itsWindow = window;
  window->IGameWindow(kGameWindowID, false, gDesktop, this, showNow);
}

void CGameDoc::Dispose() {
  // Kept in a local because CDocument::Dispose releases this object. The game itself goes last,
  // since the window's notation pane still points at it until then.
  CChessObj* game = itsGame;
  EndAutoForward();
  if (gApplication) ForgetTimeout();
  __ForgetHandle(&searchState);
  if (CHostMatch* match = itsHostMatch) {
    // The match's pointer back to this document is cleared first, so closing it cannot reach a
    // document that is going away.
    match->itsGameDoc = nullptr;
    match->Close(false);
  }
  Unlink();
  CDocument::Dispose();
  game->Dispose();
}

CGameWindow* CGameDoc::GameWindow() const { return static_cast<CGameWindow*>(itsWindow); }

void CGameDoc::Unlink() {
  CDatabase* db = itsDatabase;
  CDatabase* view = itsViewDatabase;
  // The links are cleared before either database is told, so if CloseGame leads back here it finds
  // nothing left to close.
  itsDatabase = itsViewDatabase = nullptr;
  gameNo = listGameNo = listRow = -1;
  if (db) db->CloseGame(this);
  if (view) view->CloseGame(this);
}

void CGameDoc::NewFile() {
  ASSERT(false);
  OpenFile(nullptr);
}

// A null `spec` means a new game, whose text is the standard message. Everything is parsed into a
// separate game, so a failure leaves the document's present game untouched.
void CGameDoc::OpenFile(FSSpec* spec) {
  Handle text = nullptr, state = nullptr, view = nullptr;
  auto* game = new CChessObj;
  TRY {
    if (spec) {
      auto* file = new CDataFile;
      itsFile = file;
      file->IDataFile(spec);
      // A file that cannot be written opens read-only; saving it fails.
      TRY { file->Open(fsRdWrPerm); }
      CATCH(code) { file->Open(fsRdPerm); }
      ENDTRY
      text = file->ReadAll();
      TextFromOutside(text);
    } else {
      isNewGame = true;
      char message[256];
      StrX(message, kNewGameMessage);
      text = NewHandleOrFail(Size(std::strlen(message)));
      // The closing zero is left out, because a handle carries its own length.
      std::memcpy(*text, message, std::strlen(message));
    }
    game->SetMoveStyle(game->stylePreset, -1);
    game->ParseGame(text, kOpenMode);
    game->SetMoveStyle(GetPref(kPrefMoveStyle), GetPref(kPrefLetterSet));
    __ForgetHandle(&text);
    if (spec) {
      // The saved position and board view are optional. Without a resource fork both handles stay
      // null, which SetGame accepts. Detached resources remain valid after the fork is closed.
      ResForkVisit fork(spec, fsRdPerm);
      if (fork.RefNum() > 0) {
        state = Get1DetachedResource('GPOS', 0);
        view = Get1DetachedResource('GVEW', 0);
      }
    }
  }
  // Nothing has been handed over yet, so the text, both records and the new game are all still
  // ours to release.
  CATCH(code) {
    __ForgetHandle(&text);
    __ForgetHandle(&state);
    __ForgetHandle(&view);
    game->Dispose();
    RERAISE;
  }
  ENDTRY
  gameNo = -1;
  SetGame(game, state, view);
  if (isNewGame) GameWindow()->notationText->SelectAll(true);
  __ForgetHandle(&view);
  itsWindow->Select();
}

// Takes over `game`. Passing the game already held is allowed and does not dispose it. The saved
// state goes in before the window is drawn, so the position shown is the saved one.
void CGameDoc::SetGame(CChessObj* game, Handle state, Handle view) {
  if (itsGame != game) {
    itsGame->Dispose();
    itsGame = game;
  }
  if (state) game->SetGameState(state);
  TurnBoard(view);
  enginePlays = false;
  game->changed = false;
  CGameWindow* window = GameWindow();
  CChessText* notation = window->notationText;
  // The pane has its own pointer to the game, which would otherwise be left pointing at the
  // disposed one. The old highlight range is meaningless in the new text.
  notation->itsGame = game;
  notation->hiliteStart = notation->hiliteEnd = 0;
  notation->Refresh();
  const LongPt home{0, 0};
  notation->ScrollTo(&home, false);
  window->ShowPosition();
  SetDirty(false);
}

void CGameDoc::TurnBoard(Handle view) {
  CGameWindow* window = GameWindow();
  const Boolean flipped = window->boardPane->flipped;
  GameView record;
  Boolean turn = false;
  if (ReadGameView(view, &record)) {
    // FlipBoard only toggles, so it is called just when the saved side differs from the one shown
    // now.
    turn = (record.flipped != 0) != flipped;
  } else if (GetPref(kPrefOwnNameAtBottom) && gPrefsPtr[kPrefOwnName]) {
    // The extra zero byte ends the name even when the preference fills its whole field.
    char own[kOwnNameBytes + 1] = {};
    std::memcpy(own, gPrefsPtr + kPrefOwnName, kOwnNameBytes);
    // White is at the top of a flipped board and Black at the top otherwise, so the name at the
    // top is compared; if it is the user's own, the board is turned to bring it to the bottom.
    turn = NameMatch(own, flipped ? itsGame->info.white : itsGame->info.black);
  }
  if (turn) window->FlipBoard(false);
}

void CGameDoc::GetName(Str255 name) {
  name[0] = 0;
  if (!itsWindow) return;
  GameWindow()->GetWindowTitle(name);
  // 27 characters and ".pgn" make 31, the longest file name HFS allows. A title that is too long
  // is cut at its first comma if there is one: 40 characters with a comma in ninth place become 8.
  if (name[0] > kNameLimit) {
    name[0] = kNameLimit;
    if (auto* comma = static_cast<unsigned char*>(std::memchr(name + 1, ',', kNameLimit)))
      name[0] = uint8_t(comma - (name + 1));
  }
  if (GetPref(kPrefSaveAsPGN)) SetSuffix(name, ".pgn");
}

Boolean CGameDoc::ConfirmClose(Boolean quitting) {
  Str255 title, untitled;
  PStrX(untitled, kNewGameMessage);
  if (itsWindow) itsWindow->GetTitle(title);
  // The title is read only if there is a window; without one it counts as the default, and the
  // unset buffer is not looked at. A title that merely begins with the default text counts too.
  const bool defaultTitle =
      !itsWindow || (title[0] >= untitled[0] && std::memcmp(title + 1, untitled + 1, untitled[0]) == 0);
  // A changed game of a database or a file is asked about whatever the
  // preference: closing it silently would lose the changes.
  const bool ask = GetPref(kPrefAskToSave) || (isNewGame && !defaultTitle && itsGame->lineEnd > itsGame->firstPly) ||
                   (dirty && (itsDatabase || itsFile));
  Boolean answer = true;
  if (ask && !GameWindow()->isPosSearchWindow) answer = CDocument::ConfirmClose(quitting);
  // The application is told only when the close is part of quitting and was not cancelled.
  if (answer && quitting) static_cast<CAppChess*>(gApplication)->NotifyClose(this);
  return answer;
}

// A pending search blocks the user's moves, except during analysis, when the board stays free.
Boolean CGameDoc::Locked() const { return itsGame->pendingSearch != 0 && !analysing; }

void CGameDoc::SetDirty(Boolean flag) {
  // Both sides are made bool first, because a Boolean is a byte and two different nonzero values
  // would compare as unequal.
  if (bool(flag) == bool(dirty)) return;
  dirty = flag;
  if (itsWindow) GameWindow()->SetWindowTitle();
}

void CGameDoc::Notify(CTask* task) {
  const Boolean wasDirty = dirty;
  CDocument::Notify(task);
  // The title is set again only when the document was clean before the task, the one case in which
  // its marking can turn to changed.
  if (!wasDirty && itsWindow) GameWindow()->SetWindowTitle();
}

void CGameDoc::GotoPly(int16_t ply) {
  itsGame->GotoPly(ply);
  GameWindow()->ShowPosition();
}

void CGameDoc::MakeUserMove(Move move) {
  if (Locked()) return;
  // NewVar must be asked before the move is made, while the game still stands at the position the
  // move starts from. Replaying a move already in the game leaves the document clean.
  const Boolean isNew = itsGame->NewVar(move);
  if (isNew) SetDirty(true);
  itsGame->MakeMove(move);
  if (enginePlays) GameWindow()->ToggleClocks();
  // The engine does not answer when the user has stepped through the game and plays a move that is
  // already there; a new move brings an answer even then.
  const Boolean answers = enginePlays && (!userStepped || isNew);
  // A draw offer is recorded only when the engine is about to answer, but it lapses with this move
  // in either case.
  if (drawOffered && answers) itsGame->SetEval(kEvalDrawOffer);
  drawOffered = false;
  GameWindow()->ShowPosition();
  if (answers) DoSearch(1);
}

// With the preference on, hiding the window takes the place of the usual suspend handling, and
// Resume mirrors the choice.
void CGameDoc::Suspend() {
  if (GetPref(kPrefHideInBackground) && itsWindow) {
    itsWindow->HideSuspend();
    return;
  }
  CDocument::Suspend();
}

void CGameDoc::Resume() {
  if (GetPref(kPrefHideInBackground) && itsWindow) {
    itsWindow->ShowResume();
    return;
  }
  CDocument::Resume();
}

Boolean Is_DatabaseWindow(CObject* object) {
  auto* db = dynamic_cast<CDatabase*>(object);
  // Any other object, or null, gives false through the cast. A database counts only while its
  // window exists and is visible and the bit of value 2 in its flags is set.
  return db && db->dbWindow && db->dbWindow->IsVisible() && (db->GetDBFlags() & 2);
}
