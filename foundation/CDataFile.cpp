/*
 * Opens a file's data fork and keeps its reference number for the reads, writes and positioning
 * that follow. Open must succeed before these calls; Close returns the object to the closed state.
 * File Manager errors become failures through FailOSErr.
 */
#include "foundation/CDataFile.h"

#include "foundation/Failure.h"
#include "foundation/MemoryUtils.h"
#include "toolbox/memory/MacMemory.h"

REGISTER_CLASS(CDataFile, CFile);

void CDataFile::IDataFile(const FSSpec* spec, Boolean own) {
  IFile(spec, own);
  refNum = 0;
}

CDataFile* NewOwnDataFile(const FSSpec& spec) {
  auto* file = new CDataFile;
  file->IDataFile(&spec, true);
  return file;
}

void CDataFile::Open(int8_t permission) {
  Boolean wasLocked = Lock(true);
  int16_t ref = 0;
  OSErr err = HOpenDF(volRefNum, dirID, fileName, OpenPermission(permission), &ref);
  Lock(wasLocked);
  // Raised only after the lock state is restored; refNum is then left untouched.
  FailOSErr(err);
  refNum = ref;
}

void CDataFile::Close() {
  if (refNum <= 0) return;
  int16_t ref = refNum;
  // Cleared before closing, so that a close that fails is not tried again by a later Close or by
  // Dispose.
  refNum = 0;
  FailOSErr(FSClose(ref));
  FailOSErr(FlushVol(nullptr, volRefNum));
}

void CDataFile::SetLength(int32_t length) { FailOSErr(SetEOF(refNum, length)); }

int32_t CDataFile::GetLength() {
  int32_t length = 0;
  FailOSErr(GetEOF(refNum, &length));
  return length;
}

void CDataFile::SetMark(int32_t offset, int16_t mode) { FailOSErr(SetFPos(refNum, mode, offset)); }

int32_t CDataFile::GetMark() {
  int32_t mark = 0;
  FailOSErr(GetFPos(refNum, &mark));
  return mark;
}

Handle CDataFile::ReadAll() {
  Handle contents = nullptr;
  TRY {
    int32_t length = GetLength();
    contents = NewHandleCanFail(length);
    FailNIL(contents);
    SetMark(0, fsFromStart);
    HLock(contents);
    ReadSome(*contents, length);
    HUnlock(contents);
  }
  CATCH(code) {
    // The caller gets no handle on failure, so a partly filled one is freed here before the error
    // goes on.
    __ForgetHandle(&contents);
    RERAISE;
  }
  ENDTRY
  return contents;
}

void CDataFile::ReadSome(void* buffer, int32_t count) { FailOSErr(FSRead(refNum, &count, buffer)); }

void CDataFile::WriteAll(Handle contents) {
  HandleLock lock(contents);
  FailOSErr(FSReplaceFork(refNum, *contents, GetHandleSize(contents)));
  // Reached only when the replacement succeeded; a failing flush is still raised, though the new
  // contents are in place.
  FailOSErr(FlushVol(nullptr, volRefNum));
}

void CDataFile::WriteSome(const void* buffer, int32_t count) { FailOSErr(FSWrite(refNum, &count, buffer)); }
