// The window of a game document: a toolbar across the top, the board on
// the left, and on the right the notation with a message line, the opening
// label and, one at a time, the captured pieces or the engine's analysis
// line at its foot; two clocks and the set-up pane can show inside the
// notation area. It keeps title, message line and buttons in step with the
// game, follows keys and the mouse wheel, and sizes itself so that the
// board has whole pixels per square.
#pragma once

#include "app/AppQuickDraw.h"
#include "app/BoardOwner.h"
#include "framework/CDialogWindow.h"
#include "toolbox/events/Events.h"

class CBoardPane;
class CCapPane;
class CChessText;
class CClock;
class CEditText;
class CGameDoc;
class CGameInfo;
class CIconButton;
class COpeningPane;
class CPrintPane;
class CPane;
class CScrollPane;
class CSetupPane;
class CTooltip;
class CToolbarPane;

class CGameWindow : public CDialogWindow, public BoardOwner {
  DECLARE_CLASS(CGameWindow)

 public:
  int16_t placementSlot;
  CToolbarPane* toolbar;
  CTooltip* tooltip;
  CBoardPane* boardPane;
  CPane* notationPane;
  CChessText* notationText;
  CCapPane* capPane;  // or null
  COpeningPane* treePane;  // or null
  CPrintPane* printPane;   // hidden; the document's main pane, which prints the game
  CEditText* analysisLine;
  CGameInfo* gameInfoDialog;  // once opened
  CClock* clocks[2];          // White's, Black's
  CEditText* messageLine;
  CEditText* ecoLabel;
  int16_t toolbarHeight;
  CSetupPane* setupPane;            // in set-up mode, else null
  CScrollPane* savedNotationScroll;  // hidden while in set-up mode; not owned
  Boolean isPosSearchWindow;
  int32_t lastForwardTick;
  Boolean twinMark;  // the opening label ends with "="

  // Builds the window from 'WIND' windowID for its game document.
  void IGameWindow(int16_t windowID, Boolean isFloating, CDesktop* desktop, CDirector* supervisor,
                   Boolean showNow);
  void PlaceNewWindow();
  // Keeps the rectangle, the board size and the tree rows in the
  // preferences.
  void Dispose() override;
  void Close() override;

  CGameDoc* Document() const;
  CChessObj* Game() const;

  void GetWindowTitle(Str255 title);
  void SetWindowTitle();
  // The game's position everywhere in the window.
  void ShowPosition() override;
  void ShowMessage() override;
  void SaveNotes() override;
  void ToggleClocks();
  void ShowClocks(Boolean show);
  void StopClocks();
  void SetClocks(ConstStr255Param text);
  void SetupBoard();
  // Turns the board round; with remember the preference keeps the new side.
  void FlipBoard(Boolean remember);
  void DoShowCapPieces(Boolean differenceOnly);
  // The opening tree (CGameWindowTree.cpp): rows above 0 opens it with as
  // many rows or resizes the open tree, 0 or less closes it.
  void DoShowOpeningTree(int16_t rows);
  // Command 419: closes the tree, or opens it with the remembered rows.
  void ToggleOpeningTree();
  // Not in a position-search window or set-up mode, and the tree is open
  // or can be shown.
  Boolean TreeCommandEnabled();
  CIconButton* Button(int16_t iconID) const;

  // Idle update of the buttons, the tooltip and the position-twin mark;
  // a sleep of -1 updates without drawing.
  void Dawdle(int32_t* maxSleep) override;
  void GetTrimSize(int16_t* width, int16_t* height);
  void ChangeSize(int16_t width, int16_t height) override;
  void Zoom(int16_t part) override;
  void DoKeyDown(char character, unsigned char keyCode, EventRecord* event) override;
  void DoAutoKey(char character, unsigned char keyCode, EventRecord* event) override;
  // Commands (CGameWindowCommands.cpp).
  void DoCommand(int32_t command) override;
  void UpdateMenus() override;

  // BoardOwner.
  CChessObj* BoardGame() override { return Game(); }
  CBoardPane* GetBoardPane() override { return boardPane; }
  Boolean GameLocked() override;
  void MarkGameDirty() override;
  void PlayUserMove(::Move move) override;
  Boolean IsPosSearchWindow() override { return isPosSearchWindow; }
  Boolean InSetupMode() override { return setupPane != nullptr; }
  int16_t GetSetupPiece() override;
  void SetSetupPiece(int16_t piece) override;
  void ShowSetupPosition() override;
  void SetOpeningLabel(ConstStr255Param text) override;
  CBureaucrat* SavedNotationScroll() override;

  // The notation text grows (positive) or shrinks at its foot.
  void GrowNotation(int16_t pixels);

 private:
  void MakeToolbar();
  void MakeNotationArea();
  void ShowOpeningLabel();
  void UpdateButtons(Boolean redraw);
  void UpdateTooltip();
  void UpdateTwinMark();
  void ShowParseError();
  // End auto-forward and note that the user stepped.
  void EndAutoForward();
  void StepVariation(int16_t target);
};

// Some database with a window has opening statistics, or the database list
// has one selected (CGameWindowTree.cpp).
bool CanShowTree();

// The mouse-wheel handler of game windows (CGameWindowInput.cpp).
OSStatus DoGameWheel(EventHandlerCallRef handlerCall, EventRef event, void* window);
