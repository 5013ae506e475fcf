// The window memory: the windows open when the program quit, newest first,
// stored as 'OPWN' 0 of the preferences file (gOpenWindows). An entry:
//
//   0  int32   window code, big-endian (below)
//   4  uint16  the entry's length in bytes, big-endian, header included
//   6  ...     the file reference: the item's POSIX path, UTF-8
//
// Codes: 0 or more a game of a database (the game's number; the database
// file), -2 a database window, -3 a single-game file, -4 the database-list
// window, -5 - p the preferences dialog on page p (0..10), -16 the about
// box, -21 - k the unnamed view of database-list slot k (k -1: all
// databases). The last five name the games folder. An entry shorter than 6
// bytes or longer than what is left ends the list.
#pragma once

#include <cstdint>
#include <functional>

#include "toolbox/files/Files.h"

enum : int32_t {
  kMemoryDatabase = -2,
  kMemoryGameFile = -3,
  kMemoryDatabaseList = -4,
  kMemoryPreferences = -5,
  kMemoryAboutBox = -16,
  kMemoryUnnamedView = -21,
};

// Puts an entry for the item in front of the memory (made when missing).
void RememberWindow(int32_t code, const FSSpec& item);
// Each entry from the first, with its item when the reference still finds
// one (entries whose item is gone are passed over).
void ForEachRememberedWindow(const std::function<void(int32_t code, FSSpec& item)>& visit);
