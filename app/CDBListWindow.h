// The database-list window: column titles, the games-folder list and a
// footer with the totals of the selected databases. Its width is fixed;
// its height keeps whole rows.
#pragma once

#include "framework/CWindow.h"

class CDBListPane;
class CEditText;

class CDBListWindow : public CWindow {
  DECLARE_CLASS(CDBListWindow)

 public:
  static constexpr int16_t kWindowID = 340;
  static constexpr int kColumns = 5;

  CEditText* columnTitles[kColumns];
  CDBListPane* dbList;
  // The count line, an empty field, undeleted games, deleted games, size.
  CEditText* footerFields[kColumns];
  int32_t shownDBs, shownGames, shownDeleted;

  void IDBListWindow(int16_t resID, CDirector* director);
  // Keeps the window's place in the preferences.
  void Dispose() override;
  // The footer brought up to date with the totals.
  void Dawdle(int32_t* maxSleep) override;
  void ChangeSize(int16_t width, int16_t height) override;
};
