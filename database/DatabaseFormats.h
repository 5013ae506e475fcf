// The table of database formats, indexed by format number minus one. Rows
// 7 to 9 hold no format (type code 0x2E, empty suffix and name).
#pragma once

#include <cstdint>

#include "toolbox/memory/MacTypes.h"

constexpr int kDatabaseFormats = 10;
constexpr OSType kNoFormatType = 0x2E;

struct DatabaseFormat {
  OSType type;           // gDBtype
  const char* suffix;    // gDBsuffix: data-file suffix
  const char* desc;      // gDBdesc: short name
  OSType finderType;     // of a new data file
  OSType offsetsKind;    // 'OFST': offsets inside the index
  const char* offsetsSuffix;
  int32_t avgGameSize;   // stored bytes per game, for estimates
};

extern const DatabaseFormat kDatabaseFormatTable[kDatabaseFormats];

// The format number of a type code, 0 when the table has none.
int16_t DatabaseFormatNo(OSType type);
