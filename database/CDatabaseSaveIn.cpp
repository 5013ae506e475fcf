// Adding the selected games of a database to another one.
#include "database/CDatabase.h"
#include "database/SaveHooks.h"
#include "database/formats/CViewBase.h"
#include "foundation/Failure.h"

namespace {
// Opens the database at a given spec and appends this one's selected, undeleted games to it, or
// passes the whole source to a view in one call. Copying runs as two operations side by side, a
// read-out here and an add in the target. A cancel stops the loop but keeps the games already
// added.
constexpr int16_t kOpReadOut = 6;

// A view takes all of a database, or of a view showing its members' games
// as they are, as member references instead of game by game.
bool TakesAsMembers(CViewBase* view, CDatabase* source) {
  // Null when the source is no view; an enumerated view is refused and goes game by game.
  auto* sourceView = dynamic_cast<CViewBase*>(source);
  if (!view || (sourceView && sourceView->enumerated)) return false;
  return gDatabaseSaveHooks.allRowsSelected && gDatabaseSaveHooks.allRowsSelected(source);
}
}  // namespace

void CDatabase::DoSaveIn(const FSSpec& spec) {
  bool wasOpen = false;
  CDatabase* target = gDatabaseSaveHooks.openDatabase ? gDatabaseSaveHooks.openDatabase(spec, &wasOpen) : nullptr;
  if (!target) return;
  CGameIndex* to = target->gameIndex;
  int32_t first = 0, added = 0;
  TRY {
    auto* view = dynamic_cast<CViewBase*>(target);
    if (view) view->LoadIndex();
    else to->LoadIndex();
    first = to->nGames;
    const bool asMembers = TakesAsMembers(view, this);
    if (asMembers) view->AddAllGames(this);
    std::vector<int32_t> games;
    const bool ready = to->indexState == kIndexReady;
    if (ready && !asMembers && gDatabaseSaveHooks.selectedGames) games = gDatabaseSaveHooks.selectedGames(this);
    int32_t count = 0;
    for (int32_t game : games) count += IsDeleted(game) ? 0 : 1;
    if (count > 0) {
      // Only undeleted games count: 500 games in the target and 10 selected, 2 of them deleted,
      // give 508.
      to->SetIndexSize(first + count);
      gameIndex->BeginOperation(kOpReadOut, 0);
      to->BeginOperation(kOpAdd, 0);
      int32_t i = 0;
      for (size_t row = 0; row < games.size() && !gameIndex->cancelRequested; ++row) {
        gameIndex->ShowProgress(kOpReadOut, i, count);
        if (IsDeleted(games[row])) continue;
        // AddGame may pass a game over, so i counts the games tried and added those taken: 8 tried
        // with one duplicate skipped gives 7.
        added += target->AddGame(this, games[row]) ? 1 : 0;
        ++i;
      }
      gameIndex->EndOperation(kOpReadOut, i);
      to->EndOperation(kOpAdd, added);
    }
  }
  CATCH(code) {
    gameIndex->EndInterrupted(kOpReadOut, 0);
    to->EndInterrupted(kOpAdd, added);
    // A target that was open before this call stays open for its other users.
    if (!wasOpen) target->CloseAfterFailure();
    RERAISE;
  }
  ENDTRY
  if (!wasOpen) target->Close(false);
  else target->UpdateView(first, false, 0);
}
