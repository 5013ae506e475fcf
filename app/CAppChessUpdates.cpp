// Bringing the open windows up to date after a setting changed.
#include "app/CAppChess.h"
#include "app/AppQuickDraw.h"
#include "app/CGameDoc.h"
#include "app/CGameWindow.h"
#include "chess/CChessObj.h"
#include "chess/ChessPrefs.h"
#include "app/Prefs.h"
#include "database/CDatabase.h"
#include "foundation/CList.h"
#include "framework/CWindow.h"
#include "toolbox/windows/Windows.h"

namespace {

constexpr int32_t kLayoutSleep = 15;

void InvalidateWhole(CWindow* window) {
  // This only marks the area as needing redraw; the drawing comes with the next update event.
  Rect port;
  GetPortBounds(window->GetMacPort(), &port);
  InvalWindowRect(window->GetMacWindow(), &port);
}

template <typename Visit>
void ForEachDirector(CList* directors, Visit visit) {
  // List items count from 1. The number is read again on each round, and a null list visits
  // nothing.
  for (int32_t i = 1; directors && i <= directors->GetNumItems(); ++i)
    visit(static_cast<CObject*>(directors->NthItem(i)));
}

}  // namespace

void CAppChess::UpdateGames() {
  ForEachDirector(itsDirectors, [](CObject* director) {
    auto* doc = dynamic_cast<CGameDoc*>(director);
    // This return leaves the lambda only, so the loop goes on with the next director.
    if (!doc || !doc->itsGame || !doc->GameWindow()) return;
    // The new style must be set before ShowPosition, which brings the window up to date from the
    // game.
    doc->itsGame->SetMoveStyle(GetPref(kPrefMoveStyle), GetPref(kPrefLetterSet));
    doc->GameWindow()->ShowPosition();
    InvalidateWhole(doc->GameWindow());
  });
}

void CAppChess::UpdateDatabases() {
  ForEachDirector(itsDirectors, [](CObject* director) {
    auto* db = dynamic_cast<CDatabase*>(director);
    CWindow* window = db ? db->GetWindow() : nullptr;
    if (!window) return;
    // Dawdle takes the sleep time by pointer, so it needs a variable; the value it leaves there is
    // not used.
    int32_t sleep = kLayoutSleep;
    window->Dawdle(&sleep);
    InvalidateWhole(window);
  });
}
