// Moving the index between its two layouts, and the database into and out
// of its package folder ("<data>.vdb").
#include <cstring>

#include "database/CGameIndex.h"
#include "database/COpeningFile.h"
#include "database/CSQLFile.h"
#include "database/DatabaseHooks.h"
#include "foundation/AppFolders.h"
#include "foundation/CIndexFile.h"
#include "foundation/CResFile.h"
#include "foundation/CStringFile.h"
#include "foundation/Failure.h"
#include "foundation/FileNames.h"
#include "foundation/FileUtils.h"
#include "foundation/Logging.h"

namespace {
constexpr int32_t kMultifileGames = 80000;

// The part's copy in the new place takes the old one's.
template <typename Part>
void MovePart(Part*& part, Part* moved) {
  moved->Load();
  part->Remove();
  part->Dispose();
  part = moved;
}
}  // namespace

// ".idq" is another program's file, followed but never written.
const char* const kIndexFileSuffixes[5] = {".idd", ".idm", ".idn", ".ido", ".idq"};

bool CGameIndex::WantsMultifile(int32_t games) const {
  return gDatabasePrefs.separateIndexFiles || games > kMultifileGames;
}

bool CGameIndex::InPackage() const {
  FSSpec folder;
  return GetFolderSpec(&dataSpec, &folder) == noErr && FileSuffix(folder.name) == '.VDB';
}

void CGameIndex::SetMultifile(bool on) {
  if (inMemory) return;
  // While the index is rebuilt it only leaves the single-file layout, so
  // that the resource fork never fills; the rest waits for the complete
  // index.
  const bool rebuilding = IsRebuilding();
  if (on) {
    if (!isMultifile) MoveParts(true);
    if (!rebuilding) SetBundled(true);
  } else if (!rebuilding) {
    SetBundled(false);
    if (isMultifile && !isBundled) MoveParts(false);
  }
}

// Each part is copied into its place in the other layout and the old one
// removed; the summary is sealed there.
void CGameIndex::MoveParts(bool multifile) {
  SetSummary(2);
  if (!indexResFile->IsOpen()) indexResFile->Open(fsRdWrPerm);
  CResFile* oldResFile = indexResFile;
  isMultifile = multifile;
  indexResFile = NewIndexResFile();
  if (!indexResFile->HasResFork()) indexResFile->CreateNew(gSignature, 'BINA');
  indexResFile->Open(fsRdWrPerm);
  if (multifile) {
    for (const char* suffix : {".idm", ".idn", ".ido"}) {
      if (suffix[3] != 'o' || hasOpeningFile) CreateMissingPart(FileSpec(suffix));
    }
  }
  int32_t window = mainIndex->fullyCached ? 0 : mainIndex->cacheSize;
  auto copyOf = [](CIndexFile* from, CIndexFile* to) {
    to->CopyFrom(from);
    return to;
  };
  MovePart(summaryFile, copyOf(summaryFile, NewElementFile('DBAS', nullptr, 0, kSummarySize)));
  MovePart(deletedSet, copyOf(deletedSet, NewElementFile('DelG', nullptr, 0, 1)));
  MovePart(mainIndex, copyOf(mainIndex, NewElementFile('GMiX', ".idm", window, mainIndex->sizeUnit)));
  auto* names = NewNamesPool();
  names->CopyFrom(namesPool);
  MovePart(namesPool, names);
  if (hasOpeningFile) {
    auto* opening = NewOpeningFile(openingFile->fullyCached ? 0 : openingFile->cacheSize);
    opening->CopyFrom(openingFile);
    opening->redo = std::move(openingFile->redo);
    MovePart(openingFile, opening);
  }
  oldResFile->Close();
  oldResFile->Dispose();
  if (!multifile) {
    FSSpec idd = FileSpec(".idd");
    OSErr err = FSpDelete(&idd);
    if (err != fnfErr) FailOSErr(err);
  }
  SavePartFiles();
  MakeSQLFile();
}

void CGameIndex::SetBundled(bool on) {
  const bool wanted = on || gDatabasePrefs.separateIndexFiles;
  if (inMemory || wanted == bool(isBundled)) return;
  FSSpec folder;
  FailOSErr(GetFolderSpec(&dataSpec, &folder));
  const FSSpec here = {dataSpec.vRefNum, dataSpec.parID, {0}};
  const FSSpec package = FileSpec(".vdb");
  FSSpec target{};  // the folder the files go to, as a folder reference
  bool made = false;
  if (wanted) {
    // A folder of the package's name is taken as it is, with what it holds.
    made = !FileExists(&package);
    if (OSErr err = GetFolderRef(package.name, &here, false, true, &target)) {
      printd("Database stays out of its package: error %d\n", err);
      return;
    }
  } else {
    target = {folder.vRefNum, folder.parID, {0}};
  }
  // The index is saved whole and its objects made again at the new place
  // from what was saved: the summary too, whose flags say how the entries
  // are laid out.
  if (loaded) SetSummary(2);
  SavePartFiles();
  indexResFile->Close();
  std::vector<FSSpec> files;
  for (const char* suffix : kIndexFileSuffixes) {
    FSSpec spec = FileSpec(suffix);
    if (FileExists(&spec)) files.push_back(spec);
  }
  files.push_back(dataSpec);  // last: the database is where its data file is
  if (!MoveFiles(files, target, here)) {
    if (made) FSpDelete(&package);
    return;
  }
  int32_t games = nGames, size = indexSize;
  ForgetIndex();
  const FSSpec oldSpec = dataSpec;
  dataSpec.parID = target.parID;
  source->MoveOffsetsFile(oldSpec);
  isBundled = wanted;
  MakeIndexObjects();
  LoadParts();
  // A rebuild's count and the size being set, when one runs: the stored
  // summary has neither yet.
  nGames = games;
  indexSize = size;
  if (hasMainIndex) mainIndex->SetSize(indexSize);
  // A package that still holds other files stays where it is, with them.
  if (!wanted) FSpDelete(&folder);
  if (!IsRebuilding()) source->UpdateDatabaseInfo();
}

bool CGameIndex::MoveFiles(const std::vector<FSSpec>& files, const FSSpec& to, const FSSpec& from) {
  FSSpec taken = dataSpec;
  taken.parID = to.parID;
  if (FileExists(&taken)) {
    printd("Database stays where it is: its name is taken where it would go\n");
    return false;
  }
  for (const char* suffix : kIndexFileSuffixes) {
    if (std::strcmp(suffix, ".idq") == 0) continue;  // not ours
    FSSpec stale = FileSpec(suffix);
    stale.parID = to.parID;
    FSpDelete(&stale);
  }
  std::vector<FSSpec> moved;
  for (const FSSpec& spec : files) {
    if (OSErr err = FSpCatMove(&spec, &to)) {
      for (FSSpec& there : moved) FSpCatMove(&there, &from);
      printd("Database stays where it is: moving its files failed with error %d\n", err);
      return false;
    }
    moved.push_back(spec);
    moved.back().parID = to.parID;
  }
  return true;
}

void CGameIndex::RenameIndex(ConstStr63Param newName) {
  const FSSpec oldSpec = dataSpec;
  std::memcpy(dataSpec.name, newName, size_t(newName[0]) + 1);
  TRY {
    source->MoveOffsetsFile(oldSpec);
    if (isMultifile) {
      indexResFile->ChangeName(FileSpec(".idd").name);
      mainIndex->ChangeName(FileSpec(".idm").name);
      namesPool->ChangeName(FileSpec(".idn").name);
      openingFile->ChangeName(FileSpec(".ido").name);
      sqlFile->ChangeName(FileSpec(".idq").name);
    } else {
      std::memcpy(indexResFile->fileName, newName, size_t(newName[0]) + 1);
    }
  }
  CATCH(code) {
    dataSpec = oldSpec;
    RERAISE;
  }
  ENDTRY
  if (!isBundled) return;
  FSSpec folder;
  FailOSErr(GetFolderSpec(&dataSpec, &folder));
  FSSpec package = FileSpec(".vdb");
  if (std::memcmp(folder.name, package.name, size_t(package.name[0]) + 1) != 0) {
    FailOSErr(FSpRename(&folder, package.name));
  }
}
