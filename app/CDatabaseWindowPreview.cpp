// The game view below the list: a preview of the first selected game, or
// the move statistics of a position search when no game is selected. It
// is refreshed once after the event that changed the selection.
#include "app/CDatabaseResults.h"
#include "app/CDatabaseWindow.h"
#include "app/DBWindowPanes.h"
#include "database/CDatabase.h"
#include "foundation/MemoryUtils.h"
#include "framework/CApplication.h"
#include "framework/CScrollPane.h"
#include "framework/CWASTEText.h"
#include "toolbox/memory/MacMemory.h"
#include "toolbox/text/Fonts.h"

namespace {
constexpr int16_t kPreviewSize = 12;
}  // namespace

void CDatabaseWindow::ScheduleGameView() {
  // A chore already waiting will read the selection when it runs, so several changes within one
  // event cost a single refresh.
  if (gameViewChore || !gApplication) return;
  gameViewChore = new CGameViewChore;
  gameViewChore->window = this;
  gApplication->AssignUrgentChore(gameViewChore);
}

void CDatabaseWindow::ShowGameView() {
  if (gameViewHeight == 0) return;
  CDatabase* db = Database();
  const bool busy = Busy();
  // The first selected row, or -1 when nothing is selected, when the row lies past the matches, or
  // when the list shows names, whose rows are not games.
  const int32_t s = db->listMode == 0 && gameList->CurSelect(0) < db->nMatches ? gameList->CurSelect(0) : -1;
  const bool empty = gameView->GetLength() == 0;
  if (!busy && s < 0 && db->nMatches > 0 && shownGameNo == -1 && db->moveStats && empty) {
    ShowMoveStats();
    return;
  }
  if (!busy && s >= 0) {
    const int32_t g = db->MatchingGame(s);
    // The same game is not laid out again, which keeps the user's scroll position.
    if (g == shownGameNo) return;
    shownGameNo = g;
    Handle styles = nullptr;
    Handle text = db->MakeGameViewText(g, &styles);
    // Recalculation is held off while text and styles change, so the layout is not worked out for
    // each step; the former setting is put back afterwards.
    const Boolean inhibited = gameView->InhibitRecal(true);
    {
      // The text is passed by its bare address, so its block must not move during the call.
      HandleLock lock(text);
      gameView->SetTextPtr(*text, int32_t(GetHandleSize(text)));
    }
    if (styles) {
      gameView->SetTheStyleScrap(0, gameView->GetLength(), styles, false);
    } else {
      gameView->SetFontNumberAll(applFont);
      gameView->SetFontSizeAll(kPreviewSize);
      gameView->SetFontStyleAll(normal);
    }
    gameView->InhibitRecal(inhibited);
    DisposeHandle(text);
    if (styles) DisposeHandle(styles);
    gameViewFrame->Refresh();
    LongPt home;
    gameView->GetHomePosition(&home);
    gameView->ScrollTo(&home, false);
    gameList->RefreshRow(s);
    db->dirty = false;
    return;
  }
  if (!busy && s < 0 && shownGameNo < 0 && (db->moveStats || empty)) return;
  // Reached when busy or when the selection has gone. Forgetting the game number makes the same
  // game count as new next time, and an emptied view lets a later call bring back the move
  // statistics.
  gameView->SetTextPtr("", 0);
  shownGameNo = -1;
}
