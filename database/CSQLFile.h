// The hook for an ".idq" file beside a database. Nothing here writes one:
// the index only follows such a file when it is moved, renamed or removed,
// and calls the update operations, which do nothing, around its changes.
#pragma once

#include "chess/GameInfo.h"
#include "foundation/CObject.h"
#include "toolbox/files/Files.h"

class CDataFile;

class CSQLFile : public CObject {
  DECLARE_CLASS(CSQLFile)

 public:
  CDataFile* itsFile;  // owned; names nothing in the single-file layout

  // A null spec: no file.
  void ISQLFile(const FSSpec* spec);
  void Dispose() override;

  Boolean Exists();
  // Renames the file when it exists; failures are raised.
  void ChangeName(ConstStr63Param name);
  // Deletes the file when it exists; failures are raised.
  void Remove();

  virtual void Open() {}
  virtual void Init() {}
  virtual void BeginUpdate() {}
  virtual void EndUpdate() {}
  virtual void AddEntry(int32_t, const GameInfo&) {}
};
