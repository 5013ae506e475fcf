// The options of a position search beside the set-up window's board: how
// each colour's pieces and pawns are compared, relaxations, either colour,
// castling and game-feature conditions and a sequence of moves that must
// follow. Search writes them with the board's position into the database
// window's filter; Cancel leaves the filter as it was.
#pragma once

#include "framework/CPane.h"

class CPosSearchWindow;
struct PosFilter;

// Commands of the pane.
enum : int32_t {
  cmdPosSearch = 100,
  cmdPosCancel = 101,
  cmdPosSetupBoard = 414,
  cmdWhiteComparison = 9344,
  cmdWhiteCastling = 9345,
};

class CPosPane : public CPane {
  DECLARE_CLASS(CPosPane)

 public:
  PosFilter* itsFilter;  // the database window's first filter (not owned)

  // The supervisor is the set-up window. The controls show the filter
  // when it is valid, else the defaults.
  void IPosPane(CView* enclosure, CBureaucrat* supervisor, int16_t aWidth, int16_t aHeight, int32_t anHEncl,
                int32_t aVEncl, SizingOption aHSizing, SizingOption aVSizing, PosFilter* posFilter);
  // The filter filled from the board and the controls.
  void ProcessValues();
  void DoCommand(int32_t command) override;

 private:
  CPosSearchWindow* Window() const;
  CView* Item(int16_t item);
  int16_t Value(int16_t item);
  void SetValue(int16_t item, int16_t value);
  void ShowFilter();
  // The three buttons with their commands (or none while the board is set
  // up), Search the default.
  void EnableButtons(bool enable);
  void ToggleBoardSetup();
};
