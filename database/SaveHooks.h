// What saving games into other databases needs from the application and the
// database windows beyond what a database asks of its own window. The
// application installs these; tests fill them. An empty hook does nothing
// (and answers null, false or nothing selected).
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "toolbox/files/Files.h"

class CDatabase;

struct DatabaseSaveHooks {
  // The database at `spec` opened without a window, its file created when
  // missing (the format follows from the name and the preferences);
  // *wasOpen tells whether it was open before. Null when it does not open.
  std::function<CDatabase*(const FSSpec& spec, bool* wasOpen)> openDatabase;
  // Closes every open document whose file is `spec`.
  std::function<void(const FSSpec& spec)> closeDocumentsAt;
  // The games of the selected rows of the database's game list, in row order.
  std::function<std::vector<int32_t>(CDatabase* db)> selectedGames;
  std::function<bool(CDatabase* db)> allRowsSelected;
  // The save dialog for a database file, proposing the name in `spec`;
  // false when cancelled.
  std::function<bool(CDatabase* db, FSSpec* spec)> pickDatabaseName;
  std::function<void()> redrawWindows;
};
extern DatabaseSaveHooks gDatabaseSaveHooks;

// The games of the database's selected rows, in row order; none without
// the hook.
std::vector<int32_t> SelectedGamesOf(CDatabase* db);
