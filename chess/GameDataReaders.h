// The readers of stored game records, one per game-data type of the
// databases. The database layer installs them; CChessObj::ParseGameData
// dispatches to them. Each fills the game from one record and returns its
// result; an empty entry reads nothing.
#pragma once

#include <cstdint>

#include "toolbox/memory/MacTypes.h"

class CChessObj;

typedef int16_t (*GameDataReader)(Handle data, CChessObj* game, int16_t mode);

struct GameDataReaders {
  GameDataReader vyx = nullptr;   // type 1: own bit-packed records (ParseVyxGame)
  GameDataReader cb = nullptr;    // type 2: old ChessBase records (ParseCBGame)
  GameDataReader nic = nullptr;   // type 3: NicBase records (ParseNicGame)
  GameDataReader text = nullptr;  // types 4 and 5: PGN and plain text (ParseTextGame)
  GameDataReader pos = nullptr;   // type 6: EPD lines (ParsePosGame)
};
extern GameDataReaders gGameDataReaders;

// The reader for a game-data type, or null.
GameDataReader GameDataReaderFor(int16_t dataType);
