#include "database/DatabaseFormats.h"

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
  if (type == kNoFormatType) return 0;
  for (int i = 0; i < kDatabaseFormats; ++i) {
    if (kDatabaseFormatTable[i].type == type) return int16_t(i + 1);
  }
  return 0;
}
