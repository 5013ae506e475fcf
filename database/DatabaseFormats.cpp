/*
 * Finds a format's number from its type code and derives an offsets file's name from that of its
 * data file. A move derives both the old and the new name this way, then puts the old file in the
 * new place.
 */
#include "database/DatabaseFormats.h"

#include <strings.h>

#include <algorithm>
#include <cstring>

#include "foundation/FileUtils.h"

const DatabaseFormat kDatabaseFormatTable[kDatabaseFormats] = {
    {'.VYX', "", "Vyx", 'BOOK', 'OFST', "", 100},
    {'.CBF', ".cbf", "CB", 'BOOK', '.CBI', ".cbi", 100},
    {'.G30', ".g30", "NIC", 'BOOK', '.I30', ".i30", 100},
    {' .DB', ".db", "Text", 'TEXT', 'OFST', "", 500},
    {'.PGN', ".pgn", "PGN", 'TEXT', 'OFST', "", 500},
    {'.EPD', ".epd", "EPD", 'TEXT', 'OFST', "", 100},
    {kNoFormatType, "", "", 0, 0, "", 0},
    {kNoFormatType, "", "", 0, 0, "", 0},
    {kNoFormatType, "", "", 0, 0, "", 0},
    {'VIEW', ".view", "View", 'VIEW', 'OFST', "", 100},
};

int16_t DatabaseFormatNo(OSType type) {
  // Rows 7 to 9 hold this code, so the search would otherwise answer 7.
  if (type == kNoFormatType) return 0;
  for (int i = 0; i < kDatabaseFormats; ++i) {
    if (kDatabaseFormatTable[i].type == type) return int16_t(i + 1);
  }
  return 0;
}

bool OffsetsFileSpec(int16_t formatNo, const FSSpec& data, FSSpec* offsets) {
  if (formatNo < 1 || formatNo > kDatabaseFormats) return false;
  const DatabaseFormat& row = kDatabaseFormatTable[formatNo - 1];
  const size_t suffixLength = std::strlen(row.offsetsSuffix);
  if (suffixLength == 0) return false;
  // With a four-character suffix this makes 31, the longest HFS file name.
  constexpr size_t kStemLimit = 27;
  const size_t dataLength = std::strlen(row.suffix);
  size_t stem = data.name[0];
  const char* name = reinterpret_cast<const char*>(data.name) + 1;
  // "Games.CBF" gives stem 5 and so "Games.cbi"; a bare ".cbf" is kept whole and gives ".cbf.cbi".
  if (stem > dataLength && strncasecmp(name + stem - dataLength, row.suffix, dataLength) == 0) stem -= dataLength;
  stem = std::min(stem, kStemLimit);
  *offsets = data;
  std::memcpy(offsets->name + 1 + stem, row.offsetsSuffix, suffixLength);
  offsets->name[0] = uint8_t(stem + suffixLength);
  return true;
}

OSErr MoveOffsetsAlong(int16_t formatNo, const FSSpec& oldData, const FSSpec& newData) {
  FSSpec from, to;
  if (!OffsetsFileSpec(formatNo, oldData, &from) || !OffsetsFileSpec(formatNo, newData, &to)) return noErr;
  // Byte 0 is the length, so names of different lengths differ at once and stale bytes past the
  // end are ignored.
  const bool same = from.parID == to.parID && std::memcmp(from.name, to.name, size_t(from.name[0]) + 1) == 0;
  if (same || !FileExists(&from)) return noErr;
  return TBReplaceWithFile(&to, &from);
}
