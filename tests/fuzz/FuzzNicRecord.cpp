// One NicBase record into a game object, and the game read written back.
// The first byte picks the mode (bit 0: moves too) and whether the game
// collects its position index as a database's games do (bit 1); the rest is
// the record, in a handle of exactly its size.
#include <cstring>

#include "FuzzSupport.h"
#include "database/CIndexChessObj.h"
#include "database/formats/NicCodec.h"
#include "toolbox/memory/MacMemory.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  FuzzInit();
  const bool indexed = data[0] & 2;
  CChessObj* game = indexed ? new CIndexChessObj : new CChessObj;
  Handle record = NewHandle(Size(size - 1));
  if (size > 1) std::memcpy(*record, data + 1, size - 1);
  Refusable([&] {
    const int16_t mode = (data[0] & 1) ? 2 : 0;
    if (ParseNicGame(record, game, mode) && mode) {
      if (indexed) static_cast<CIndexChessObj*>(game)->EndParse();
      if (Handle again = FormatNicGame(game)) DisposeHandle(again);
    }
  });
  DisposeHandle(record);
  game->Dispose();
  return 0;
}
