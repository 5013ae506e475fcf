#include "tools/dbtool/OwnFormatCopy.h"

#include "database/CDatabase.h"
#include "database/SaveHooks.h"
#include "database/formats/CVyxBase.h"
#include "foundation/Failure.h"
#include "foundation/Strings.h"

namespace {

bool SameFile(const FSSpec& a, const FSSpec& b) {
  return a.vRefNum == b.vRefNum && a.parID == b.parID && pstrcmp(a.name, b.name) == 0;
}

// The own-format database at `spec`, its file created. Made directly, which
// also links the class and its static registration into the program.
CDatabase* OpenOwnFormat(FSSpec spec, CDirectorOwner* owner) {
  auto* db = new CVyxBase;
  db->IVyxBase(owner);
  TRY { db->OpenFile(&spec); }
  CATCH(code) {
    db->Dispose();
    RERAISE;
  }
  ENDTRY
  return db;
}

}  // namespace

int32_t SaveAsOwnFormat(CDatabase* db, const FSSpec& spec, CDirectorOwner* owner, int32_t* skipped) {
  if (SameFile(spec, db->dbSpec) || SameFile(spec, db->gameIndex->dataSpec)) Failure(fBsyErr);
  const DatabaseSaveHooks application = gDatabaseSaveHooks;
  CDatabase* copy = nullptr;
  gDatabaseSaveHooks = DatabaseSaveHooks{};
  gDatabaseSaveHooks.openDatabase = [&](const FSSpec& at, bool* wasOpen) {
    *wasOpen = false;
    copy = OpenOwnFormat(at, owner);
    return copy;
  };
  FSSpec target = spec;
  bool saved = false;
  TRY { saved = db->DoSaveAs(&target); }
  CATCH(code) {
    gDatabaseSaveHooks = application;
    RERAISE;
  }
  ENDTRY
  gDatabaseSaveHooks = application;
  if (!saved) Failure(userCanceledErr);
  const int32_t games = copy->gameIndex->nGames;
  if (skipped) *skipped = copy->gameIndex->gamesSkipped;
  // Saved whole by the Save As: closing writes nothing more.
  copy->Close(false);
  return games;
}
