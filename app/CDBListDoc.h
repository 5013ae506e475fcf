// The database-list window's document: at most one (gDBListDoc), not a
// file of its own. It prints the list, exports it as text, and runs the
// index commands on the rows selected in its window.
#pragma once

#include "framework/CDocument.h"

class CDBListWindow;

class CDBListDoc : public CDocument {
  DECLARE_CLASS(CDBListDoc)

 public:
  CDBListWindow* listWindow;

  // The window ('WIND' 340) with the list as the main pane.
  void IDBListDoc();
  void Dispose() override;
  void DoCommand(int32_t command) override;
  void UpdateMenus() override;
  // Remembered for reopening when the application quits.
  Boolean Close(Boolean quitting) override;
  // The list as text: per row its name (members indented), type, games,
  // deleted games and size, separated by tabs.
  Boolean DoSaveAs(FSSpec* spec) override;
  // The list's rows redrawn (-1: made anew).
  void UpdateItem(int32_t n);
};

extern CDBListDoc* gDBListDoc;

// The database-list window made when there is none and brought to the
// front; with the Option key held the games folder is rescanned whole.
void ShowDBList();

struct DBListTotals {
  int32_t databases = 0;
  int32_t games = 0;
  int32_t deleted = 0;
  int64_t kb = 0;
};
// Totals over the database rows selected in the database-list window, or
// over every database row when none is; true when none is selected.
bool CountDBList(DBListTotals* totals);
