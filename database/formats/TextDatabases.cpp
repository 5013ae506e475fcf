/*
 * Enters the makers of text, PGN and EPD databases and two game readers in shared tables, and
 * clears them again. Each maker constructs its object and then runs the class's own initializer
 * with the application before returning it.
 */
#include "database/formats/TextDatabases.h"

#include "chess/GameDataReaders.h"
#include "database/formats/CPosBase.h"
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

CDatabase* MakePosBase(CDirectorOwner* application) {
  auto* db = new CPosBase;
  db->IPosBase(application);
  return db;
}
}  // namespace

void RegisterTextDatabases() {
  RegisterDatabaseFormat(' .DB', MakeTextBase);
  RegisterDatabaseFormat('.PGN', MakePGNBase);
  RegisterDatabaseFormat('.EPD', MakePosBase);
  gGameDataReaders.text = ParseTextGame;
  gGameDataReaders.pos = ParsePosGame;
}

// Names the same codes and readers as the registration; one added there alone would keep its entry
// after this call.
void UnregisterTextDatabases() {
  RegisterDatabaseFormat(' .DB', nullptr);
  RegisterDatabaseFormat('.PGN', nullptr);
  RegisterDatabaseFormat('.EPD', nullptr);
  gGameDataReaders.text = nullptr;
  gGameDataReaders.pos = nullptr;
}
