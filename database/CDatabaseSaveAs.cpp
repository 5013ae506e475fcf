// Saving a whole database under a new name, compacting it into a fresh
// file, and deleting a database's files.
//
// Onto its own file (compaction) the copy is written under a temporary name
// in the same folder, complete with its index, and only then takes the old
// files' places; until then a failure or a cancel removes the copy and
// leaves the old database as it was.
#include <cerrno>
#include <cstring>

#include "database/CDatabase.h"
#include "database/DatabaseFormats.h"
#include "database/DatabaseWindow.h"
#include "database/SaveHooks.h"
#include "foundation/CFile.h"
#include "foundation/CList.h"
#include "foundation/Failure.h"
#include "foundation/FileNames.h"
#include "foundation/FileUtils.h"
#include "foundation/Strings.h"
#include "toolbox/files/PosixIO.h"

namespace {
constexpr int32_t kTemporaryNameMessage = 30007;
constexpr int16_t kOpReadOut = 6;
constexpr int kReplacedIndexFiles = 4;  // .idd, .idm, .idn, .ido; the .idq goes

bool SameFile(const FSSpec& a, const FSSpec& b) {
  return a.vRefNum == b.vRefNum && a.parID == b.parID && pstrcmp(a.name, b.name) == 0;
}

OSErr DeleteIfPresent(const FSSpec& spec) {
  OSErr err = FSpDelete(&spec);
  return err == fnfErr ? OSErr(noErr) : err;
}

// Deletes the data file, every index file named after it and the offsets
// file of its format; the first error, when one fails.
OSErr DeleteDatabaseFiles(const FSSpec& data, int16_t formatNo) {
  OSErr first = DeleteIfPresent(data);
  for (const char* suffix : kIndexFileSuffixes) {
    OSErr err = DeleteIfPresent(IndexFileSpec(data, suffix));
    if (!first) first = err;
  }
  FSSpec offsets;
  if (OffsetsFileSpec(formatNo, data, &offsets)) {
    OSErr err = DeleteIfPresent(offsets);
    if (!first) first = err;
  }
  return first;
}

// The format a file's suffix names (0 for none).
int16_t FormatByName(const FSSpec& spec) { return DatabaseFormatNo(FileSuffix(spec.name)); }

// Removes a copy that is given up, on the way out of a failure that
// matters more than any of its own.
void RemoveQuietly(CDatabase* db) {
  TRY { db->Remove(); }
  CATCH(code) { db->CloseAfterFailure(); }
  ENDTRY
}

// A database written anew keeps the settings of its summary.
void TakeSettings(CGameIndex* to, const CGameIndex* from) {
  to->namesAsGiven = from->namesAsGiven;
  to->lineEnding = from->lineEnding;
  to->sortType = from->sortType;
  to->listReversed = from->listReversed;
  std::memcpy(to->windowRect, from->windowRect, sizeof to->windowRect);
}

// A copy made in a package of its own leaves that folder behind, emptied.
void DeletePackageOf(const FSSpec& copy, const FSSpec& old) {
  FSSpec folder;
  if (copy.parID != old.parID && GetFolderSpec(&copy, &folder) == noErr) FSpDelete(&folder);
}

// The copy's files take the places of the old ones: the data file (with the
// index in its resource fork) first, then its offsets file and the separate
// index files.
OSErr ReplaceDatabaseFiles(const FSSpec& old, const FSSpec& copy, bool multifile, int16_t formatNo) {
  if (OSErr err = TBReplaceWithFile(&old, &copy)) return err;
  FSSpec oldOffsets, copyOffsets;
  if (OffsetsFileSpec(formatNo, old, &oldOffsets) && OffsetsFileSpec(formatNo, copy, &copyOffsets)) {
    OSErr err = FileExists(&copyOffsets) ? TBReplaceWithFile(&oldOffsets, &copyOffsets) : DeleteIfPresent(oldOffsets);
    if (err) return err;
  }
  for (int i = 0; i < kReplacedIndexFiles; ++i) {
    FSSpec oldPart = IndexFileSpec(old, kIndexFileSuffixes[i]);
    FSSpec copyPart = IndexFileSpec(copy, kIndexFileSuffixes[i]);
    OSErr err = multifile && FileExists(&copyPart) ? TBReplaceWithFile(&oldPart, &copyPart) : DeleteIfPresent(oldPart);
    if (err) return err;
  }
  if (OSErr err = DeleteIfPresent(IndexFileSpec(old, kIndexFileSuffixes[kReplacedIndexFiles]))) return err;
  DeletePackageOf(copy, old);
  return noErr;
}

// What is left of a copy that does not take the old files' places.
void DeleteCopyFiles(const FSSpec& copy, const FSSpec& old, int16_t formatNo) {
  DeleteDatabaseFiles(copy, formatNo);
  DeletePackageOf(copy, old);
}

// A database saved from `from` in its own window, placed like `from`'s, in
// front, with nothing selected.
void ShowCopy(CDatabase* copy, CDatabase* from) {
  copy->MakeWindow();
  copy->UpdateView(from->gameIndex->nGames, false, 0);
  DatabaseWindow* window = copy->dbWindow;
  if (!window) return;
  if (from->dbWindow) window->PlaceLike(from->dbWindow);
  window->Select();
  window->Update();
}
}  // namespace

Boolean CDatabase::DoSaveFileAs() {
  FSSpec spec = dbSpec;
  MakeName(&spec, -1);
  if (!gDatabaseSaveHooks.pickDatabaseName || !gDatabaseSaveHooks.pickDatabaseName(this, &spec)) return false;
  if (gDatabaseSaveHooks.redrawWindows) gDatabaseSaveHooks.redrawWindows();
  return DoSaveAs(&spec);
}

void CDatabase::DoSaveInNew() {
  std::vector<int32_t> games;
  if (gDatabaseSaveHooks.selectedGames) games = gDatabaseSaveHooks.selectedGames(this);
  bool all = gDatabaseSaveHooks.allRowsSelected && gDatabaseSaveHooks.allRowsSelected(this);
  FSSpec spec = dbSpec;
  MakeName(&spec, all ? -1 : int32_t(games.size()));
  if (!gDatabaseSaveHooks.pickDatabaseName || !gDatabaseSaveHooks.pickDatabaseName(this, &spec)) return;
  // The new file replaces another database's, never this one's.
  if (SameFile(spec, dbSpec)) Failure(fBsyErr);
  if (gDatabaseSaveHooks.closeDocumentsAt) gDatabaseSaveHooks.closeDocumentsAt(spec);
  FailOSErr(DeleteDatabaseFiles(spec, FormatByName(spec)));
  DoSaveIn(spec);
  UpdateDatabaseList();
}

// A database of this one's format at `spec`, its file created.
CDatabase* CDatabase::NewDatabaseLikeThis(FSSpec* spec) {
  auto* owner = static_cast<CDirectorOwner*>(itsSupervisor);
  CDatabase* db = NewDatabaseObject(kDatabaseFormatTable[formatNo - 1].type, owner);
  if (!db) return nullptr;
  TRY { db->OpenFile(spec); }
  CATCH(code) {
    RemoveQuietly(db);
    RERAISE;
  }
  ENDTRY
  return db;
}

Boolean CDatabase::DoSaveAs(FSSpec* spec) {
  DoSave();
  const bool sameFile = itsFile && SameFile(*spec, dbSpec);
  FSSpec target = *spec;
  if (sameFile) {
    Str255 name;
    PStrX(name, kTemporaryNameMessage);
    if (name[0] == 0 || name[0] > 63) Failure(resNotFound);
    std::memcpy(target.name, name, size_t(name[0]) + 1);
  } else if (gDatabaseSaveHooks.closeDocumentsAt) {
    gDatabaseSaveHooks.closeDocumentsAt(target);
  }
  FailOSErr(DeleteDatabaseFiles(target, sameFile ? formatNo : FormatByName(target)));
  bool wasOpen = false;
  CDatabase* copy = sameFile ? NewDatabaseLikeThis(&target)
                    : gDatabaseSaveHooks.openDatabase ? gDatabaseSaveHooks.openDatabase(target, &wasOpen)
                                                      : nullptr;
  if (!copy) return false;
  bool done = false;
  TRY {
    copy->gameIndex->LoadIndex();
    if (sameFile) {
      TakeSettings(copy->gameIndex, gameIndex);
      copy->TakeFileForm(this);
      copy->noDupCheck = true;
    }
    done = copy->gameIndex->indexState == kIndexReady && CopyGamesInto(copy);
    if (done && sameFile) {
      // The copy's index is laid out like this one's, so that each file has
      // its counterpart, and its file takes over the Finder information.
      CGameIndex* copied = copy->gameIndex;
      if (copied->isMultifile != gameIndex->isMultifile) copied->SetMultifile(gameIndex->isMultifile);
      FailOSErr(TransferCatInfo(&dbSpec, &copied->dataSpec, false));
    }
    // Saved whole (offsets file too) while a failure still removes it.
    if (done) copy->DoSave();
  }
  CATCH(code) {
    RemoveQuietly(copy);
    RERAISE;
  }
  ENDTRY
  if (!done) {
    copy->Remove();
    return false;
  }
  if (sameFile) TakeOverCopy(copy);
  else ShowCopy(copy, this);
  return true;
}

// The undeleted games into the copy, as one read-out here and one add
// there; false when cancelled.
Boolean CDatabase::CopyGamesInto(CDatabase* copy) {
  CGameIndex* from = gameIndex;
  CGameIndex* to = copy->gameIndex;
  const int32_t total = from->nGames - from->delGames;
  to->SetIndexSize(total);
  int32_t i = 0, added = 0;
  TRY {
    from->BeginOperation(kOpReadOut, 0);
    to->BeginOperation(kOpAdd, 0);
    for (int32_t j = 0; j < from->nGames && !from->cancelRequested; ++j) {
      from->ShowProgress(kOpReadOut, i, total);
      if (from->IsDeleted(j)) continue;
      added += copy->AddGame(this, j) ? 1 : 0;
      ++i;
    }
    from->EndOperation(kOpReadOut, i);
    to->EndOperation(kOpAdd, added);
  }
  CATCH(code) {
    from->cancelRequested = true;
    from->EndInterrupted(kOpReadOut, 0);
    to->EndInterrupted(kOpAdd, added);
    RERAISE;
  }
  ENDTRY
  return !from->cancelRequested;
}

// Closes the data file, its stream and the index, each whatever became of
// the others; the first error of closing, nothing raised.
OSErr CDatabase::CloseFiles() {
  OSErr err = noErr;
  if (itsFile) {
    TRY { itsFile->Close(); }
    CATCH(code) { err = code; }
    ENDTRY
  }
  if (dataStream && std::fclose(dataStream) != 0 && !err) err = OSErrFromErrno(errno);
  dataStream = nullptr;
  __ForgetObject(gameIndex);
  return err;
}

// The complete copy takes this database's place on disk, and this object
// goes on with it, so that it never reads from a closed file. A copy that
// does not close whole is deleted and replaces nothing.
void CDatabase::TakeOverCopy(CDatabase* copy) {
  const FSSpec own = gameIndex->dataSpec;
  const FSSpec fresh = copy->gameIndex->dataSpec;
  const bool multifile = copy->gameIndex->isMultifile;
  const OSErr closed = copy->CloseFiles();
  copy->Close(false);
  if (closed) {
    DeleteCopyFiles(fresh, own, formatNo);
    Failure(closed);
  }
  CloseFiles();  // what it holds is on disk already
  OSErr err = ReplaceDatabaseFiles(own, fresh, multifile, formatNo);
  if (err) DeleteCopyFiles(fresh, own, formatNo);
  dirty = false;
  itsFile->Dispose();
  itsFile = nullptr;
  FSSpec reopen = own;
  OpenFile(&reopen);
  gameIndex->LoadIndex();
  FailOSErr(err);
  UpdateDatabaseInfo();
  UpdateView(gameIndex->nGames, false, 0);
}

void CDatabase::CompactDatabase() {
  if (!gameIndex || readOnly) return;
  if (gameIndex->indexState <= kIndexRebuildRequested) gameIndex->LoadIndex();
  if (gameIndex->indexState != kIndexReady) return;
  if (gameIndex->delGames == 0) return;
  if (!gameDocs->IsEmpty() || !openingPanes->IsEmpty() || !viewUsers->IsEmpty()) return;
  FSSpec own = dbSpec;
  DoSaveAs(&own);
}

void CDatabase::Remove() {
  const FSSpec data = gameIndex ? gameIndex->dataSpec : dbSpec;
  CloseFiles();  // what goes needs no closing that succeeds
  FailOSErr(DeleteDatabaseFiles(data, formatNo));
  // A package folder goes with its last file.
  FSSpec folder;
  if (GetFolderSpec(&data, &folder) == noErr && pstrcmp(folder.name, IndexFileSpec(data, ".vdb").name) == 0) {
    FSpDelete(&folder);
  }
  Close(false);
}
