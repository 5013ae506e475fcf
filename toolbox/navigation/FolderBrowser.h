// One folder of the volume as the file dialogs list it: its visible items
// that pass the dialog's filter, folders first, each group in catalogue
// (case-blind) order. Hidden items (the invisible flag, or a name that
// starts with a period) are left out.
#pragma once

#include <functional>
#include <vector>

#include "toolbox/navigation/Navigation.h"

struct FolderEntry {
  Str63 name;
  NavFileOrFolderInfo info;
};

class FolderBrowser {
 public:
  // True to list the item; folders are offered too.
  using Filter = std::function<bool(const FSSpec& item, const NavFileOrFolderInfo& info)>;

  explicit FolderBrowser(Filter filter) : filter_(std::move(filter)) {}

  // Lists folder dirID; on an error the browser stays where it was.
  OSErr Open(int16_t vRefNum, int32_t dirID);
  // Lists the folder again (after a change on disk).
  OSErr Reload() { return Open(vRefNum_, dirID_); }
  // Into the parent folder; false at the root.
  bool Up();

  int16_t VRefNum() const { return vRefNum_; }
  int32_t DirID() const { return dirID_; }
  // The folder's own name ("Disk" for the root).
  void FolderName(Str255 name) const;
  const std::vector<FolderEntry>& Entries() const { return entries_; }
  // The entry's FSSpec; a folder entry's own ID in *folderID when asked.
  FSSpec SpecOf(size_t index) const;
  OSErr FolderIDOf(size_t index, int32_t* folderID) const;
  // The index of the entry of that name (compared byte for byte), or -1.
  int Find(ConstStr255Param name) const;

 private:
  Filter filter_;
  int16_t vRefNum_ = kTBVolumeRefNum;
  int32_t dirID_ = fsRtDirID;
  std::vector<FolderEntry> entries_;
};

// The start folder of the next dialog: the one set last, else the user's
// Documents folder, else the root.
void NavStartFolder(int16_t* vRefNum, int32_t* dirID);
