// The document of one game: the game object, the window that shows it, and
// the game's home, which is a game of a database, a single-game file or
// nothing (a new game). It decides where a save goes, whether closing must
// ask, how a loaded game is first shown, and steps to the neighbouring
// games of the list the game was opened from.
#pragma once

#include <string>

#include "chess/ChessTypes.h"
#include "framework/CDocument.h"

class CAutoForwardChore;
class CChessObj;
class CDatabase;
class CGameWindow;
class CHostMatch;
class CTimeoutChore;

class CGameDoc : public CDocument {
  DECLARE_CLASS(CGameDoc)

 public:
  CChessObj* itsGame;           // owned; replaced whole by SetGame
  CDatabase* itsDatabase;       // the database holding the game, or null
  CHostMatch* itsHostMatch;     // the engine match played here, or null; owned
  int32_t gameNo;               // its number there; -1 while not stored there
  CDatabase* itsViewDatabase;   // the view the game was opened through, or null
  int32_t listGameNo;           // the game's number in the list it came from; -1 none
  int32_t listRow;              // its row there as last found; -1 unknown
  Boolean isNewGame;            // made from the new-game text
  Boolean enginePlays;          // play mode
  Boolean userStepped;          // the user moved through the game since the last search
  Boolean analysing;            // continuous analysis
  Boolean autoForward;          // stepping through the game by itself
  Boolean enginesChosen;        // the game's engines were chosen for this document
  Boolean engineVsEngine;       // the engines play each other
  Boolean drawOffered;          // the user offers a draw with the next move
  Boolean annotating;           // an annotation run is in progress
  CAutoForwardChore* itsAutoForwardChore;  // owned while auto-forward runs
  CTimeoutChore* itsTimeoutChore;          // watches a pending engine search
  int16_t searchKind;           // 0 none, 1 move, 2 analysis, 3 annotation
  int16_t playTimeItem;         // time-control menu item for engine moves
  int16_t analysisTimeItem;     // and for analysis and annotation
  int16_t annotStart, annotEnd;  // plies of the annotation run
  char engineStatus[256];       // the engine's last status line
  Move lastLine[12];            // the engine's line for the previous annotated position
  int32_t lastScore;            // its score, centipawns from White's side
  int16_t lastResult;
  Handle searchState;           // GameState where the pending search started
  uint64_t analysedHash;        // position the running analysis started from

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

  // Engine play, analysis and annotation (CGameDocEngine.cpp). Kinds: 1
  // move, 2 analysis, 3 annotation.
  void DoSearch(int16_t kind);
  void SetUpSearch();
  // An engine's status line ('stat') or answer for this game.
  virtual void DoSearchResponseEvent(uint32_t eventID, char* text);
  void DoSearchResponse(const char* text);
  // 0 deadline passed, 1 user interrupt, 2 stop at once, 3 grace expired.
  void CancelSearch(int16_t how);
  void Analyze(Boolean on);
  Boolean Annotate(Boolean ask);
  Boolean ConfirmAnnotate(Boolean withRange);
  // The engine commands and menus (CGameDocEngineCommands.cpp); false for
  // any other command or menu item.
  Boolean DoEngineCommand(int32_t command);
  void UpdateEngineMenus();

 private:
  void TurnBoard(Handle view);
  void WriteGameFile();
  void EndSearch();
  void ForgetTimeout();
  // A move of the opening tree for the current position, from the
  // window's tree or a hidden one made for the question; "" when none.
  std::string BookMove();
  void PlayEngineMove(Move move, int16_t result);
  void EngineEndsGame(int16_t result, int16_t status);
  void GameEnded(int16_t result);
  void AnnotationAnswer(const Move* line, int32_t score, int16_t result);
  void ContinueWith(int16_t kind);
};

// The annotation range last chosen, in plies; 1000 stands for the end of
// every game.
extern int16_t lastAnnotStartMovNo;
extern int16_t lastAnnotEndMovNo;

// Whether the object is a database document showing its window with
// per-game position data.
Boolean Is_DatabaseWindow(CObject* object);
// The game document hooks of the databases (GameDocHooks.cpp).
void InstallGameDocHooks();
