// The document behind a database window's position-search set-up window.
// It belongs to the database, so that it closes with it, and tells the
// database window when it ends.
#pragma once

#include "framework/CDirector.h"

class CChessObj;
class CDatabaseWindow;
class CPosSearchWindow;

class CPosGameDoc : public CDirector {
  DECLARE_CLASS(CPosGameDoc)

 public:
  CDatabaseWindow* itsDBWindow;

  // The set-up window for the database window's filter, in front of it.
  void IPosGameDoc(CDatabaseWindow* databaseWindow);
  void Dispose() override;
  CPosSearchWindow* Window() const;
  // 414 goes to the options pane.
  void DoCommand(int32_t command) override;
};

// Opens the database window's set-up window, or brings it to the front.
void SetupPosSearch(CDatabaseWindow* databaseWindow);
// Whether the game stands at ply 0 of the standard start: a search from
// there is a search by moves from the start.
bool AtStandardStart(CChessObj* game);
