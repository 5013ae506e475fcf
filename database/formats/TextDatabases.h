// The text formats' part of the format table: plain text, PGN and EPD
// database classes for their type codes, and their game readers in the game
// object's parse dispatch.
#pragma once

void RegisterTextDatabases();
void UnregisterTextDatabases();
