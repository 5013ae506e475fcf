// The chess application: the framework's application object with the
// program's start-up and shutdown, its menus and commands, the opening of
// documents, the window memory and the Apple events. Its state lives in
// globals (AppGlobals.h, Prefs.h).
#pragma once

#include "framework/CApplication.h"

class CDatabase;
class CDocument;
class CObject;

class CAppChess : public CApplication {
  DECLARE_CLASS(CAppChess)

 public:
  // The chain of command (CAppChessMenus.cpp).
  void DoCommand(int32_t command) override;
  void UpdateMenus() override;
  // Apple events (CAppChessEvents.cpp).
  void DoAppleEvent(CAppleEvent* event) override;
  void Suspend() override;
  void Resume() override;
  // Forgets the window memory, then closes the windows from the front; each
  // closing document records itself anew.
  Boolean Quit() override;
  void InitMemory(int16_t masters, int32_t aRainyDayFund, int32_t aCriticalBalance, int32_t aToolboxBalance) override;
  // Folders, preferences, language, fonts, sample games, developer marker.
  void SetUpFileParameters() override;
  // The menus, the engine and language menus, the games-folder list.
  void SetUpMenus() override;
  // The opening book and the play log.
  void StartUpAction(int16_t numPreloads) override;
  // Saves the preferences.
  void Exit() override;
  // A new untitled game.
  void CreateDocument() override;
  // OpenDoc(spec, 0x180), or a new game for none; the result in gLastDoc.
  void OpenDocument(FSSpec* spec) override;
  // Releases the preferences and the application's windows.
  void Dispose() override;

  void LoadPrefs();
  void SavePrefs();
  // Switches to the language file `name` of the Languages folder (empty:
  // the built-in language). While running, closes every window first (one
  // refusing stops it) and reopens the remembered ones afterwards.
  void SetLanguage(ConstStr255Param name);

  // Opening documents (CAppChessOpen.cpp). flags: 0x80 show a database's
  // window, 0x100 the file may be missing and is then made. *opened is
  // set when a new database document was made.
  CDocument* OpenDoc(FSSpec* spec, int16_t flags, Boolean* opened);
  CDatabase* OpenDatabase(FSSpec* spec, int32_t unused, Boolean show, Boolean mayCreate, Boolean* opened);
  CDocument* FindDocumentFromFile(const FSSpec* spec);
  // Asks for a name and type and makes an empty database in its window;
  // null when cancelled.
  CDatabase* NewDatabase();
  // The new-database save dialog with its type pop-up; the type chosen is
  // kept in the preferences. False when cancelled.
  Boolean PickDatabaseName(FSSpec* spec);

  // Window memory (WindowMemory.cpp): `document` closing as the
  // application quits records itself.
  void NotifyClose(CObject* document);
  void OpenOldWindows();
  void DoOpenApp();

  // A UCI engine's status line ('stat') or answer for the game document
  // whose game's active engine is `engine`; dropped when none is.
  void DoUCIEvent(uint32_t eventID, char* text, CObject* engine);
  // The engine-match dialog, made the first time; the argument is not used.
  void HostMatch(class CGameDoc* doc);
};
