// The document of one game: the game object, the window that shows it, and
// the game's home, which is a game of a database, a single-game file or
// nothing (a new game). It decides where a save goes, whether closing must
// ask, how a loaded game is first shown, and steps to the neighbouring
// games of the list the game was opened from.
#pragma once

#include "chess/ChessTypes.h"
#include "framework/CDocument.h"

class CAutoForwardChore;
class CChessObj;
class CDatabase;
class CGameWindow;

class CGameDoc : public CDocument {
  DECLARE_CLASS(CGameDoc)

 public:
  CChessObj* itsGame;           // owned; replaced whole by SetGame
  CDatabase* itsDatabase;       // the database holding the game, or null
  int32_t gameNo;               // its number there; -1 while not stored there
  CDatabase* itsViewDatabase;   // the view the game was opened through, or null
  int32_t listGameNo;           // the game's number in the list it came from; -1 none
  int32_t listRow;              // its row there as last found; -1 unknown
  Boolean isNewGame;            // made from the new-game text
  Boolean enginePlays;          // play mode
  Boolean userStepped;          // the user moved through the game since the last search
  Boolean analysing;            // continuous analysis
  Boolean autoForward;          // stepping through the game by itself
  CAutoForwardChore* itsAutoForwardChore;  // owned while auto-forward runs
  int16_t searchKind;           // 0 none, 1 move, 2 analysis, 3 annotation
  char engineStatus[256];       // the engine's last status line

  // The document with an empty game and its window (resource 320), shown
  // at once with showNow.
  void IGameDoc(CDirectorOwner* application, Boolean showNow);
  // The game, the file, the links to its databases, then the document.
  void Dispose() override;

  // A single-game file; a new game without a spec.
  void OpenFile(FSSpec* spec) override;
  // Not used: an assertion, then a new game.
  void NewFile() override;
  // Puts a game in (owned from now on): the path of `state` (consumed) is
  // applied, the board turned as `view` (read only) or the own name asks,
  // and the window shows the game from its notation's top.
  void SetGame(CChessObj* game, Handle state, Handle view);

  // The three save paths (CGameDocSave.cpp).
  Boolean DoSave() override;
  Boolean DoSaveAs(FSSpec* spec) override;
  Boolean DoSaveIn(const FSSpec& spec);
  // The 'GVEW' record of the window and the game; a new handle.
  Handle GetGameView();

  // The window title cut for a file name, with ".pgn" when games are saved
  // as PGN.
  void GetName(Str255 name) override;
  Boolean ConfirmClose(Boolean quitting) override;
  void Notify(CTask* task) override;
  void Suspend() override;
  void Resume() override;

  // Commands (CGameDocCommands.cpp).
  void DoCommand(int32_t command) override;
  void UpdateMenus() override;
  void FindPosition(Boolean severalPlies);
  void DoPrevNext(int32_t command);
  // The database whose list the game came from (the view, else its
  // database); null when none.
  CDatabase* ListDatabase() const;
  // Whether the list has a game before (previous) or after (next) this one.
  Boolean HasListNeighbour(Boolean next);

  // An engine search other than analysis is pending.
  Boolean Locked() const;
  // Stores the flag and refreshes the title when it changes.
  void SetDirty(Boolean flag);
  void GotoPly(int16_t ply);
  // A move the user entered: stored as a new variation when it is new
  // (which makes the document dirty), played and shown.
  void MakeUserMove(Move move);
  // Auto-forward: a step every auto-forward interval until the line ends.
  void StartAutoForward();
  void EndAutoForward();
  CGameWindow* GameWindow() const;

  // Links to databases: the game leaves its database (and view) without
  // being saved there.
  void Unlink();
  // An engine's status line ('stat') or answer for this game.
  virtual void DoSearchResponseEvent(uint32_t eventID, char* text);

 private:
  void TurnBoard(Handle view);
  void WriteGameFile();
};

// Whether the object is a database document showing its window with
// per-game position data.
Boolean Is_DatabaseWindow(CObject* object);
// The game document hooks of the databases (GameDocHooks.cpp).
void InstallGameDocHooks();
