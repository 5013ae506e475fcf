/*
 * Keeps the global hooks and guards selectedGames, since calling an empty std::function throws.
 */
#include "database/SaveHooks.h"

DatabaseSaveHooks gDatabaseSaveHooks;

std::vector<int32_t> SelectedGamesOf(CDatabase* db) {
  return gDatabaseSaveHooks.selectedGames ? gDatabaseSaveHooks.selectedGames(db) : std::vector<int32_t>{};
}
