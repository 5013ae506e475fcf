// Game text into a game object. The first byte picks the parse mode and
// whether the letter set is detected; the rest is the text, in a handle of
// exactly its size.
#include <cstring>

#include "FuzzSupport.h"
#include "chess/CChessObj.h"
#include "toolbox/memory/MacMemory.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  FuzzInit();
  CChessObj* game = new CChessObj;
  game->letterSet = (data[0] & 4) ? -1 : int16_t(data[0] >> 3) % 12;
  Handle text = NewHandle(Size(size - 1));
  if (size > 1) std::memcpy(*text, data + 1, size - 1);
  Refusable([&] { game->ParseGame(text, int16_t(data[0] & 3)); });
  DisposeHandle(text);
  game->Dispose();
  return 0;
}
