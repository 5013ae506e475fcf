// The table of database formats, indexed by format number minus one. Rows
// 7 to 9 hold no format (type code 0x2E, empty suffix and name).
#pragma once

#include <cstdint>

#include "toolbox/files/Files.h"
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

// The separate offsets file that goes with the data file `data` of format
// `formatNo`: the data suffix (any case) dropped, the stem cut to 27
// characters and the offsets suffix appended. False for a format that keeps
// its offsets in the index.
bool OffsetsFileSpec(int16_t formatNo, const FSSpec& data, FSSpec* offsets);
// The offsets file of the data file once at `oldData` takes the place that
// goes with `newData`, when there is one.
OSErr MoveOffsetsAlong(int16_t formatNo, const FSSpec& oldData, const FSSpec& newData);
