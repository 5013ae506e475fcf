// The document of one game: its game object, the file or database the game
// came from, and the engine replies meant for it. Until the game window
// exists the game shows as its text in a plain read-only text window.
#pragma once

#include "framework/CDisplayText.h"

class CChessObj;
class CDatabase;

class CGameDoc : public CDisplayText {
  DECLARE_CLASS(CGameDoc)

 public:
  CChessObj* itsGame;      // owned
  CDatabase* itsDatabase;  // the database the game belongs to, or null
  int32_t gameNumber;      // its number there

  // A new game; the window shows once a file is opened or NewFile runs.
  void IGameDoc(CDirectorOwner* application, Boolean positionSearch);
  void Dispose() override;
  void NewFile() override;
  // The file's game text shown, titled by the file's name.
  void OpenFile(FSSpec* spec) override;
  // Closes for good (the text window would only hide); recorded in the
  // window memory when the application quits.
  Boolean Close(Boolean quitting) override;
  // An engine's status line ('stat') or answer for this game.
  virtual void DoSearchResponseEvent(uint32_t eventID, char* text);

 private:
  void ShowText(ConstStr255Param title, Handle text);
};
