// The database windows' answers to the databases' hooks.
#pragma once

void InstallDatabaseWindowHooks();
