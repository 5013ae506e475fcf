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
  if (on == bool(isMultifile)) {
    SetBundled(on);
    return;
  }
  if (on) SetBundled(true);
  SetSummary(2);
  if (!indexResFile->IsOpen()) indexResFile->Open(fsRdWrPerm);
  CResFile* oldResFile = indexResFile;
  isMultifile = on;
  indexResFile = NewIndexResFile();
  if (!indexResFile->HasResFork()) indexResFile->CreateNew(gSignature, 'BINA');
  indexResFile->Open(fsRdWrPerm);
  if (on) {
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
  if (!on) {
    FSSpec idd = FileSpec(".idd");
    OSErr err = FSpDelete(&idd);
    if (err != fnfErr) FailOSErr(err);
  }
  indexResFile->Update();
  MakeSQLFile();
  SetBundled(on);
}

void CGameIndex::SetBundled(bool on) {
  bool wanted = on || gDatabasePrefs.separateIndexFiles;
  if (wanted == bool(isBundled)) return;
  FSSpec folder;
  FailOSErr(GetFolderSpec(&dataSpec, &folder));
  FSSpec target;  // the folder the files go to
  int32_t targetID;
  if (wanted) {
    target = FileSpec(".vdb");
    FailOSErr(FSpDirCreate(&target, 0, &targetID));
  } else {
    FailOSErr(GetFolderSpec(&folder, &target));
    targetID = folder.parID;
  }
  std::vector<FSSpec> files = {dataSpec};
  for (const char* suffix : kIndexFileSuffixes) {
    FSSpec spec = FileSpec(suffix);
    if (FileExists(&spec)) files.push_back(spec);
  }
  // The index objects are made again on the files' new place, from what
  // was saved before the move: the summary too, whose flags say how the
  // entries are laid out.
  if (loaded) SetSummary(2);
  SavePartFiles();
  indexResFile->Close();
  for (const FSSpec& spec : files) FailOSErr(FSpCatMove(&spec, &target));
  int32_t games = nGames, size = indexSize;
  ForgetIndex();
  const FSSpec oldSpec = dataSpec;
  dataSpec.parID = targetID;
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
