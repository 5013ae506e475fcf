/*
 * Lists a folder by asking the File Manager for its items by index, then dropping hidden and
 * filtered ones and moving folders to the front. Open does this for Reload and Up too, and
 * replaces the stored folder and entries together at the end. Entry indexes therefore hold until
 * the next successful Open. The start folder is kept apart from any browser, so it carries over
 * from one dialog to the next.
 */
#include "toolbox/navigation/FolderBrowser.h"

#include <algorithm>
#include <cstring>

#include "toolbox/files/Folders.h"

namespace {

struct StartFolder {
  bool set = false;
  int16_t vRefNum = kTBVolumeRefNum;
  int32_t dirID = fsRtDirID;
};
StartFolder gStartFolder;

// Comparing lengths first keeps memcmp within both names; case counts, so "Read" and "read"
// differ.
bool SameName(ConstStr255Param a, ConstStr255Param b) { return a[0] == b[0] && std::memcmp(a + 1, b + 1, a[0]) == 0; }

// The catalogue information of item n (from 1) of a folder; false past the
// last one.
bool IndexedItem(int16_t vRefNum, int32_t dirID, int16_t n, FolderEntry* entry, uint16_t* finderFlags) {
  CInfoPBRec pb{};
  pb.ioNamePtr = entry->name;
  pb.ioVRefNum = vRefNum;
  pb.ioDirID = dirID;
  // A positive index makes the call look up by position and write the item's name into the entry.
  pb.ioFDirIndex = n;
  if (PBGetCatInfoSync(&pb) != noErr) return false;
  entry->info.isFolder = (pb.ioFlAttrib & kioFlAttribDirMask) != 0;
  // For a folder the same bytes of the parameter block hold folder information, so they are not
  // read as a file's type and creator.
  entry->info.finderInfo = entry->info.isFolder ? FInfo{} : pb.ioFlFndrInfo;
  *finderFlags = entry->info.finderInfo.fdFlags;
  return true;
}

}  // namespace

OSErr FolderBrowser::Open(int16_t vRefNum, int32_t dirID) {
  FSSpec self;
  // A null name with a directory ID describes the folder itself, so a missing folder is reported
  // before anything is listed.
  if (OSErr err = FSMakeFSSpec(vRefNum, dirID, nullptr, &self)) return err;
  std::vector<FolderEntry> entries;
  FolderEntry entry{};
  uint16_t flags = 0;
  for (int16_t n = 1; IndexedItem(vRefNum, dirID, n, &entry, &flags); ++n) {
    if ((flags & kIsInvisible) || (entry.name[0] > 0 && entry.name[1] == '.')) continue;
    FSSpec spec{vRefNum, dirID, {}};
    std::memcpy(spec.name, entry.name, size_t(entry.name[0]) + 1);
    if (!filter_ || filter_(spec, entry.info)) entries.push_back(entry);
  }
  // Stable, so catalogue order survives in both groups: file a, folder B, file c, folder D becomes
  // B, D, a, c.
  std::stable_partition(entries.begin(), entries.end(), [](const FolderEntry& e) { return e.info.isFolder; });
  vRefNum_ = vRefNum;
  dirID_ = dirID;
  entries_ = std::move(entries);
  return noErr;
}

bool FolderBrowser::Up() {
  // The root has no parent folder to list, so it is stopped before the lookup.
  if (dirID_ == fsRtDirID) return false;
  FSSpec self;
  if (FSMakeFSSpec(vRefNum_, dirID_, nullptr, &self) != noErr) return false;
  return Open(self.vRefNum, self.parID) == noErr;
}

void FolderBrowser::FolderName(Str255 name) const {
  // Zeroed so that a failed lookup yields an empty name.
  FSSpec self{};
  FSMakeFSSpec(vRefNum_, dirID_, nullptr, &self);
  std::memcpy(name, self.name, size_t(self.name[0]) + 1);
}

FSSpec FolderBrowser::SpecOf(size_t index) const {
  FSSpec spec{vRefNum_, dirID_, {}};
  std::memcpy(spec.name, entries_[index].name, size_t(entries_[index].name[0]) + 1);
  return spec;
}

OSErr FolderBrowser::FolderIDOf(size_t index, int32_t* folderID) const {
  FSSpec spec = SpecOf(index);
  CInfoPBRec pb{};
  pb.ioNamePtr = spec.name;
  pb.ioVRefNum = spec.vRefNum;
  // ioDirID goes in as the parent's ID and comes back as the folder's own.
  pb.ioDirID = spec.parID;
  if (OSErr err = PBGetCatInfoSync(&pb)) return err;
  if (!(pb.ioFlAttrib & kioFlAttribDirMask)) return dirNFErr;
  *folderID = pb.ioDirID;
  return noErr;
}

int FolderBrowser::Find(ConstStr255Param name) const {
  for (size_t i = 0; i < entries_.size(); ++i)
    if (SameName(entries_[i].name, name)) return int(i);
  return -1;
}

void NavSetStartFolder(int16_t vRefNum, int32_t dirID) { gStartFolder = StartFolder{true, vRefNum, dirID}; }

void NavStartFolder(int16_t* vRefNum, int32_t* dirID) {
  FSSpec folder;
  // The remembered folder may have been deleted since it was set, so it is looked up again before
  // use.
  if (gStartFolder.set && FSMakeFSSpec(gStartFolder.vRefNum, gStartFolder.dirID, nullptr, &folder) == noErr) {
    *vRefNum = gStartFolder.vRefNum;
    *dirID = gStartFolder.dirID;
    return;
  }
  if (FindFolder(kUserDomain, kDocumentsFolderType, kDontCreateFolder, vRefNum, dirID) == noErr) return;
  *vRefNum = kTBVolumeRefNum;
  *dirID = fsRtDirID;
}
