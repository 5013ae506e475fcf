// The opening tree at the foot of the game window's notation: shown,
// hidden and resized.
#include <algorithm>

#include "app/CChessText.h"
#include "app/CGameWindow.h"
#include "app/COpeningPane.h"
#include "app/GameCommands.h"
#include "app/GamePrefs.h"
#include "app/Prefs.h"
#include "database/CDatabase.h"
#include "database/CGameIndex.h"
#include "database/DBInfo.h"
#include "database/DatabaseWindow.h"
#include "foundation/CList.h"
#include "framework/CApplication.h"
#include "framework/CEditText.h"
#include "framework/CScrollPane.h"
#include "framework/widgets/CIconButton.h"

namespace {

// COpDragPane.cpp and COpeningPane.cpp hold the same 13 pixels; the drag, the pane's row count and
// the room taken here agree only while all three match.
constexpr int16_t kRowHeight = 13;
// The pane is created one pixel taller than rows plus this, which gives the 48 that COpeningPane
// subtracts to count its rows.
constexpr int16_t kTreeRoom = 47;       // the tree's height beyond its rows
constexpr int16_t kMinNotation = 26;    // the notation keeps two lines at least
constexpr int16_t kAnalysisRoom = 28;
constexpr int16_t kDefaultRows = 4;
// Games-folder rows: a database with opening statistics, selected in the
// database-list window.
constexpr int16_t kListedTree = 0x40 | 0x04 | 0x20;

}  // namespace

// An open database counts once it has a window, even a hidden one, and an index with opening
// statistics. Failing that, one row of the database list with all three bits of kListedTree is
// enough.
bool CanShowTree() {
  CList* directors = gApplication ? gApplication->itsDirectors : nullptr;
  for (int32_t i = 1; directors && i <= directors->GetNumItems(); ++i) {
    auto* db = dynamic_cast<CDatabase*>(directors->NthItem(i));
    if (db && db->dbWindow && db->gameIndex && db->gameIndex->hasOpeningFile) return true;
  }
  return std::any_of(gDBList.begin(), gDBList.end(),
                     [](const DBInfo& row) { return (row.flags & kListedTree) == kListedTree; });
}

// A tree already shown keeps the command enabled even when no database offers statistics any more,
// so that it can still be closed.
Boolean CGameWindow::TreeCommandEnabled() {
  return !isPosSearchWindow && !setupPane && (treePane || CanShowTree());
}

// A row count of 0 asks DoShowOpeningTree to close the tree. A stored count of zero or less would
// mean the same, so it is replaced by the default when opening.
void CGameWindow::ToggleOpeningTree() {
  const int16_t rows = GetPref(kPrefTreeRows);
  DoShowOpeningTree(treePane ? int16_t(0) : rows > 0 ? rows : kDefaultRows);
}

// Shows, hides or resizes the tree according to its present state: a positive count opens a
// missing tree or resizes a present one, while zero or less closes it. Dragging the strip down
// past the last row therefore closes the tree.
void CGameWindow::DoShowOpeningTree(int16_t rows) {
  if (isPosSearchWindow || setupPane) return;
  CScrollPane* scroll = notationText->ScrollPane();
  if ((treePane && rows > 0) || (!treePane && rows <= 0)) {
    if (!treePane || rows == treePane->visibleRows || rows <= 0 || treePane->visibleRows <= 0) return;
    // Growth stops where the notation would fall below kMinNotation. With 4 rows and a notation
    // 100 high, (100 - 26) / 13 gives 5 more, so a request for 12 rows ends at 9 and grow is 65.
    const int16_t most = int16_t(treePane->visibleRows + (scroll->height - kMinNotation) / kRowHeight);
    const int16_t grow = int16_t(kRowHeight * (std::min(rows, most) - treePane->visibleRows));
    if (grow == 0) return;
    // Only the top edge moves, up when grow is positive, so the foot of the tree stays put while
    // the notation gives up the same height.
    const Rect up{int16_t(-grow), 0, 0, 0};
    treePane->ChangeSize(&up, true);
    GrowNotation(int16_t(-grow));
    notationPane->Refresh();
    return;
  }
  if (capPane) DoShowCapPieces(false);
  if (analysisLine->IsVisible()) {
    analysisLine->Hide();
    GrowNotation(kAnalysisRoom);
  }
  if (CIconButton* button = Button(kTreeButton)) {
    // treePane still holds its old value here: null means that the tree is about to appear.
    button->SetEngaged(treePane == nullptr, true);
    button->SimulateClick();
  }
  if (treePane) {
    // Must come before the pane is released, since its row count tells how much room to give back.
    // For 4 rows that is 13 * 4 + 47 = 99, just what opening took.
    GrowNotation(int16_t(kRowHeight * treePane->visibleRows + kTreeRoom));
    __ForgetObject(treePane);
  } else {
    const int16_t fBottom = notationPane->height, fRight = notationPane->width;
    const int16_t h = int16_t(kRowHeight * rows + kTreeRoom);
    treePane = new COpeningPane;
    // For 4 rows h is 99 and the pane 100 high, from which COpeningPane works out (100 - 48) / 13
    // = 4 rows again.
    treePane->IOpeningPane(notationPane, this, int16_t(fRight + 2), int16_t(h + 1), -1, fBottom - h - 15,
                           sizElastic, sizFixedBottom);
    GrowNotation(int16_t(-h));
    treePane->ShowPosition();
    treePane->Refresh();
  }
  SetPref(kPrefTreeShown, treePane != nullptr);
}
