// Opening documents: every file that reaches the application goes through
// OpenDoc, which classifies it and finds or makes its document.
#include <cstring>

#include "app/AppCommands.h"
#include "app/AppGlobals.h"
#include "app/CAppChess.h"
#include "app/CGameDoc.h"
#include "app/Classify.h"
#include "database/CDatabase.h"
#include "foundation/AppleEventUtils.h"
#include "foundation/CList.h"
#include "foundation/CFile.h"
#include "foundation/Failure.h"
#include "foundation/FileUtils.h"
#include "framework/CWindow.h"

namespace {

constexpr int16_t kShowWindow = 0x80;
constexpr int16_t kMayCreate = 0x100;
constexpr int32_t kLastViewSlot = 20;
constexpr int16_t kUnknownDocument = 5;

// The folder's own specification (its parent and name) for a folder
// reference; a slot of the database list (20 or less) stays as it is.
void NameFolderReference(FSSpec* spec) {
  if (spec->name[0] != 0 || spec->parID <= kLastViewSlot) return;
  CInfoPBRec pb;
  FSSpec folder = *spec;
  if (FSCatInfo(&folder, -1, &pb) == noErr) *spec = folder;
}

bool SameFile(const FSSpec& a, const FSSpec& b) {
  return a.vRefNum == b.vRefNum && a.parID == b.parID && a.name[0] == b.name[0] &&
         std::memcmp(a.name + 1, b.name + 1, a.name[0]) == 0;
}

CDocument* OpenNew(OSType type, FSSpec* spec, int16_t flags, Boolean* opened) {
  if (type == kRTFType || type == kHTMLType || type == kPDFType || type == kTextDocType) {
    FinderOpenObject(spec, true);
    return nullptr;
  }
  if (type == kPrefsDocType) {
    gApplication->DoCommand(kCmdPreferences);
    return nullptr;
  }
  if (type == kGameType) {
    auto* doc = new CGameDoc;
    TRY {
      doc->IGameDoc(gApplication, false);
      doc->OpenFile(spec);
    }
    CATCH(code) {
      doc->Dispose();
      RERAISE;
    }
    ENDTRY
    return doc;
  }
  if (!IsDatabaseType(type)) Failure(kUnknownDocument, 0);
  CDatabase* db = NewDatabaseObject(type, gApplication);
  if (!db) Failure(kUnknownDocument, 0);
  TRY {
    db->OpenFile(spec);
    if (flags & kShowWindow) db->ShowDatabase();
  }
  CATCH(code) {
    db->Dispose();
    RERAISE;
  }
  ENDTRY
  if (opened) *opened = true;
  return db;
}

}  // namespace

CDocument* CAppChess::OpenDoc(FSSpec* spec, int16_t flags, Boolean* opened) {
  if (opened) *opened = false;
  if (spec) NameFolderReference(spec);
  if (spec && spec->name[0] && !(flags & kMayCreate)) {
    Boolean isFolder, wasAliased;
    FailOSErr(ResolveAliasFile(spec, true, &isFolder, &wasAliased));
  }
  gLastDoc = nullptr;
  gDidOpenDoc = false;
  int16_t classified = 0;
  const OSType type = ClassifyDoc(spec, &classified, nullptr);
  if ((classified & kDocMissing) && !(flags & kMayCreate)) Failure(fnfErr, 0);
  if (classified & kDocOpen) {
    CDocument* doc = gLastDoc;
    if (auto* db = dynamic_cast<CDatabase*>(doc)) {
      if (flags & kShowWindow) db->ShowDatabase();
    } else if (doc->GetWindow()) {
      doc->GetWindow()->Select();
    }
    return doc;
  }
  CDocument* doc = OpenNew(type, spec, flags, opened);
  if (doc) {
    gLastDoc = doc;
    gDidOpenDoc = true;
  }
  return doc;
}

CDatabase* CAppChess::OpenDatabase(FSSpec* spec, int32_t, Boolean show, Boolean mayCreate, Boolean* opened) {
  const int16_t flags = int16_t((show ? kShowWindow : 0) | (mayCreate ? kMayCreate : 0));
  return dynamic_cast<CDatabase*>(OpenDoc(spec, flags, opened));
}

void CAppChess::OpenDocument(FSSpec* spec) {
  gLastDoc = spec ? OpenDoc(spec, kShowWindow | kMayCreate, nullptr) : OpenDoc(nullptr, kShowWindow, nullptr);
}

CDocument* CAppChess::FindDocumentFromFile(const FSSpec* spec) {
  CList* directors = itsDirectors;
  for (int32_t i = 1; directors && i <= directors->GetNumItems(); ++i) {
    auto* doc = dynamic_cast<CDocument*>(static_cast<CObject*>(directors->NthItem(i)));
    if (!doc || !doc->itsFile) continue;
    FSSpec fileSpec;
    static_cast<CFile*>(doc->itsFile)->GetFSSpec(&fileSpec);
    const auto* db = dynamic_cast<CDatabase*>(doc);
    if (SameFile(fileSpec, *spec) || (db && SameFile(db->dbSpec, *spec))) return doc;
  }
  return nullptr;
}
