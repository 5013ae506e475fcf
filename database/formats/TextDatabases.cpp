#include "database/formats/TextDatabases.h"

#include "chess/GameDataReaders.h"
#include "database/formats/CTextBase.h"

namespace {
CDatabase* MakeTextBase(CDirectorOwner* application) {
  auto* db = new CTextBase;
  db->ITextBase(application);
  return db;
}

CDatabase* MakePGNBase(CDirectorOwner* application) {
  auto* db = new CPGNBase;
  db->IPGNBase(application);
  return db;
}
}  // namespace

void RegisterTextDatabases() {
  RegisterDatabaseFormat(' .DB', MakeTextBase);
  RegisterDatabaseFormat('.PGN', MakePGNBase);
  gGameDataReaders.text = ParseTextGame;
}

void UnregisterTextDatabases() {
  RegisterDatabaseFormat(' .DB', nullptr);
  RegisterDatabaseFormat('.PGN', nullptr);
  gGameDataReaders.text = nullptr;
}
