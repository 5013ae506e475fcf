// Open windows brought up to date after a setting changed.
#pragma once

// Every game document's game takes the move notation and piece letters of
// the preferences, shows its position again and is redrawn whole.
void UpdateGames();
// Every database window lays itself out again (its idle step) and is
// redrawn whole.
void UpdateDatabases();
