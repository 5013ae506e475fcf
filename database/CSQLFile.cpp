/*
 * Forwards existence checks, renames and deletion to one owned data file object, and skips the
 * last two when that file has no name or is not on disk.
 */
#include "database/CSQLFile.h"

#include "foundation/CDataFile.h"

REGISTER_CLASS(CSQLFile, CObject);

void CSQLFile::ISQLFile(const FSSpec* spec) {
  itsFile = new CDataFile;
  itsFile->IDataFile(spec, true);
}

void CSQLFile::Dispose() {
  __ForgetObject(itsFile);
  CObject::Dispose();
}

Boolean CSQLFile::Exists() { return itsFile->fileName[0] != 0 && itsFile->ExistsOnDisk(); }

void CSQLFile::ChangeName(ConstStr63Param name) {
  if (Exists()) itsFile->ChangeName(name);
}

void CSQLFile::Remove() {
  if (Exists()) itsFile->ThrowOut();
}
