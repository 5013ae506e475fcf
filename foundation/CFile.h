// A file named the File Manager's way, by volume, parent directory and name.
// It does what needs no open fork: existence, Finder information, create,
// delete, rename and alias resolution. Every failing call is raised with its
// File Manager code; the object keeps what it held before the failing step.
//
// A file the program keeps for itself (`ownFile`: an index part) is never
// reached through a symbolic link: its name is not resolved as an alias, it
// opens only when a regular file stands there (else notAFileErr), a link in
// its place does not count as the file, and CreateNew replaces such a link
// with a file of our own. A link put there can thus neither be written
// through nor have its target deleted.
#pragma once

#include "foundation/CObject.h"
#include "toolbox/files/Files.h"

class CFile : public CObject {
  DECLARE_CLASS(CFile)

 public:
  Str63 fileName;
  int16_t volRefNum;
  int32_t dirID;
  Boolean ownFile;

  // With an FSSpec, names that file (resolving an alias unless it is an own
  // file); else names nothing.
  void IFile(const FSSpec* spec, Boolean own = false);

  // Names the FSSpec's file; when it exists and is an alias, its target
  // (an own file: the name itself).
  virtual void SpecifyFSSpec(const FSSpec* spec);
  // Follows alias chains to the target; a folder target fails with -50.
  virtual void ResolveFileAlias();
  virtual void Open(int8_t permission);
  virtual void Close();
  virtual Boolean ExistsOnDisk();
  virtual void GetName(Str63 name);
  virtual void GetMacFileInfo(FInfo* info);
  virtual void GetFSSpec(FSSpec* spec);
  virtual void CreateNew(OSType creator, OSType fileType);
  // Closes and deletes the file (with its resource fork).
  virtual void ThrowOut();
  virtual void ChangeName(ConstStr63Param newName);
  void Dispose() override;

 protected:
  // The File Manager permission that opens this file.
  int8_t OpenPermission(int8_t permission) const;
};
