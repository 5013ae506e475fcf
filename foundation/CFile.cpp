#include "foundation/CFile.h"

#include <cstring>

#include "foundation/Failure.h"
#include "foundation/FileUtils.h"

REGISTER_CLASS(CFile, CObject);

void CFile::IFile(const FSSpec* spec, Boolean own) {
  fileName[0] = 0;
  volRefNum = 0;
  dirID = 0;
  ownFile = own;
  if (spec) SpecifyFSSpec(spec);
}

void CFile::SpecifyFSSpec(const FSSpec* spec) {
  std::memcpy(fileName, spec->name, sizeof fileName);
  volRefNum = spec->vRefNum;
  dirID = spec->parID;
  if (!ownFile && ExistsOnDisk()) ResolveFileAlias();
}

int8_t CFile::OpenPermission(int8_t permission) const {
  return ownFile ? int8_t(permission | fsOwnFilePerm) : permission;
}

void CFile::ResolveFileAlias() {
  FSSpec spec;
  GetFSSpec(&spec);
  Boolean isFolder = false, wasAliased = false;
  FailOSErr(ResolveAliasFile(&spec, true, &isFolder, &wasAliased));
  if (isFolder) Failure(paramErr);
  std::memcpy(fileName, spec.name, sizeof fileName);
  volRefNum = spec.vRefNum;
  dirID = spec.parID;
}

void CFile::Open(int8_t) {}

void CFile::Close() {}

// Asked of the catalogue: a file whose sidecar is damaged is still there.
// A link in the place of an own file is not that file.
Boolean CFile::ExistsOnDisk() {
  FSSpec spec;
  GetFSSpec(&spec);
  CInfoPBRec pb{};
  return FSCatInfo(&spec, 0, &pb) == noErr && !(pb.ioFlAttrib & kioFlAttribDirMask) &&
         !(ownFile && (pb.ioFlFndrInfo.fdFlags & kIsAlias));
}

void CFile::GetName(Str63 name) { std::memcpy(name, fileName, size_t(fileName[0]) + 1); }

void CFile::GetMacFileInfo(FInfo* info) { FailOSErr(HGetFInfo(volRefNum, dirID, fileName, info)); }

void CFile::GetFSSpec(FSSpec* spec) {
  spec->vRefNum = volRefNum;
  spec->parID = dirID;
  std::memcpy(spec->name, fileName, sizeof spec->name);
}

void CFile::CreateNew(OSType creator, OSType fileType) {
  if (!ownFile) {
    FailOSErr(HCreate(volRefNum, dirID, fileName, creator, fileType));
    return;
  }
  FSSpec spec;
  GetFSSpec(&spec);
  FailOSErr(TBCreateOwnFile(&spec, creator, fileType));
}

void CFile::ThrowOut() {
  Boolean wasLocked = Lock(true);
  Close();
  FailOSErr(HDelete(volRefNum, dirID, fileName));
  Lock(wasLocked);
}

void CFile::ChangeName(ConstStr63Param newName) {
  FailOSErr(HRename(volRefNum, dirID, fileName, newName));
  std::memcpy(fileName, newName, size_t(newName[0]) + 1);
}

// Disposing never raises: a close that fails on the way out (a disk that
// is full) is given up, and whoever needs its error closes first.
void CFile::Dispose() {
  TRY { Close(); }
  CATCH(code) {}
  ENDTRY
  CObject::Dispose();
}
