// The resource fork of a file, opened as a Resource Manager file. Errors
// are raised with the Resource or File Manager's code.
#pragma once

#include "foundation/CFile.h"

class CResFile : public CFile {
  DECLARE_CLASS(CResFile)

 public:
  int16_t refNum;  // 0 when closed

  void IResFile(const FSSpec* spec, Boolean own = false);

  // Opens the fork and makes it the current resource file; a file that
  // cannot be opened fails, with resFNotFound when no other error is known.
  void Open(int8_t permission) override;
  // Writes what changed and closes; closing twice does nothing.
  void Close() override;
  void CreateNew(OSType creator, OSType fileType) override;
  virtual void MakeCurrent();
  virtual Boolean IsOpen();
  // False for a missing file; else whether its resource fork holds anything.
  virtual Boolean HasResFork();
  // Writes the map and the changed resources.
  virtual void Update();
};
