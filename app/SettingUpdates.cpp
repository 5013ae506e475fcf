/*
 * Walks the application's list of directors, picks out game documents or databases by
 * dynamic_cast, and applies the current settings to each before marking its window for redrawing.
 */
#include "app/SettingUpdates.h"

#include "app/CGameDoc.h"
#include "app/CGameWindow.h"
#include "app/Prefs.h"
#include "chess/CChessObj.h"
#include "database/CDatabase.h"
#include "foundation/CList.h"
#include "framework/CApplication.h"
#include "toolbox/windows/Windows.h"

namespace {

constexpr int32_t kLayoutSleep = 15;

void InvalidateWhole(CWindow* window) {
  Rect port;
  GetPortBounds(window->macPort, &port);
  InvalWindowRect(window->GetMacWindow(), &port);
}

template <typename Visit>
void ForEachDirector(Visit visit) {
  CList* directors = gApplication ? gApplication->itsDirectors : nullptr;
  // The list counts from 1; without an application or a list nothing is visited.
  for (int32_t i = 1; directors && i <= directors->GetNumItems(); ++i)
    visit(static_cast<CObject*>(directors->NthItem(i)));
}

}  // namespace

void UpdateGames() {
  ForEachDirector([](CObject* director) {
    auto* doc = dynamic_cast<CGameDoc*>(director);
    if (!doc || !doc->itsGame) return;
    // Set before ShowPosition, and also for a game whose window is not a CGameWindow.
    doc->itsGame->SetMoveStyle(GetPref(kPrefMoveStyle), GetPref(kPrefLetterSet));
    if (auto* window = dynamic_cast<CGameWindow*>(doc->GetWindow())) {
      window->ShowPosition();
      InvalidateWhole(window);
    }
  });
}

void UpdateDatabases() {
  ForEachDirector([](CObject* director) {
    auto* db = dynamic_cast<CDatabase*>(director);
    CWindow* window = db ? db->GetWindow() : nullptr;
    if (!window) return;
    int32_t sleep = kLayoutSleep;
    // Calling the idle step directly gets the layout done before the redraw is requested; the
    // sleep value it may change is dropped.
    window->Dawdle(&sleep);
    InvalidateWhole(window);
  });
}
