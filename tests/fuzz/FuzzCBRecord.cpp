// One record of the old ChessBase format. The first byte picks the mode
// (bit 0: moves too), whether the game collects its position index as a
// database's games do (bit 1), and whether the record is first read from a
// file as a database reads it (bit 2); the rest is the plain record.
#include <cstdio>
#include <cstring>

#include "FuzzSupport.h"
#include "database/CIndexChessObj.h"
#include "database/formats/CBRecord.h"
#include "toolbox/memory/MacMemory.h"

namespace {

// The record as ReadCBGame gives it from a file holding the bytes; null
// when it refuses them.
Handle ReadFromFile(const uint8_t* data, size_t size) {
  const std::string path = WriteFuzzFile("record.cbf", data, size);
  FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return nullptr;
  int32_t length = 0;
  Handle record = ReadCBGame(file, 0, &length);
  std::fclose(file);
  return record;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  FuzzInit();
  const bool indexed = data[0] & 2;
  Handle record = nullptr;
  if (data[0] & 4) {
    record = ReadFromFile(data + 1, size - 1);
  } else {
    record = NewHandle(Size(size - 1));
    if (size > 1) std::memcpy(*record, data + 1, size - 1);
  }
  if (!record) return 0;
  CChessObj* game = indexed ? new CIndexChessObj : new CChessObj;
  Refusable([&] {
    const int16_t mode = (data[0] & 1) ? 2 : 0;
    if (ParseCBGame(record, game, mode) && mode) {
      if (indexed) static_cast<CIndexChessObj*>(game)->EndParse();
      if (Handle again = FormatCBGame(game)) DisposeHandle(again);
    }
  });
  DisposeHandle(record);
  game->Dispose();
  return 0;
}
