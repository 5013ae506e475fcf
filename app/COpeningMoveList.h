// The rows of the opening tree: one per move played from the game's
// position, with its games, share, score and results. A click plays the
// row's move; an Option-click opens the game behind a single-game row.
#pragma once

#include "framework/CListPane.h"

class CGameDoc;
struct MoveStatsSet;

class COpeningMoveList : public CListPane {
  DECLARE_CLASS(COpeningMoveList)

 public:
  enum : int32_t { kClickCommand = 7700 };

  MoveStatsSet* stats;  // the pane's; not owned
  CGameDoc* gameDoc;    // the window's document; not owned
  Boolean clearing;     // every row draws empty

  void IOpeningMoveList(CView* enclosure, CBureaucrat* supervisor, int16_t aWidth, int16_t aHeight,
                        CGameDoc* doc);
  void DoCommand(int32_t command) override;
  void DrawRow(int32_t row) override;

 private:
  void OpenRowGame(int32_t row);
};
