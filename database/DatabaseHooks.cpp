/*
 * Defines the shared hooks and preferences, empty and zero until filled.
 */
#include "database/DatabaseHooks.h"

DatabaseHooks gDatabaseHooks;
DatabasePrefs gDatabasePrefs;
