// Stable directory IDs. Each directory's real path maps to a 32-bit ID that
// stays the same across runs and across running copies of the program: the
// map is an append-only file in the user folder, written under a lock.
// 2 is the root directory ("/"); IDs of other directories start at 16.
//
// File layout (big-endian): magic 'VDIR', then records
//   offset 0  uint32  directory ID (16 or more)
//   offset 4  uint16  path length n (1..4095)
//   offset 6  n bytes the directory's real path, UTF-8
// A later record for the same ID wins (a renamed directory); a truncated
// last record is ignored. Without a usable file (a symbolic link in its
// place is not one) the IDs live for one run.
#pragma once

#include <cstdint>
#include <string>

// The directory's ID; assigned on first sight. 0 when none can be given.
int32_t DirectoryIDForPath(const std::string& realPath);
// The current path of a directory ID; false for an unknown ID.
bool DirectoryPathForID(int32_t dirID, std::string* path);
// A directory and everything below it moved from oldPath to newPath.
void DirectoryMoved(const std::string& oldPath, const std::string& newPath);

// Uses `file` as the registry from now on (empty: the default place,
// $XDG_DATA_HOME/Vyxboard/.Directory IDs) and forgets what was read before,
// as a new run would.
void TBSetDirectoryRegistry(const std::string& file);
