// Batches over the selected games: annotation and stripping.
#include <vector>

#include "chess/CChessObj.h"
#include "database/CDatabase.h"
#include "database/DatabaseHooks.h"
#include "database/SaveHooks.h"
#include "foundation/Failure.h"

namespace {
constexpr int16_t kOpStrip = 11, kOpAnnotate = 12;
constexpr int16_t kAnnotatedFlags = kInfoHasEvals | kInfoHasVariations | kInfoHasComments;

// Game n read and parsed into a new game object, handed to `use`.
template <typename Use>
void WithGame(CDatabase* db, int32_t n, Use use) {
  auto* game = new CChessObj;
  TRY {
    db->GetGameObj(n, game);
    use(game);
  }
  CATCH(code) {
    game->Dispose();
    RERAISE;
  }
  ENDTRY
  game->Dispose();
}
}  // namespace

void CDatabase::DoAnnotate() {
  std::vector<int32_t> games;
  for (int32_t n : SelectedGamesOf(this))
    if (!gameIndex->IsDeleted(n)) games.push_back(n);
  const int32_t first = gameIndex->nGames;
  // Every annotated game is appended again; the rows keep their games.
  gameIndex->SetIndexSize(first + int32_t(games.size()));
  FillMatches();
  int32_t handled = 0;
  TRY {
    gameIndex->BeginOperation(kOpAnnotate, int32_t(games.size()));
    for (size_t k = 0; k < games.size() && !gameIndex->cancelRequested; ++k) {
      CObject* doc = OpenGame(games[k]);
      if (!doc) continue;
      if (!gDatabaseHooks.annotateGame || !gDatabaseHooks.annotateGame(doc, k == 0))
        gameIndex->cancelRequested = true;
      // Without an event loop there is nothing to wait in.
      while (gDatabaseHooks.eventStep && gDatabaseHooks.annotating && gDatabaseHooks.annotating(doc))
        gDatabaseHooks.eventStep();
      if (gDatabaseHooks.closeGameDoc) gDatabaseHooks.closeGameDoc(doc, !gameIndex->cancelRequested);
      ++handled;
    }
  }
  CATCH(code) {
    gameIndex->EndOperation(kOpAnnotate, 0);
    RERAISE;
  }
  ENDTRY
  gameIndex->EndOperation(kOpAnnotate, handled);
  UpdateView(first, false, kOpAnnotate);
}

void CDatabase::DoStripAnnotations() {
  // A deleted game stays as it is: a new version would bring it back.
  auto annotated = [this](int32_t n) {
    GameInfo header;
    gameIndex->GetIndexInfo(n, header, false);
    return (header.flags & kAnnotatedFlags) && !gameIndex->IsDeleted(n);
  };
  const std::vector<int32_t> games = SelectedGamesOf(this);
  int32_t count = 0;
  for (int32_t n : games) count += annotated(n);
  if (count == 0) return;
  const int32_t first = gameIndex->nGames;
  gameIndex->SetIndexSize(first + count);
  FillMatches();
  int32_t stripped = 0;
  TRY {
    gameIndex->BeginOperation(kOpStrip, count);
    for (size_t k = 0; k < games.size() && !gameIndex->cancelRequested; ++k) {
      gameIndex->ShowProgress(kOpStrip, stripped, count);
      if (!annotated(games[k])) continue;
      WithGame(this, games[k], [&](CChessObj* game) {
        game->StripAnnotations();
        ReplaceGame(games[k], game, false);
      });
      ++stripped;
    }
  }
  CATCH(code) {
    gameIndex->EndOperation(kOpStrip, 0);
    RERAISE;
  }
  ENDTRY
  gameIndex->EndOperation(kOpStrip, stripped);
  UpdateView(first, false, kOpStrip);
}
