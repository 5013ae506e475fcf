// Opening documents: every file that reaches the application goes through
// OpenDoc, which classifies it and finds or makes its document.
#include <cstring>

#include "app/AppCommands.h"
#include "app/AppGlobals.h"
#include "app/CAppChess.h"
#include "app/CGameDoc.h"
#include "app/Classify.h"
#include "app/Prefs.h"
#include "database/CDatabase.h"
#include "database/DatabaseFormats.h"
#include "database/SaveHooks.h"
#include "foundation/AppleEventUtils.h"
#include "foundation/CList.h"
#include "foundation/CFile.h"
#include "foundation/Failure.h"
#include "foundation/FileNames.h"
#include "foundation/FileUtils.h"
#include "foundation/Strings.h"
#include "framework/CWindow.h"
#include "framework/FileDialogs.h"
#include "toolbox/menus/Menus.h"
#include "toolbox/navigation/Navigation.h"

namespace {

// These are bits of OpenDoc's flags argument and may be combined: 0x80 | 0x100 = 0x180 shows the
// document and accepts a file that does not exist yet.
constexpr int16_t kShowWindow = 0x80;
constexpr int16_t kMayCreate = 0x100;
constexpr int32_t kLastViewSlot = 20;
constexpr int16_t kUnknownDocument = 5;

// The folder's own specification (its parent and name) for a folder
// reference; a slot of the database list (20 or less) stays as it is.
void NameFolderReference(FSSpec* spec) {
  // The lookup works on a copy, so when it fails the caller's specification stays as it was.
  if (spec->name[0] != 0 || spec->parID <= kLastViewSlot) return;
  CInfoPBRec pb;
  FSSpec folder = *spec;
  if (FSCatInfo(&folder, -1, &pb) == noErr) *spec = folder;
}

// The length bytes are compared first, so memcmp reads only bytes that both names have. The
// comparison is by byte: "Games" and "games" count as different files.
bool SameFile(const FSSpec& a, const FSSpec& b) {
  return a.vRefNum == b.vRefNum && a.parID == b.parID && a.name[0] == b.name[0] &&
         std::memcmp(a.name + 1, b.name + 1, a.name[0]) == 0;
}

// Makes the document for a file that is not open yet. Null is a normal result: the Finder or the
// preferences command has then taken the request. An unknown type raises kUnknownDocument. *opened
// becomes true only for a database, and only after its file has opened.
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
    // A document whose file failed to open is disposed of here, since no caller has a pointer to
    // it yet; the error then travels on.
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
  // Showing the window is inside the same block, so a failure there also disposes of the database.
  CATCH(code) {
    db->Dispose();
    RERAISE;
  }
  ENDTRY
  if (opened) *opened = true;
  return db;
}

// The type pop-up of the new-database dialog: items 1-6 are the formats 1-6,
// item 8 the view (format 10); EPD databases cannot be made.
constexpr int32_t kNewDatabaseMessage = 36002, kNewDatabaseName = 36004;
constexpr int16_t kEPDItem = 6, kViewItem = 8, kViewTypeIndex = 9;

// Turns a format table index into a pop-up item: index 4 gives item 5 and index 9 gives item 8,
// while index 5 (EPD) and anything else out of range fall back to item 1.
int16_t TypeItem(int16_t typeIndex) {
  if (typeIndex == kViewTypeIndex) return kViewItem;
  return typeIndex >= 0 && typeIndex + 1 < kEPDItem ? int16_t(typeIndex + 1) : 1;
}

void SelectTypeItem(NavContext context, int16_t item) {
  NavMenuItemSpec entry{};
  // The item number travels in menuType, where NewDatabaseEventProc reads it back when the user
  // picks an item.
  entry.menuCreator = entry.menuType = OSType(item);
  NavCustomControl(context, kNavCtlSelectCustomType, &entry);
}

// The chosen type into the preferences and its suffix onto the typed name.
void TakeTypeItem(NavContext context, int16_t item) {
  // Items 6 and 7 and numbers outside 1 to 8 cannot be used. The pop-up is moved to item 1 as
  // well, so that the dialog shows the type that is stored.
  if (item < 1 || item > kViewItem || item == kEPDItem || item == kViewItem - 1) {
    item = 1;
    SelectTypeItem(context, item);
  }
  // The inverse of TypeItem: item 3 gives index 2, item 8 gives index 9.
  const int16_t typeIndex = item == kViewItem ? kViewTypeIndex : int16_t(item - 1);
  SetPref(kPrefNewDatabaseType, typeIndex);
  MarkPrefsDirty();
  Str255 name;
  if (NavCustomControl(context, kNavCtlGetEditFileName, name) == noErr &&
      SetSuffix(name, kDatabaseFormatTable[typeIndex].suffix))
    NavCustomControl(context, kNavCtlSetEditFileName, name);
}

void NewDatabaseEventProc(NavEventCallbackMessage selector, NavCBRecPtr params, void* userData) {
  // The common handler sees each event first, even one without parameters; only the code below
  // needs params.
  NavEventProc(selector, params, userData);
  if (!params) return;
  if (selector == kNavCBStart) {
    // The stored type is selected as the dialog starts, so the pop-up opens on the last choice.
    SelectTypeItem(params->context, TypeItem(int16_t(GetPref(kPrefNewDatabaseType))));
  } else if (selector == kNavCBPopupMenuSelect) {
    const auto* entry = static_cast<const NavMenuItemSpec*>(params->eventData.eventDataParms.param);
    if (entry) TakeTypeItem(params->context, int16_t(entry->menuType));
  }
}

}  // namespace

// The steps depend on their order: the specification is put in its final form, then classified,
// and only a file that is not open yet goes to OpenNew. For a document that was already open,
// *opened and gDidOpenDoc both stay false.
CDocument* CAppChess::OpenDoc(FSSpec* spec, int16_t flags, Boolean* opened) {
  if (opened) *opened = false;
  if (spec) NameFolderReference(spec);
  // With kMayCreate the file may be absent, and resolving it would then end in an error, so the
  // alias step is left out.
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
    // gLastDoc was cleared just before ClassifyDoc, which hands back the open document through it.
    CDocument* doc = gLastDoc;
    if (auto* db = dynamic_cast<CDatabase*>(doc)) {
      if (flags & kShowWindow) db->ShowDatabase();
    } else if (doc->GetWindow()) {
      doc->GetWindow()->Select();
    }
    return doc;
  }
  CDocument* doc = OpenNew(type, spec, flags, opened);
  // OpenNew returns null for files passed elsewhere; gLastDoc then stays null.
  if (doc) {
    gLastDoc = doc;
    gDidOpenDoc = true;
  }
  return doc;
}

// Returns null when the dialog ends without a name. The busy check must come before the deletion,
// or a file still in use by a document would be removed.
CDatabase* CAppChess::NewDatabase() {
  FSSpec spec{};
  PStrX(spec.name, kNewDatabaseName);
  if (!PickDatabaseName(&spec)) return nullptr;
  // A document still open on the file to be replaced keeps it.
  if (gDatabaseSaveHooks.closeDocumentsAt) gDatabaseSaveHooks.closeDocumentsAt(spec);
  if (FindDocumentFromFile(&spec)) Failure(fBsyErr, 0);
  // fnfErr is the usual case of a new name, with nothing to replace. The file is gone after this
  // step, so OpenDoc needs kMayCreate to get past its missing-file check.
  const OSErr err = FSpDelete(&spec);
  if (err != noErr && err != fnfErr) Failure(err, 0);
  return dynamic_cast<CDatabase*>(OpenDoc(&spec, kShowWindow | kMayCreate, nullptr));
}

// spec carries the suggested name in and the chosen file out. Any error from the dialog,
// cancelling included, gives false.
Boolean CAppChess::PickDatabaseName(FSSpec* spec) {
  Str255 name, title, message;
  CopyPString(spec->name, name);
  PStrX(title, kNewDatabaseName);
  PStrX(message, kNewDatabaseMessage);
  MenuRef types = GetMenu(kDatabaseTypeMenu);
  const OSErr err = SaveFileDialog(name, FourCC("TEXT"), gSignature, NewDatabaseEventProc, spec, title, message,
                                   reinterpret_cast<const unsigned char*>(""), nullptr, nullptr, types);
  if (types) DisposeMenu(types);
  return err == noErr;
}

CDatabase* CAppChess::OpenDatabase(FSSpec* spec, int32_t, Boolean show, Boolean mayCreate, Boolean* opened) {
  const int16_t flags = int16_t((show ? kShowWindow : 0) | (mayCreate ? kMayCreate : 0));
  // The cast gives null when the file opened as something other than a database, even though that
  // document is now open.
  return dynamic_cast<CDatabase*>(OpenDoc(spec, flags, opened));
}

void CAppChess::OpenDocument(FSSpec* spec) {
  // Without a specification there is nothing to create, so kMayCreate is left out.
  gLastDoc = spec ? OpenDoc(spec, kShowWindow | kMayCreate, nullptr) : OpenDoc(nullptr, kShowWindow, nullptr);
}

// Returns the first match in list order, or null. A database matches by the file it has open or by
// its dbSpec, as the two can differ.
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
