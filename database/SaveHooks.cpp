#include "database/SaveHooks.h"

DatabaseSaveHooks gDatabaseSaveHooks;
