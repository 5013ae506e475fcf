/*
 * Gives a file's resource fork an open, write back and close cycle in which refNum, nonzero while
 * the fork is open, guards the steps, and Resource or File Manager errors are raised as failures.
 */
#include "foundation/CResFile.h"

#include "foundation/Failure.h"
#include "toolbox/files/Resources.h"

REGISTER_CLASS(CResFile, CFile);

void CResFile::IResFile(const FSSpec* spec, Boolean own) {
  IFile(spec, own);
  refNum = 0;
}

void CResFile::Open(int8_t permission) {
  ASSERT(IsOpen() == FALSE);
  FSSpec spec;
  GetFSSpec(&spec);
  int16_t ref = FSpOpenResFile(&spec, OpenPermission(permission));
  if (ref == -1) {
    refNum = 0;
    OSErr err = ResError();
    Failure(err ? err : OSErr(resFNotFound));
  }
  refNum = ref;
}

void CResFile::Close() {
  if (refNum <= 0) return;
  CloseResFile(refNum);
  // Cleared before the error checks, so that after a failure below the object already counts as
  // closed and another Close returns at once.
  refNum = 0;
  FailResError();  // the changes written at closing did not reach the disk
  FailOSErr(FlushVol(nullptr, volRefNum));
}

Boolean CResFile::IsOpen() { return refNum != 0; }

void CResFile::MakeCurrent() {
  ASSERT(IsOpen());
  UseResFile(refNum);
}

void CResFile::Update() {
  ASSERT(IsOpen());
  UpdateResFile(refNum);
  FailResError();
  FailOSErr(FlushVol(nullptr, volRefNum));
}

Boolean CResFile::HasResFork() {
  if (!ExistsOnDisk()) return false;
  HParamBlockRec pb{};
  pb.ioNamePtr = fileName;
  pb.ioVRefNum = volRefNum;
  pb.ioDirID = dirID;
  FailOSErr(PBHGetFInfoSync(&pb));
  return pb.ioFlRLgLen != 0;
}

void CResFile::CreateNew(OSType creator, OSType fileType) {
  if (!ExistsOnDisk()) CFile::CreateNew(creator, fileType);
  Boolean wasLocked = Lock(true);
  HCreateResFile(volRefNum, dirID, fileName);
  // Read before the lock is put back and raised only afterwards, so a failure leaves the lock as
  // it was found.
  OSErr err = ResError();
  Lock(wasLocked);
  FailOSErr(err);
}
