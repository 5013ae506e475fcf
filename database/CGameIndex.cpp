/*
 * Makes, saves and removes the parts of a database's index. IGameIndex takes the settings, then
 * MakeIndex picks the layout and makes the part objects; after that NewIndex starts an empty index
 * in them, or LoadSummary takes over just the stored counts and settings. SetSummary carries state
 * between the members and the single summary record, and SaveIndex writes through SavePartFiles,
 * which seals that record with checks of the parts. The flags inMemory and isMultifile, and the
 * object indexResFile, decide where a part lives, so they must be settled before its object is
 * made. ForgetIndex drops the objects, while RemoveIndex clears the stored contents.
 */
#include "database/CGameIndex.h"

#include <cstring>

#include "database/COpeningFile.h"
#include "database/CSQLFile.h"
#include "database/DBInfo.h"
#include "database/DatabaseHooks.h"
#include "database/IndexChecks.h"
#include "foundation/AppFolders.h"
#include "foundation/CDataFile.h"
#include "foundation/CHashFile.h"
#include "foundation/CIndexFile.h"
#include "foundation/CResFile.h"
#include "foundation/CStringFile.h"
#include "foundation/FileNames.h"
#include "foundation/FileUtils.h"
#include "foundation/Logging.h"
#include "toolbox/files/Resources.h"
#include "toolbox/memory/MacMemory.h"

REGISTER_CLASS(CGameIndex, CObject);

namespace {
constexpr int32_t kIndexWindow = 500;
constexpr int32_t kOpeningWindow = 100, kOpeningUnit = 10;
constexpr int16_t kOpeningKeyLength = 6;
constexpr OSType kIndexFileType = 'BINA';
constexpr int kSortFileOrder = 4;
constexpr int16_t kViewFormat = 10;
}  // namespace

// True for kOpRebuild, kOpAdd and kOpPaste and for the kinds 8 to 14 listed here that the enum
// leaves unnamed; kOpSearch and kOpSort give false.
bool IsWritingOperation(int16_t kind) {
  return kind == 2 || kind == 5 || kind == 8 || kind == 9 || kind == 11 || kind == 14;
}

// Only records the settings and touches no file. MakeIndex must follow before a part is used,
// because it makes the part objects.
void CGameIndex::IGameIndex(GameSource* games, const FSSpec& spec, FILE* stream, int16_t format,
                            int32_t avgSize, Boolean readOnlyData) {
  source = games;
  dataSpec = spec;
  dataStream = stream;
  formatNo = format;
  avgGameSize = avgSize;
  readOnly = readOnlyData;
  isView = format == kViewFormat;
  indexCaching = true;
  sortType = kSortFileOrder;
}

// ForgetIndex does not call SaveIndex, so a caller that wants changes kept must save first, as
// SetIndexCaching does.
void CGameIndex::Dispose() {
  ForgetIndex();
  CObject::Dispose();
}

FSSpec CGameIndex::FileSpec(const char* suffix) const { return IndexFileSpec(dataSpec, suffix); }

FSSpec IndexFileSpec(const FSSpec& data, const char* suffix) {
  FSSpec spec = data;
  size_t add = std::strlen(suffix);
  // The name is a Pascal string of at most 63 bytes, with its length in byte 0. The data name is
  // cut to fit and the suffix stays whole: 62 bytes plus ".idm" would make 66, so 59 are kept and
  // the result is 63 long. The suffix itself must not exceed 63 bytes, since the subtraction is
  // unsigned.
  size_t keep = spec.name[0] + add > 63 ? 63 - add : spec.name[0];
  std::memcpy(spec.name + 1 + keep, suffix, add);
  spec.name[0] = uint8_t(keep + add);
  return spec;
}

// A part has one of three homes: memory (no file), its own data fork (id -1), or resource 0 of
// indexResFile. A null suffix keeps the part in the resource file even in the multifile layout, as
// the summary and the deleted set need.
CIndexFile* CGameIndex::NewElementFile(ResType type, const char* suffix, int32_t window, int32_t unit) {
  auto* file = new CIndexFile;
  if (inMemory) {
    file->IIndexFile(nullptr, type, 0, 0, unit);
  } else if (isMultifile && suffix) {
    file->IIndexFile(NewOwnDataFile(FileSpec(suffix)), type, -1, window, unit);
  } else {
    file->IIndexFile(indexResFile, type, 0, window, unit);
  }
  return file;
}

void CGameIndex::MakeIndex() {
  dataSize = 0;
  // The size stays 0 without a stream or when the seek fails, and the stream is left positioned at
  // its end. The layout choice below depends on this value.
  if (dataStream && std::fseek(dataStream, 0, SEEK_END) == 0) dataSize = int32_t(std::ftell(dataStream));
  isBundled = InPackage();
  auto* dataFork = new CResFile;
  dataFork->IResFile(&dataSpec);
  // An ".idd" file beside a data file outside its package is a multifile
  // index whose package could not be made, or a rebuild's that stopped.
  const FSSpec idd = FileSpec(".idd");
  // The setting separateIndexFiles counts only for an empty data file without a resource fork.
  // Data with games but no ".idd" file starts in the single-file layout, and SetIndexSize or
  // SaveIndex may move it later.
  isMultifile = !inMemory && (isBundled || FileExists(&idd) ||
                              (dataSize == 0 && !dataFork->HasResFork() && gDatabasePrefs.separateIndexFiles));
  dataFork->Dispose();
  MakeIndexObjects();
}

COpeningFile* CGameIndex::NewOpeningFile(int32_t window) {
  auto* file = new COpeningFile;
  if (inMemory) {
    file->IOpeningFile(nullptr, 'OPiX', 0, 0, kOpeningUnit, kOpeningKeyLength);
  } else if (isMultifile) {
    file->IOpeningFile(NewOwnDataFile(FileSpec(".ido")), 'OPiX', -1, window, kOpeningUnit, kOpeningKeyLength);
  } else {
    file->IOpeningFile(static_cast<CFile*>(indexResFile), 'OPiX', 0, window, kOpeningUnit, kOpeningKeyLength);
  }
  return file;
}

CStringFile* CGameIndex::NewNamesPool() {
  auto* pool = new CStringFile;
  if (inMemory) {
    pool->IStringFile(nullptr, 'NMiX', 0);
  } else if (isMultifile) {
    pool->IStringFile(NewOwnDataFile(FileSpec(".idn")), 'NMiX', -1);
  } else {
    pool->IStringFile(static_cast<CFile*>(indexResFile), 'NMiX', 0);
  }
  return pool;
}

// The resource file of the index: the data file's own resource fork in the
// single-file layout, the ".idd" file (one of the index's own files) in the
// multifile layout.
CResFile* CGameIndex::NewIndexResFile() const {
  auto* file = new CResFile;
  if (isMultifile) {
    FSSpec idd = FileSpec(".idd");
    file->IResFile(&idd, true);
  } else {
    file->IResFile(&dataSpec);
  }
  return file;
}

void CGameIndex::MakeIndexObjects() {
  // Comes first, because parts without a file of their own are made on this resource file.
  indexResFile = NewIndexResFile();
  // A window of 0 holds the main index whole in memory; without caching, 500 entries are held at a
  // time.
  int32_t window = indexCaching ? 0 : kIndexWindow;
  summaryFile = NewElementFile('DBAS', nullptr, 0, kSummarySize);
  deletedSet = NewElementFile('DelG', nullptr, 0, 1);
  mainIndex = NewElementFile('GMiX', ".idm", window, kEntrySize);
  namesPool = NewNamesPool();
  openingFile = NewOpeningFile(indexCaching ? 0 : kOpeningWindow);
  MakeSQLFile();
  if (isView) memberRefs = NewElementFile('DBRF', nullptr, 0, kDBInfoSize);
}

// The ".idq" file beside a multifile index; none in the single-file layout.
void CGameIndex::MakeSQLFile() {
  __ForgetObject(sqlFile);
  sqlFile = new CSQLFile;
  FSSpec idq = FileSpec(".idq");
  sqlFile->ISQLFile(isMultifile && !inMemory ? &idq : nullptr);
}

void CreateMissingPart(const FSSpec& spec) {
  CDataFile* file = NewOwnDataFile(spec);
  TRY {
    if (!file->ExistsOnDisk()) file->CreateNew(gSignature, kIndexFileType);
  }
  CATCH(code) {
    file->Dispose();
    RERAISE;
  }
  ENDTRY
  file->Dispose();
}

// Index files that a new, empty data file's earlier namesake may have left.
void CGameIndex::DeleteOldIndexFiles() {
  for (const char* suffix : {".cbi", ".i30", ".idx", ".idm", ".idn", ".idp", ".ido", ".idq"}) {
    FSSpec spec = FileSpec(suffix);
    // A missing file is the normal case, so fnfErr passes and other errors are raised. The list
    // leaves out ".idd", which NewIndex handles through indexResFile.
    OSErr err = FSpDelete(&spec);
    if (err != fnfErr) FailOSErr(err);
  }
}

void CGameIndex::NewIndex() {
  indexSize = 0;
  // Must come before the has... flags are set below, because it clears them all.
  RemoveIndex();
  if (!inMemory) {
    if (dataSize == 0) DeleteOldIndexFiles();
    if (!indexResFile->HasResFork()) indexResFile->CreateNew(gSignature, kIndexFileType);
    if (!indexResFile->IsOpen()) indexResFile->Open(fsRdWrPerm);
  }
  // A view keeps references to member databases, so it has no entries or names of its own.
  hasMainIndex = hasNames = !isView;
  hasPosIndex = gDatabasePrefs.buildPosIndex;
  hasOpeningFile = gDatabasePrefs.buildOpeningFile && !isView;
  hasSQL = false;
  if (isMultifile) {
    CreateMissingPart(FileSpec(".idm"));
    CreateMissingPart(FileSpec(".idn"));
    if (hasOpeningFile) CreateMissingPart(FileSpec(".ido"));
  }
  summaryFile->Empty();
  SetSummary(0);
  if (dataSize > 0) {
    // The deleted set of an existing database survives a rebuild.
    TRY { deletedSet->Load(); }
    // A failed load does not stop the new index: if it left the set without data, the set starts
    // empty below.
    CATCH(code) {}
    ENDTRY
  }
  if (!deletedSet->data) deletedSet->Empty();
  if (hasMainIndex) {
    // The entry size depends on whether positions are indexed, so it is set before the index is
    // emptied for new entries.
    mainIndex->SetSizeUnit(hasPosIndex ? kEntryPosSize : kEntrySize);
    mainIndex->Empty();
  }
  if (hasNames) namesPool->Empty();
  if (hasOpeningFile) {
    // Filled while the games are indexed: held whole in memory.
    openingFile->Dispose();
    openingFile = NewOpeningFile(0);
    openingFile->Empty();
  }
  // References a view already has in memory are kept.
  if (memberRefs && !memberRefs->data) memberRefs->Empty();
}

// Mode 0 starts a fresh summary, mode 1 copies the stored record into the members, and any other
// mode (SaveIndex passes 2) copies the members into the record. Modes 0 and 1 also set loaded,
// without which SaveIndex does nothing.
void CGameIndex::SetSummary(int mode) {
  if (mode == 0) {
    summaryFile->SetSize(1);
    loaded = true;
    if (!isView) {
      nGames = delGames = 0;
      std::memset(resultCounts, 0, sizeof resultCounts);
    }
    std::memset(windowRect, 0, sizeof windowRect);
    namesAsGiven = statsChanged = listReversed = false;
    // The setting is stored plus one, so setting 0 becomes 1 and stays distinct from the 0 given
    // to data that already exists.
    lineEnding = dataSize == 0 ? int16_t(gDatabasePrefs.newLineEnding + 1) : 0;
    sortType = gDatabasePrefs.newSortType;
    return;
  }
  auto* stored = static_cast<uint8_t*>(summaryFile->GetElement(0));
  DBSummary s{};
  if (mode == 1) {
    loaded = true;
    ReadSummary(stored, s);
    indexSize = nGames = s.nGames;
    delGames = s.delGames;
    std::memcpy(resultCounts, s.resultCounts, sizeof resultCounts);
    std::memcpy(windowRect, s.windowRect, sizeof windowRect);
    namesAsGiven = (s.flags & kSummaryNamesAsGiven) != 0;
    hasPosIndex = (s.flags & kSummaryPosIndex) != 0;
    lineEnding = int16_t((s.flags & kSummaryLineEndMask) >> kSummaryLineEndShift);
    statsChanged = (s.flags & kSummaryStatsChanged) != 0;
    listReversed = (s.flags & kSummaryListReversed) != 0;
    // The record holds the sort type plus one, so file order (4) is stored as 5. Above 100000
    // games the stored order is ignored and file order is used.
    sortType = nGames > 100000 ? kSortFileOrder : int16_t(s.sortTypePlus1 - 1);
    if (s.formatNo != formatNo) printd("Mismatched file format: %d [index] v %d [real]\n", s.formatNo, formatNo);
    return;
  }
  if (gDatabasePrefs.quickOpen) source->GetWindowRect(windowRect);
  ReadSummary(stored, s);  // the parts' checks stay until the parts are saved
  s.version = kSummaryVersion;
  s.formatNo = formatNo;
  // An index being rebuilt, or whose rebuild stopped, is saved as
  // mismatched, so that the next open rebuilds it.
  s.dataSize = rebuildStopped || IsRebuilding() ? 0 : dataSize;
  s.nGames = nGames;
  s.delGames = delGames;
  std::memcpy(s.resultCounts, resultCounts, sizeof resultCounts);
  std::memcpy(s.windowRect, windowRect, sizeof windowRect);
  s.sortTypePlus1 = int16_t(sortType + 1);
  s.flags = (namesAsGiven ? kSummaryNamesAsGiven : 0) | (hasPosIndex ? kSummaryPosIndex : 0) |
            ((lineEnding << kSummaryLineEndShift) & kSummaryLineEndMask) |
            (statsChanged ? kSummaryStatsChanged : 0) | (listReversed ? kSummaryListReversed : 0);
  uint8_t bytes[kSummarySize];
  WriteSummary(s, bytes);
  summaryFile->SetElement(0, bytes);  // marks the file changed only when the bytes differ
}

void CGameIndex::SaveIndex() {
  if (readOnly || !loaded) return;
  // Must run before the dirty flags are read, since a change held only in the members reaches the
  // summary file here.
  SetSummary(2);
  bool changed = summaryFile->dirty || deletedSet->dirty || mainIndex->dirty || namesPool->dirty ||
                 (hasOpeningFile && openingFile->dirty) || (memberRefs && memberRefs->dirty);
  if (changed) SaveParts();
  if (!isView) SetMultifile(WantsMultifile(nGames));
}

void CGameIndex::SaveParts() {
  SavePartFiles();
  // This may switch the layout and resize parts that were just written, so the second pass stores
  // the outcome and seals the summary again.
  SetIndexSize(nGames);
  SavePartFiles();
}

void CGameIndex::SavePartFiles() {
  if (!indexResFile->IsOpen()) indexResFile->Open(fsRdWrPerm);
  deletedSet->Save();
  if (hasMainIndex) mainIndex->Save();
  if (hasNames) namesPool->Save();
  if (hasOpeningFile) openingFile->Save();
  if (memberRefs) memberRefs->Save();
  // The checks describe the parts as stored, so sealing follows their saves and precedes the
  // summary's own.
  SealSummary();
  summaryFile->Save();
  indexResFile->Update();
}

CIndexFile* CGameIndex::Part(IndexPart p) {
  switch (p) {
    case kPartDeletedSet: return deletedSet;
    case kPartMainIndex: return hasMainIndex ? mainIndex : nullptr;
    case kPartNames: return hasNames ? namesPool : nullptr;
    case kPartOpenings: return hasOpeningFile ? openingFile : nullptr;
    case kIndexParts: break;
  }
  return nullptr;
}

void CGameIndex::SealSummary() {
  if (!loaded) return;
  DBSummary s;
  // The record is read back so that only the checks change. A part the index lacks gets the check
  // 0.
  ReadSummary(static_cast<const uint8_t*>(summaryFile->GetElement(0)), s);
  for (int p = 0; p < kIndexParts; ++p) {
    CIndexFile* part = Part(IndexPart(p));
    s.partChecks[p] = part ? PartCheck(part) : 0;
  }
  uint8_t bytes[kSummarySize];
  WriteSummary(s, bytes);
  summaryFile->SetElement(0, bytes);
}

bool CGameIndex::LoadSummary() {
  if (!gDatabasePrefs.quickOpen || !indexResFile || !indexResFile->HasResFork()) return false;
  if (loaded) return true;
  bool read = false;
  TRY {
    if (!indexResFile->IsOpen()) indexResFile->Open(fsCurPerm);
    summaryFile->Load();
    SetSummary(1);
    hasMainIndex = true;
    hasOpeningFile = openingFile->Exists();
    read = true;
  }
  CATCH(code) {
    // Running out of memory is passed on; any other failure just makes the result false.
    if (code == memFullErr) RERAISE;
  }
  ENDTRY
  // Only the members keep the summary: the index stays unloaded.
  __ForgetObject(summaryFile);
  summaryFile = NewElementFile('DBAS', nullptr, 0, kSummarySize);
  // SetSummary(1) turned this on. With it off again, SaveIndex cannot write an index of which only
  // the summary was read.
  loaded = false;
  return read;
}

bool CGameIndex::GetDBInfo(int32_t i, DBInfo& info) {
  if (!memberRefs || i < 0 || i >= memberRefs->GetSize()) return false;
  if (!ReadDBInfo(static_cast<const uint8_t*>(memberRefs->GetElement(i)), info)) return false;
  info.spec.vRefNum = gGamesFolder.vRefNum;  // members are taken to be on the games folder's volume
  return true;
}

// The window is fixed when the part objects are made, so the index is saved, dropped, made again
// and reloaded to change it.
void CGameIndex::SetIndexCaching(bool on) {
  if (on == bool(indexCaching)) return;
  SaveIndex();
  ForgetIndex();
  indexCaching = on;
  MakeIndex();
  indexState = kIndexNone;
  LoadIndex();
}

void CGameIndex::ForgetIndex() {
  __ForgetObject(sigHashTable);
  __ForgetObject(summaryFile);
  __ForgetObject(deletedSet);
  __ForgetObject(mainIndex);
  __ForgetObject(namesPool);
  __ForgetObject(openingFile);
  __ForgetObject(sqlFile);
  __ForgetObject(memberRefs);
  loaded = false;
  // Goes last, because parts in the single-file layout were made on this file.
  __ForgetObject(indexResFile);
}

// The part objects survive, which lets NewIndex refill them straight away.
void CGameIndex::RemoveIndex() {
  if (!inMemory) RemoveIndexFiles();
  hasMainIndex = hasNames = hasPosIndex = hasOpeningFile = hasSQL = false;
  source->UpdateDatabaseInfo();
}

void CGameIndex::RemoveIndexFiles() {
  if (indexResFile->HasResFork() && !indexResFile->IsOpen()) indexResFile->Open(fsRdWrPerm);
  mainIndex->Remove();
  namesPool->Remove();
  openingFile->Remove();
  sqlFile->Remove();
  if (indexResFile->IsOpen()) {
    // Index parts of earlier versions.
    int16_t current = CurResFile();
    // Get1Resource searches only the current resource file, so this one is made current and the
    // previous one restored afterwards.
    indexResFile->MakeCurrent();
    for (ResType type : {'DBiY', 'DBiZ', 'VYiX', 'GIiX', 'Mark', 'OFST'}) {
      if (Handle old = Get1Resource(type, 0)) {
        RemoveResource(old);
        // RemoveResource takes the resource out of the map but leaves its handle allocated, so it
        // is freed here.
        DisposeHandle(old);
      }
    }
    indexResFile->Update();
    UseResFile(current);
  }
}

// The layout follows the size: a large index leaves the single-file layout
// before it grows, and returns to it only once it has shrunk.
void CGameIndex::SetIndexSize(int32_t n) {
  indexSize = n;
  // A size that differs from the game count marks the summary changed, so that SaveIndex does not
  // skip the save.
  if (n != nGames) summaryFile->dirty = true;
  if (!isMultifile && !isView) SetMultifile(WantsMultifile(indexSize));
  if (hasMainIndex) mainIndex->SetSize(indexSize);
  // During a rebuild the opening file is given a minimum of seven elements a game: 1000 games ask
  // for 7000.
  if (hasOpeningFile && opKind == kOpRebuild) openingFile->SetMinSize(indexSize * 7);
  if (isMultifile) SetMultifile(WantsMultifile(indexSize));
}

void CGameIndex::BeginDBUpdate() {
  // Updates do not nest: each one must end before the next begins.
  ASSERT(!doingUpdate);
  doingUpdate = true;
  if (hasSQL) sqlFile->BeginUpdate();
}

void CGameIndex::EndDBUpdate() {
  // Without an update under way nothing is ended, so an extra call does no harm.
  if (hasSQL && doingUpdate) sqlFile->EndUpdate();
  doingUpdate = false;
}
