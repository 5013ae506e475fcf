// The game window's changing panes: clocks, the captured pieces, set-up
// mode, and the moves and edits that reach it from its panes.
#include "app/CBoardPane.h"
#include "app/GamePrefs.h"
#include "app/CCapPane.h"
#include "app/CChessText.h"
#include "app/CClock.h"
#include "app/CGameDoc.h"
#include "app/CGameWindow.h"
#include "app/COpeningPane.h"
#include "app/CSetupPane.h"
#include "app/GameCommands.h"
#include "app/Prefs.h"
#include "chess/CChessObj.h"
#include "framework/CEditText.h"
#include "framework/CScrollPane.h"
#include "framework/widgets/CIconButton.h"

namespace {
// Shows and hides the panes that share the notation area and passes moves made in the window on to
// the document. A pane that opens takes its room from the notation text, and closing it gives the
// same number of pixels back, so both directions use the same constant. Set-up mode works
// differently: it hides the notation, captured pieces and tree, lays its own pane over them and
// shows them again at the end.
constexpr int16_t kClockRoom = 24;
constexpr int16_t kCapPaneHeight = 36;
constexpr int16_t kCapPaneRoom = 37;
constexpr int16_t kAnalysisRoom = 28;
}  // namespace

void CGameWindow::ToggleClocks() {
  // Even plies are White's turn and odd ones Black's: curPly 5 gives side 1, so Black's clock runs
  // and White's stops.
  const int side = Game()->curPly & 1;
  clocks[side]->Run(true);
  clocks[1 - side]->Run(false);
}

void CGameWindow::ShowClocks(Boolean show) {
  // The size changes only when the visibility does; a second call with the same value would
  // otherwise shift the notation by another 24 pixels.
  if (show != clocks[0]->IsVisible()) {
    const int16_t room = show ? kClockRoom : int16_t(-kClockRoom);
    const Rect delta{room, 0, 0, 0};
    notationText->ScrollPane()->ChangeSize(&delta, true);
    for (CClock* clock : clocks) show ? clock->Show() : clock->Hide();
  }
  ToggleClocks();
}

void CGameWindow::StopClocks() {
  for (CClock* clock : clocks) clock->Run(false);
}

void CGameWindow::SetClocks(ConstStr255Param) {}

// Only an edited notation is parsed back: the pane's text of a browsed
// game holds less than the game (the tags it was read with).
void CGameWindow::SaveNotes() {
  if (!notationText->editing) return;
  CGameDoc* doc = Document();
  __ForgetObject(doc->lastTask);
  CChessObj* game = Game();
  const int16_t before = game->curPly;
  notationText->ProcessText();
  ShowPosition();
  // Exactly one move was added while the engine plays, as from ply 20 to 21. It is taken back and
  // played again through MakeUserMove, the same way as a move on the board. The move is read
  // first, because after UndoMove it would no longer be the previous one.
  if (game->curPly == before + 1 && doc->enginePlays) {
    const ::Move move = game->PreviousMove();
    game->UndoMove();
    doc->MakeUserMove(move);
  }
}

void CGameWindow::PlayUserMove(::Move move) { Document()->MakeUserMove(move); }

void CGameWindow::SetupBoard() {
  if (setupPane && !setupPane->positionValid) return;
  const bool entering = setupPane == nullptr;
  if (CIconButton* button = Button(kSetupButton)) {
    button->SetEngaged(entering, true);
    button->SimulateClick();
  }
  if (entering) {
    savedNotationScroll = notationText->ScrollPane();
    savedNotationScroll->Hide();
    if (capPane) capPane->Hide();
    if (treePane) treePane->Hide();
    setupPane = new CSetupPane;
    // One pixel larger than the area at top and bottom: for a height of 300 the pane is 302 high
    // and runs from -1 to 301.
    setupPane->ISetupPane(notationPane, this, notationPane->width, int16_t(notationPane->height + 2), 0, -1,
                          sizElastic, sizElastic);
    setupPane->Refresh();
    LongRect interior;
    GetInterior(&interior);
    // The window keeps its size; the call lays its contents out again now that setupPane is set.
    ChangeSize(int16_t(interior.right), int16_t(interior.bottom));
    return;
  }
  CSetupPane* ending = setupPane;
  // Cleared before the pane goes, so InSetupMode already answers false while it is hidden and
  // disposed of.
  setupPane = nullptr;
  ending->Hide();
  ending->Dispose();
  savedNotationScroll->Show();
  if (capPane) capPane->Show();
  if (treePane) treePane->Show();
  // DoKeyDown steps through the game only while the notation text is the gopher.
  notationText->BecomeGopher(true);
  ShowPosition();
}

void CGameWindow::DoShowCapPieces(Boolean differenceOnly) {
  if (isPosSearchWindow || setupPane) return;
  // The tree and the analysis line use the same place at the foot, so both give way first.
  if (treePane) DoShowOpeningTree(0);
  if (analysisLine->IsVisible()) {
    analysisLine->Hide();
    GrowNotation(kAnalysisRoom);
  }
  int16_t mode = 0;
  if (capPane) {
    __ForgetObject(capPane);
    GrowNotation(kCapPaneRoom);
  } else {
    const int16_t fBottom = notationPane->height;
    capPane = new CCapPane;
    // For an area 300 high, the pane runs from 249 to 285 and leaves 15 pixels below it. The
    // notation gives up 37, one more than the pane's height.
    capPane->ICapPane(notationPane, this, int16_t(notationPane->width - 15), kCapPaneHeight, 0, fBottom - 51,
                      sizElastic, sizFixedBottom, differenceOnly);
    GrowNotation(-kCapPaneRoom);
    capPane->ShowPosition();
    capPane->Refresh();
    mode = differenceOnly ? 2 : 1;
  }
  if (CIconButton* button = Button(kCapturedButton)) {
    button->SetEngaged(capPane != nullptr, true);
    button->SimulateClick();
  }
  // Remembers 0 for closed, 1 for all captured pieces and 2 for the difference only.
  SetPref(kPrefCapturedPane, mode);
}
