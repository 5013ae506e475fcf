// The File Manager's internals shared with the Resource Manager and
// FindFolder: Mac names to disk names, directory IDs to paths, items to
// their files and sidecars, and the table of open forks.
#pragma once

#include <sys/types.h>

#include <map>
#include <string>
#include <vector>

#include "toolbox/files/Files.h"

constexpr unsigned char kVolumeName[] = "\x04" "Disk";

// Where an item lives on disk.
struct ItemPath {
  std::string folder;    // real path of the folder that holds it ("" for the root)
  std::string diskName;  // its UTF-8 name on disk ("" for the root)

  std::string Full() const;
  std::string Sidecar() const;  // its `._name` sidecar
  bool IsRoot() const { return diskName.empty(); }
};

// The disk form of a Mac name (bdNamErr when it is not a valid name).
OSErr DiskNameFromMac(ConstStr255Param name, std::string* disk);
// The Mac form of a disk name; false when it has none (not UTF-8, a
// character outside Mac Roman, longer than 63 bytes, or hidden `._*`).
bool MacNameFromDisk(const std::string& disk, unsigned char out[64]);

OSErr CheckVolume(int16_t vRefNum);
// The real path of an existing folder (dirNFErr when there is none).
OSErr FolderPathForID(int16_t vRefNum, int32_t dirID, std::string* path);
// The item `name` in folder dirID; an empty or null name names the folder
// itself.
OSErr ResolveItem(int16_t vRefNum, int32_t dirID, ConstStr255Param name, ItemPath* item);
OSErr ResolveSpec(const FSSpec* spec, ItemPath* item);
// The FSSpec of an item by path; its folder must exist.
OSErr SpecForPath(const std::string& path, FSSpec* spec);
// The ID of a folder given by its real path.
int32_t FolderID(const std::string& realPath);

// Open forks. Data forks and resource files share the reference numbers;
// the table follows renames and moves, and tells whether a file is busy.
enum class ForkKind { kData, kResource };
struct OpenFork {
  ForkKind kind;
  int fd;         // data forks only
  ItemPath item;  // kept current across renames and moves
  FSSpec spec;
  bool write;
  bool sharedWrite;
  int64_t mark;
  bool ownFile;   // opened with fsOwnFilePerm
};
int16_t AddOpenFork(const OpenFork& fork);
OpenFork* FindOpenFork(int16_t refNum);
void RemoveOpenFork(int16_t refNum);
std::map<int16_t, OpenFork>& OpenForks();
bool IsFileOpen(const ItemPath& item);
// An item (and, for a folder, everything in it) now lives at `to`.
void OpenForksMoved(const ItemPath& from, const ItemPath& to, const FSSpec& newSpec);

// The visible items of a folder in catalogue order: names that have a Mac
// form, `._*` sidecars hidden, sorted case-blind. Cached until a folder
// changes (by our calls or by its modification time).
struct ListedItem {
  std::string diskName;
  unsigned char macName[64];
};
OSErr ListFolder(const std::string& folderPath, const std::vector<ListedItem>** items);
void FolderChanged();

// Files whose name ends in ".rsrc" keep their resources in the data fork:
// the whole file is a resource-fork image. Other files keep them in their
// sidecar.
bool KeepsResourcesInDataFork(const std::string& diskName);

// Seconds since 1904 for a POSIX time, and back.
uint32_t MacTimeFromPosix(int64_t seconds);
int64_t PosixTimeFromMac(uint32_t macSeconds);
