// The description record of one database or folder: where its file is, its
// format, sizes, game counts and index parts, without opening it.
//
// Stored form, 132 bytes, every integer big-endian:
//   0  int16   volume of the file's specification
//   2  int32   directory id of the folder holding the file
//   6  64      file name, length-prefixed, at most 63 characters
//  70  2       padding, 0
//  72  OSType  database type code, a document type, 'FOLD', or 0
//  76  int16   row of the containing folder row, -1 at the top level
//  78  2       padding, 0
//  80  int32   directory id of the folder itself (folder rows)
//  84  int16   flags: 0x01 own entries, 0x02 position indexes, 0x04 opening
//              statistics, 0x40 a database; other bits are the list's
//  86  2       padding, 0
//  88  int32   modification date, seconds since 1904
//  92  int32   data fork size
//  96  int32   resource fork size
// 100  int32   games; -1 for a view in the games-folder list
// 104  int32   deleted games
// 108  int32[4] games per result slot
// 124  int32   total size in KB of the data and index files
// 128  int32   spare, 0
#pragma once

#include <cstdint>

#include "toolbox/files/Files.h"

constexpr int kDBInfoSize = 132;

struct DBInfo {
  FSSpec spec;  // for a package, the package folder
  OSType type;
  int16_t parentRow;
  int32_t folderDirID;
  int16_t flags;
  uint32_t modDate;
  int32_t dataForkSize;
  int32_t resForkSize;
  int32_t nGames;
  int32_t delGames;
  int32_t resultCounts[4];
  int32_t totalKB;
};

// The stored form into memory. A name byte over 63 is refused with false.
bool ReadDBInfo(const uint8_t* stored, DBInfo& info);
// The memory form into its 132 stored bytes; the volume is kept as it is.
void WriteDBInfo(const DBInfo& info, uint8_t* stored);
