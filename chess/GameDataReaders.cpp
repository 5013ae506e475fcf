/*
 * Maps a game-data type to its installed reader; types 4 and 5 share one, and unknown types give
 * null.
 */
#include "chess/GameDataReaders.h"

GameDataReaders gGameDataReaders;

GameDataReader GameDataReaderFor(int16_t dataType) {
  switch (dataType) {
    case 1: return gGameDataReaders.vyx;
    case 2: return gGameDataReaders.cb;
    case 3: return gGameDataReaders.nic;
    case 4:
    case 5: return gGameDataReaders.text;
    case 6: return gGameDataReaders.pos;
    default: return nullptr;
  }
}
