// The opening tree at the foot of a game window: for the game's position,
// the moves played from it in a tree database, read from that database's
// opening statistics, with a header of games and score, the opening name
// below, and a strip along the top that resizes it.
#pragma once

#include <string>

#include "framework/CPane.h"

class CColorLabel;
class CDatabase;
class CEditText;
class CGameWindow;
class COpDragPane;
class COpeningMoveList;
struct MoveStatsSet;

class COpeningPane : public CPane {
  DECLARE_CLASS(COpeningPane)

 public:
  enum : int32_t { kShowDatabaseCommand = 7703 };

  CDatabase* treeDatabase;  // bound on first use; the pane is one of its openingPanes
  CColorLabel* titleLabel;
  CColorLabel* gamesLabel;
  CColorLabel* scoreLabel;
  COpeningMoveList* moveList;
  CEditText* nameLine;
  COpDragPane* dragStrip;
  int16_t visibleRows;  // (height - 48) / 13
  MoveStatsSet* stats;  // owned

  // The supervisor must be the game window.
  void IOpeningPane(CView* enclosure, CBureaucrat* supervisor, int16_t aWidth, int16_t aHeight, int32_t anHEncl,
                    int32_t aVEncl, SizingOption aHSizing, SizingOption aVSizing);
  void Dispose() override;
  void DoCommand(int32_t command) override;
  void ChangeSize(const Rect* delta, Boolean redraw) override;

  // The tree of the game's current position, redrawn.
  void ShowPosition();
  // Binds the tree database on first use and fills `stats`.
  void GetMoveStats();
  // A book move drawn at random, weighted by games; "" when none.
  std::string GetRandomMove();
  // The list shown empty.
  void Clear();

 private:
  CGameWindow* Window() const;
  void FindTreeDatabase();
  void ShowLabels();
};

// A database shown in a visible window with opening statistics.
bool IsTreeDatabase(CObject* object);
