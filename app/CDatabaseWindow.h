// The window of a database document: a toolbar with the database's status
// area, the search pane with five search fields and the column buttons,
// the database-list pane on the left, the game list, the game view below
// it (a preview of the selected game or the move statistics of a position
// search) and a footer with counts, statistics and a progress bar.
//
// The database reaches its window through the DatabaseWindow interface
// (database/DatabaseWindow.h), which `link` implements.
#pragma once

#include "app/DBWindowLink.h"
#include "framework/CDialogWindow.h"

class CDatabase;
class CDatabasePane;
class CDatabaseResults;
class CDBDialogText;
class CDBHeader;
class CDBListPane;
class CDBToolbar;
class CDBDragPane;
class CDragPane;
class CEditText;
class CGameViewChore;
class COpeningMovesIconButton;
class CPane;
class CPosGameDoc;
class CProgressBar;
class CScrollPane;
class CTextButton;
class CWASTEText;
struct PosFilter;

class CDatabaseWindow : public CDialogWindow {
  DECLARE_CLASS(CDatabaseWindow)

 public:
  static constexpr int16_t kWindowID = 870;
  static constexpr int kColumns = 5;

  int16_t placeSlot;
  CDBToolbar* toolbar;
  CDatabasePane* searchPane;
  CDBHeader* dbHeader;
  CDBListPane* dbListPane;
  CDBDialogText* searchFields[kColumns];
  CTextButton* sortButtons[kColumns];
  int16_t columnPositions[kColumns];  // thousandths of the search pane's width
  COpeningMovesIconButton* openingMovesButton;
  CDatabaseResults* gameList;
  CDBDragPane* dbDragPane;
  CDragPane* dragPane;
  CScrollPane* gameViewFrame;
  CWASTEText* gameView;
  CGameViewChore* gameViewChore;  // pending preview refresh, or null
  PosFilter* posFilters;          // the first of the chain, owned
  CPosGameDoc* posSetup;          // the open position-search set-up, or null
  int16_t dbListWidth;            // 0 hidden
  int16_t gameViewHeight;         // 0 hidden
  int32_t shownGameNo;            // the game the view shows, -1 none
  CEditText* countText;
  CEditText* statsText;
  CEditText* timeText;
  CProgressBar* progressBar;
  int16_t lastPercent;
  int16_t sortIndex;      // the sort button shown pressed, -1 none
  int32_t lastSelCount;   // selected rows when the statistics were last made
  uint32_t opStartTicks;  // start of the running operation, 0 none
  DBWindowLink link;

  // The database's window, from 'WIND' windowResID; the database stays its
  // supervisor.
  void IDatabaseWindow(int16_t windowResID, CDatabase* aSupervisor);
  void Dispose() override;
  CDatabase* Database() const;

  // Layout (CDatabaseWindow.cpp).
  // The window shows `db` (null or the current one: kept).
  void SetDatabase(CDatabase* db);
  // Width of the database list: 0 hides it; 1..198 narrow; 199..369 snap
  // to 198; 370 and more show every column (404).
  void SetDBList(int16_t width);
  // Height of the game view: 0 hides it; at least 132 pixels of the
  // interior stay above it.
  void SetGameView(int16_t height);
  void PlaceWindow();
  // The height snapped to whole game-list rows.
  void SetWholeLines();
  void UpdateStatusIcons();
  // Every pane drawn anew, now.
  void RedrawNow();
  // The height is snapped to whole rows of the game list.
  void ChangeSize(int16_t width, int16_t height) override;

  // The preview (CDatabaseWindowPreview.cpp): the game view follows the
  // selection; a pending refresh runs once after the current event.
  void ShowGameView();
  void ScheduleGameView();

  // Commands and results (CDatabaseWindowCommands.cpp).
  void DoCommand(int32_t command) override;
  void UpdateMenus() override;
  // Typing in a search field can be undone but leaves the database clean.
  void Notify(CTask* task) override;
  void DoKeyDown(char character, unsigned char keyCode, EventRecord* event) override;
  void Dawdle(int32_t* maxSleep) override;
  void DispatchCursor(Point where, RgnHandle mouseRgn) override;
  // The toolbar button of `command` pressed (1) or normal (0), with a click
  // shown on it.
  void ShowCommand(int32_t command, int16_t state);
  void SetSortType(int16_t type);
  void ShowSearchResults();
  // The five search texts in the order the search reads them.
  void GetSearchTexts(char texts[kColumns][256]);
  // Whether a command of the window's menus and toolbar is enabled now,
  // and whether its button shows pressed (its item checked).
  bool CommandState(int32_t command, bool* pressed);

  // Statistics and progress (CDatabaseWindowStats.cpp).
  void ShowStats();
  void ShowMoveStats();
  void ShowProgress(int16_t kind, int32_t done, int32_t total);

 private:
  void BuildToolbar(int16_t right);
  void BuildSearchPane(int16_t right);
  void BuildDatabaseList(int16_t bottom);
  void BuildGameList(int16_t right, int16_t bottom);
  void BuildGameView(int16_t right, int16_t bottom);
  void BuildFooter(int16_t right, int16_t bottom);
  void Search(int16_t mode);
  void ClearSearch();
  void SortByColumn(int16_t column);
  void SetListMode(int16_t mode);
  void SaveLayout();
  void ToggleGameView();
  void ToggleDatabaseList();
  void UpdateToolbar();
  bool Busy() const;
};

// The cascade slot counts of the open database windows and the slot given
// last: a window takes the first free slot, or the one after the last
// given when all four are in use.
int16_t TakeCascadeSlot();
void ReleaseCascadeSlot(int16_t slot);

// A window's position filters form a chain from `posFilters`: a new zeroed
// link, and the links after the first released.
PosFilter* NewPosFilter();
void ForgetFurtherFilters(PosFilter* first);
