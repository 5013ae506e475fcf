// A text database whose data file is the input: opened as PGN, plain text or
// EPD (by the first byte), its index rebuilt and every game read and parsed.
#include <cstdio>

#include "FuzzSupport.h"
#include "chess/CChessObj.h"
#include "database/CDatabase.h"
#include "database/formats/TextDatabases.h"
#include "framework/CDirectorOwner.h"

namespace {
constexpr int32_t kMaxGames = 256;  // games read per input
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  FuzzInit();
  RegisterTextDatabases();
  const OSType types[] = {'.PGN', ' .DB', '.EPD'};
  const char* names[] = {"fuzz.pgn", "fuzz.db", "fuzz.epd"};
  const int kind = data[0] % 3;
  const std::string path = WriteFuzzFile(names[kind], data + 1, size - 1);
  std::remove((FuzzDir() + "/._" + names[kind]).c_str());
  auto* owner = new CDirectorOwner;
  owner->IDirectorOwner(nullptr);
  CDatabase* db = NewDatabaseObject(types[kind], owner);
  FSSpec spec = FuzzSpec(names[kind]);
  bool closed = false;
  Refusable([&] {
    db->OpenFile(&spec);
    db->gameIndex->LoadIndex();
    for (int32_t n = 0; n < db->gameIndex->nGames && n < kMaxGames; ++n) {
      auto* game = new CChessObj;
      Refusable([&] { db->GetGameObj(n, game); });
      game->Dispose();
    }
    closed = db->Close(false);
  });
  if (!closed) db->Dispose();
  owner->Dispose();
  return 0;
}
