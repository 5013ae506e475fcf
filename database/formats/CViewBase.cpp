/*
 * Presents the games of several member databases as one database. Its index keeps a row per
 * member, and an enumerated view also has a 4-byte reference per game; without references the view
 * stands for its members' whole contents and its counts are their sums. A view comes either from a
 * file, which IndexLoaded checks once its index is loaded, or from folder and database-list rows
 * through SpecifyDatabases. PutDatabaseReference adds members in both cases, and OpenRealDB keeps
 * at most one member open at a time.
 */
#include "database/formats/CViewBase.h"

#include <cstdio>
#include <cstring>

#include "database/DBInfo.h"
#include "database/DatabaseFormats.h"
#include "database/DatabaseHooks.h"
#include "database/SaveHooks.h"
#include "foundation/AppFolders.h"
#include "foundation/CIndexFile.h"
#include "foundation/CList.h"
#include "foundation/CStringFile.h"
#include "foundation/Failure.h"
#include "foundation/FileUtils.h"
#include "toolbox/memory/Corrupt.h"

REGISTER_CLASS(CViewBase, CDatabase);

namespace {
constexpr int16_t kViewFormat = 10;
constexpr int16_t kRowIsDatabase = 0x40;
constexpr int16_t kFlagPosIndex = 0x02, kFlagOpeningFile = 0x04;
constexpr int16_t kSelectedInFirstList = 0x20;
constexpr int16_t kLastList = 5;  // the database-list panes use lists 0 and 2..5

CDatabase* MakeViewBase(CDirectorOwner* application) {
  auto* view = new CViewBase;
  view->IViewBase(application);
  return view;
}

// The variable exists for its initializer, which registers the format when the program's static
// objects are set up.
const bool gRegistered = [] {
  RegisterDatabaseFormat('VIEW', MakeViewBase);
  return true;
}();

bool SameFile(const FSSpec& a, const FSSpec& b) {
  // A name is a length byte followed by its characters, so name[0] + 1 bytes are compared and
  // upper and lower case differ.
  return a.vRefNum == b.vRefNum && a.parID == b.parID && std::memcmp(a.name, b.name, a.name[0] + 1u) == 0;
}

bool NamesFolder(const FSSpec& spec) {
  // An empty name stands for rows of the database list, not for a folder, and is answered without
  // asking the file system.
  if (spec.name[0] == 0) return false;
  FSSpec item = spec;
  CInfoPBRec pb{};
  return FSCatInfo(&item, 0, &pb) == noErr && (pb.ioFlAttrib & kioFlAttribDirMask);
}

// A memory-only element file of `unit`-byte elements, empty.
CIndexFile* NewMemoryFile(ResType type, int32_t unit) {
  auto* file = new CIndexFile;
  file->IIndexFile(nullptr, type, 0, 0, unit);
  file->Empty();
  return file;
}
}  // namespace

void CViewBase::IViewBase(CDirectorOwner* application) {
  IDatabase(application, kViewFormat);
  isView = true;
  openMemberNo = -1;
  deleteInViewOnly = true;
}

void CViewBase::Dispose() {
  // An open member has this view in its viewUsers, so it is let go while the view still exists.
  ReleaseMember();
  __ForgetObject(references);
  CDatabase::Dispose();
}

void CViewBase::OpenFile(FSSpec* spec) {
  // The view of a folder, or of rows of the database list, has no file.
  if (spec->name[0] == 0 || NamesFolder(*spec)) {
    SpecifyDatabases(*spec);
    return;
  }
  CDatabase::OpenFile(spec);
  // The names cache is the view's own, in memory only.
  gameIndex->namesPool->Dispose();
  gameIndex->namesPool = new CStringFile;
  gameIndex->namesPool->IStringFile(nullptr, 'NMiX', 0);
  // The view's data file is itself the array of references, which is why this element file is
  // opened on dataSpec.
  references = new CIndexFile;
  references->IIndexFile(&gameIndex->dataSpec, 'OFST', -1, 0, 4);
}

void CViewBase::SpecifyDatabases(const FSSpec& spec) {
  dbSpec = spec;
  gameIndex = new CGameIndex;
  gameIndex->IGameIndex(this, spec, nullptr, kViewFormat, avgGameSize, true);
  gameIndex->summaryFile = NewMemoryFile('DBAS', kSummarySize);
  gameIndex->deletedSet = NewMemoryFile('DelG', 1);
  gameIndex->memberRefs = NewMemoryFile('DBRF', kDBInfoSize);
  gameIndex->namesPool = new CStringFile;
  gameIndex->namesPool->IStringFile(nullptr, 'NMiX', 0);
  gameIndex->namesPool->Empty();
  references = NewMemoryFile('OFST', 4);
  gameIndex->SetSummary(0);
  gameIndex->indexState = kIndexReady;
  // PutDatabaseReference adds each new member's counts to these, so they must be zero before the
  // rows are gone through.
  gameIndex->nGames = gameIndex->delGames = 0;
  std::memset(gameIndex->resultCounts, 0, sizeof gameIndex->resultCounts);
  memberCount = 0;

  const bool isFolder = NamesFolder(spec);
  // With an empty name, parID selects the rows: -1 for all databases, otherwise the number of a
  // list whose selected rows are wanted.
  bool all = spec.name[0] == 0 && spec.parID == -1;
  const int16_t list = int16_t(isFolder ? 0 : spec.parID & 0xFFFF);
  // A list's selection bits; none for the view of all databases (-1).
  const int16_t mask = list >= 0 && list <= kLastList ? int16_t(kSelectedInFirstList << (2 * list)) : 0;
  char title[64] = "";
  if (isFolder) std::snprintf(title, sizeof title, "%.*s", spec.name[0], reinterpret_cast<const char*>(spec.name + 1));
  std::vector<DBInfo> rows;
  if (gDatabaseHooks.databaseListRows) rows = gDatabaseHooks.databaseListRows();
  if (spec.name[0] == 0 && spec.parID == 0) {
    bool anySelected = false;
    for (const DBInfo& row : rows) anySelected = anySelected || (row.flags & mask);
    // List 0 with nothing selected shows all databases; another list with nothing selected gives
    // an empty view.
    all = all || !anySelected;
  }
  // -2 differs from the -1 of a row without a parent, so no such row is taken as a member before
  // the folder is found. The folder's row must come before its contents in the list.
  int32_t folderRow = -2;
  for (size_t i = 0; i < rows.size(); ++i) {
    const DBInfo& row = rows[i];
    // Looked for before the next test, which would skip a folder row that is not a database.
    if (isFolder && SameFile(row.spec, spec)) folderRow = int32_t(i);
    if (!(row.flags & kRowIsDatabase)) continue;
    bool member = isFolder ? row.parentRow == folderRow
                  : all    ? row.type != 'VIEW' || (row.flags & mask)
                           : (row.flags & mask) != 0;
    if (!member) continue;
    PutDatabaseReference(nullptr, &row);
    if (title[0] == 0) std::snprintf(title, sizeof title, "%.*s", row.spec.name[0], reinterpret_cast<const char*>(row.spec.name + 1));
  }
  char name[256];
  // A list view is titled after its first member, as in "View: Games + ... (3 databases)". The
  // 60-character limit keeps the whole name within what one length byte can count.
  std::snprintf(name, sizeof name, "%s: %.*s%s (%d %s)", "View", 60, title,
                !isFolder && memberCount >= 2 ? " + ..." : "", memberCount, memberCount == 1 ? "database" : "databases");
  dbName[0] = uint8_t(std::strlen(name));
  std::memcpy(dbName + 1, name, dbName[0]);
}

void CViewBase::LoadIndex() { gameIndex->LoadIndex(); }

// A damaged view is left unusable: its games are refused from here on.
void CViewBase::Damaged(int line) {
  // Set before Failure, which does not return here.
  gameIndex->indexState = kIndexCorrupt;
  Failure(OSErr(NoteCorrupt(mapReadErr, __FILE__, line)));
}

void CViewBase::IndexLoaded() {
  // References come 4 bytes each: any other length is damage.
  if (gameIndex->dataSize % 4 != 0) Damaged(__LINE__);
  // An empty data file means no references, so the view stands for its members as a whole.
  enumerated = gameIndex->dataSize > 0;
  if (enumerated) references->Load();
  else references->Empty();
  const int32_t members = gameIndex->memberRefs->GetSize();
  // Checked before the count is narrowed to 16 bits, where a larger number could pass for a valid
  // one.
  if (members > kMaxMembers) Damaged(__LINE__);
  memberCount = int16_t(members);
  gameIndex->namesPool->Empty();
  ForgetSortData();  // its ranks are of the names emptied
  SumMemberCounts();
  CheckReferences();
}

// Every member row must read; a view that is not enumerated takes the sum
// of its members' counts.
void CViewBase::SumMemberCounts() {
  CGameIndex* x = gameIndex;
  x->hasPosIndex = x->hasOpeningFile = false;
  if (!enumerated) {
    x->nGames = x->delGames = 0;
    std::memset(x->resultCounts, 0, sizeof x->resultCounts);
  }
  for (int16_t k = 0; k < memberCount; ++k) {
    DBInfo info;
    if (!x->GetDBInfo(k, info)) Damaged(__LINE__);
    // The room left is computed by subtraction, because adding the counts first could itself
    // overflow.
    bool counts = info.nGames >= 0 && info.delGames >= 0 && info.delGames <= info.nGames &&
                  info.nGames <= kMaxMemberGames - 1 && x->nGames <= INT32_MAX - info.nGames;
    if (!counts) Damaged(__LINE__);
    x->hasPosIndex = x->hasPosIndex || (info.flags & kFlagPosIndex);
    x->hasOpeningFile = x->hasOpeningFile || (info.flags & kFlagOpeningFile);
    // The flags above are gathered for both kinds of view, but an enumerated one keeps the game
    // counts from its own index.
    if (enumerated) continue;
    x->nGames += info.nGames;
    x->delGames += info.delGames;
    for (int i = 0; i < 4; ++i) x->resultCounts[i] += info.resultCounts[i];
  }
  x->indexSize = x->nGames;
  cache_ = MemberCache{};
}

// An enumerated view has a reference per game, each to an existing member,
// and no more deleted games than games.
void CViewBase::CheckReferences() {
  if (!enumerated) return;
  const int32_t count = references->GetSize();
  const int32_t deleted = gameIndex->delGames;
  if (count != gameIndex->nGames || deleted < 0 || deleted > count) Damaged(__LINE__);
  for (int32_t n = 0; n < count; ++n) {
    // Checking the references at load time spares later users of DatabaseNo a member number
    // outside the rows.
    if (DatabaseNo(n) >= memberCount) Damaged(__LINE__);
  }
}

// Returns the member's row number. A given info is used before database; a file that is already a
// member yields its existing row and adds no counts.
int16_t CViewBase::PutDatabaseReference(CDatabase* database, const DBInfo* info) {
  DBInfo row{};
  if (info) {
    row = *info;
  } else {
    // The counts are copied from the database's index, so that index must be loaded first.
    if (!ASSERT_HOLDS(database->gameIndex && database->gameIndex->loaded)) Failure(paramErr);
    CGameIndex* x = database->gameIndex;
    row.spec = database->dbSpec;
    // Formats count from 1 and the table from 0: format 10 is entry 9.
    row.type = kDatabaseFormatTable[database->formatNo - 1].type;
    row.parentRow = -1;
    row.nGames = x->nGames;
    row.delGames = x->delGames;
    ASSERT(row.nGames >= row.delGames);
    std::memcpy(row.resultCounts, x->resultCounts, sizeof row.resultCounts);
    row.flags = database->GetDBFlags();
  }
  for (int16_t k = 0; k < memberCount; ++k) {
    DBInfo member;
    if (gameIndex->GetDBInfo(k, member) && SameFile(member.spec, row.spec)) return k;
  }
  // Tested after the search, so a present member is still found when the view is full.
  if (memberCount >= kMaxMembers) Failure(paramErr);
  uint8_t stored[kDBInfoSize];
  WriteDBInfo(row, stored);
  gameIndex->memberRefs->SetElement(memberCount, stored);
  memberCount += 1;
  gameIndex->hasPosIndex = gameIndex->hasPosIndex || (row.flags & kFlagPosIndex);
  gameIndex->hasOpeningFile = gameIndex->hasOpeningFile || (row.flags & kFlagOpeningFile);
  // In an enumerated view the counts follow the references, and a new member alone brings none.
  if (!enumerated) {
    gameIndex->nGames += row.nGames;
    gameIndex->delGames += row.delGames;
    for (int i = 0; i < 4; ++i) gameIndex->resultCounts[i] += row.resultCounts[i];
  }
  return int16_t(memberCount - 1);
}

void CViewBase::AddAllGames(CDatabase* database) {
  auto* view = dynamic_cast<CViewBase*>(database);
  if (!view) {
    PutDatabaseReference(database, nullptr);
    return;
  }
  // A view is never entered as a member here: its member rows are copied instead, and rows that
  // cannot be read are passed over.
  for (int16_t k = 0; k < view->memberCount; ++k) {
    DBInfo info;
    if (view->gameIndex->GetDBInfo(k, info)) PutDatabaseReference(nullptr, &info);
  }
}

void CViewBase::ReleaseMember() {
  // The fields are cleared before the member is told, so a call back into this view during the
  // close finds no open member.
  CDatabase* member = openMember;
  openMember = nullptr;
  openMemberNo = -1;
  if (member) member->CloseViewBase(this);
}

CDatabase* CViewBase::OpenMemberDB(int16_t k, bool* wasOpen) {
  *wasOpen = false;
  DBInfo info;
  // Null when the row does not read, its file is gone or no open hook is installed.
  if (!gameIndex->GetDBInfo(k, info) || !FileExists(&info.spec) || !gDatabaseSaveHooks.openDatabase) return nullptr;
  return gDatabaseSaveHooks.openDatabase(info.spec, wasOpen);
}

bool CViewBase::OpenRealDB(int16_t k) {
  if (openMember && openMemberNo == k) return true;
  // The old member is released before the new one is tried, so after a false result none is open.
  ReleaseMember();
  bool wasOpen;
  CDatabase* member = OpenMemberDB(k, &wasOpen);
  if (!member) return false;
  // The index is loaded before the member is recorded, so openMember never holds one whose loading
  // failed.
  member->gameIndex->LoadIndex();
  openMember = member;
  openMemberNo = k;
  member->viewUsers->Append(this);
  return true;
}

Boolean CViewBase::DoSave() {
  if (!itsFile) return true;  // a view without a file keeps nothing
  // Only an enumerated view has references to write; the base class then saves the rest.
  if (enumerated) references->Save();
  return CDatabase::DoSave();
}
