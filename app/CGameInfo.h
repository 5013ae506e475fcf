// The game header dialog: a modeless window that shows and edits a game's
// header and its opening comment, with the facts that cannot be edited
// (result, moves, opening, where the game is stored). The edits go into the
// game when the dialog closes, if any field was edited.
#pragma once

#include <string>

#include "framework/CDialogDir.h"

class CGameDoc;

class CGameInfo : public CDialogDir {
  DECLARE_CLASS(CGameInfo)

 public:
  CGameDoc* itsGameDoc;
  Boolean changed;  // a text field was edited
  CTask* lastTask;  // the fields' last undoable edit; owned

  void IGameInfo(CGameDoc* doc);
  // Takes the edits over into the game when a field was edited.
  void Dispose() override;
  void ProviderChanged(CCollaborator* provider, int32_t reason, void* info) override;
  // The fields' edits end here: the dialog keeps the last one.
  void Notify(CTask* task) override;

  // The text of an item, and setting it.
  std::string ItemText(int16_t item);
  void SetItemText(int16_t item, const std::string& text);

 private:
  void Fill();
  void TakeOver();
};
