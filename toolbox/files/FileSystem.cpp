/*
 * Translates between the Mac view of files (volume, directory ID, Pascal name) and paths on disk,
 * and keeps the open-fork table and a one-folder listing cache. ResolveItem goes from Mac names to
 * an ItemPath, and SpecForPath goes back. Both rely on directory IDs standing for real paths, so
 * folders are passed through realpath before they get an ID. Code that moves items must call
 * OpenForksMoved, and code that adds or removes them FolderChanged, to keep the shared table and
 * cache true.
 */
#include "toolbox/files/FileSystem.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <map>

#include "toolbox/files/DirectoryRegistry.h"
#include "toolbox/files/PosixIO.h"
#include "toolbox/text/TextEncoding.h"

namespace {

constexpr int64_t kMacEpochOffset = 2082844800;  // 1904-01-01 to 1970-01-01

std::map<int16_t, OpenFork> gOpenForks;
int16_t gNextRefNum = 3;

// The root already ends in a slash; adding another would give "//name", which no longer compares
// equal to the real path.
std::string Join(const std::string& folder, const std::string& name) {
  return folder == "/" ? "/" + name : folder + "/" + name;
}

}  // namespace

std::string ItemPath::Full() const { return IsRoot() ? "/" : Join(folder, diskName); }
std::string ItemPath::Sidecar() const { return Join(folder, "._" + diskName); }

// `name` holds its length in byte 0. The two systems swap separators: a Mac "A/B" becomes "A:B" on
// disk, and a colon in a Mac name is refused.
OSErr DiskNameFromMac(ConstStr255Param name, std::string* disk) {
  if (!name || name[0] == 0 || name[0] > 63) return bdNamErr;
  disk->clear();
  for (int i = 1; i <= name[0]; ++i) {
    uint8_t c = name[i];
    if (c == ':' || c == 0) return bdNamErr;
    AppendUTF8(disk, c == '/' ? U':' : MacRomanToUnicode(c));
  }
  // These would name a folder itself, its parent or a sidecar, so they cannot be ordinary items.
  if (*disk == "." || *disk == ".." || disk->compare(0, 2, "._") == 0) return bdNamErr;
  return noErr;
}

// The reverse of DiskNameFromMac. `out` is filled as the name is decoded and holds no usable name
// when this returns false, because the length byte is stored last.
bool MacNameFromDisk(const std::string& disk, unsigned char out[64]) {
  if (disk.empty() || disk.compare(0, 2, "._") == 0) return false;
  size_t pos = 0, n = 0;
  while (pos < disk.size()) {
    char32_t u;
    uint8_t c;
    // Checked before the next character is taken: 63 characters and the length byte fill the 64
    // bytes.
    if (n == 63 || !DecodeUTF8(disk, &pos, &u)) return false;
    if (u == U':') c = '/';
    else if (!UnicodeToMacRoman(u, &c)) return false;
    out[++n] = c;
  }
  out[0] = uint8_t(n);
  return true;
}

OSErr CheckVolume(int16_t vRefNum) {
  return vRefNum == 0 || vRefNum == kTBVolumeRefNum ? OSErr(noErr) : OSErr(nsvErr);
}

OSErr FolderPathForID(int16_t vRefNum, int32_t dirID, std::string* path) {
  if (OSErr err = CheckVolume(vRefNum)) return err;
  struct stat st;
  // The registry remembers IDs of folders that have since been deleted, so the path is checked on
  // disk too.
  if (!DirectoryPathForID(dirID, path) || stat(path->c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
    return dirNFErr;
  return noErr;
}

// Needs an absolute path other than "/": "/a/b" gives "/a" and "b", while "/a" gives "/" and "a".
static void SplitPath(const std::string& path, ItemPath* item) {
  size_t slash = path.rfind('/');
  item->folder = slash == 0 ? "/" : path.substr(0, slash);
  item->diskName = path.substr(slash + 1);
}

// Checks that the folder exists but not the item in it, so that callers can resolve a name they
// are about to create.
OSErr ResolveItem(int16_t vRefNum, int32_t dirID, ConstStr255Param name, ItemPath* item) {
  if (OSErr err = CheckVolume(vRefNum)) return err;
  if (dirID == fsRtParID) {
    // The root's parent holds a single item, the volume. The comparison includes the length byte
    // and is case-sensitive.
    if (!name || std::memcmp(name, kVolumeName, kVolumeName[0] + 1) != 0) return fnfErr;
    *item = ItemPath{};
    return noErr;
  }
  std::string folder;
  if (OSErr err = FolderPathForID(vRefNum, dirID, &folder)) return err;
  if (!name || name[0] == 0) {
    if (folder == "/") *item = ItemPath{};
    else SplitPath(folder, item);
    return noErr;
  }
  item->folder = folder;
  return DiskNameFromMac(name, &item->diskName);
}

OSErr ResolveSpec(const FSSpec* spec, ItemPath* item) {
  if (!spec) return paramErr;
  return ResolveItem(spec->vRefNum, spec->parID, spec->name, item);
}

int32_t FolderID(const std::string& realPath) { return DirectoryIDForPath(realPath); }

// Resolves links in the folder part and leaves the last name alone, so a symbolic link gets a spec
// of its own and not that of its target.
OSErr SpecForPath(const std::string& path, FSSpec* spec) {
  std::string p = path;
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  if (p.empty() || p[0] != '/') return paramErr;
  if (p == "/") {
    *spec = FSSpec{kTBVolumeRefNum, fsRtParID, {}};
    std::memcpy(spec->name, kVolumeName, kVolumeName[0] + 1);
    return noErr;
  }
  ItemPath item;
  SplitPath(p, &item);
  // These are not item names, so the whole path is resolved. The result has no such parts left, so
  // the call goes at most one level deeper.
  if (item.diskName == "." || item.diskName == "..") {
    char real[PATH_MAX];
    if (!realpath(p.c_str(), real)) return OSErrFromErrno(errno);
    return SpecForPath(real, spec);
  }
  char real[PATH_MAX];
  if (!realpath(item.folder.c_str(), real)) return errno == ENOENT ? OSErr(dirNFErr) : OSErrFromErrno(errno);
  int32_t id = FolderID(real);
  if (id == 0) return ioErr;
  spec->vRefNum = kTBVolumeRefNum;
  spec->parID = id;
  return MacNameFromDisk(item.diskName, spec->name) ? OSErr(noErr) : OSErr(bdNamErr);
}

// Numbers move on after each use and wrap from 32767 to 3, so a closed fork's number does not come
// back at once and a stale one is likely to be refused.
int16_t AddOpenFork(const OpenFork& fork) {
  while (gOpenForks.count(gNextRefNum)) gNextRefNum = gNextRefNum == INT16_MAX ? 3 : gNextRefNum + 1;
  int16_t refNum = gNextRefNum;
  gNextRefNum = gNextRefNum == INT16_MAX ? 3 : gNextRefNum + 1;
  gOpenForks[refNum] = fork;
  return refNum;
}

// The pointer stays good while other forks come and go, as map nodes do not move, but dies with
// RemoveOpenFork for this number.
OpenFork* FindOpenFork(int16_t refNum) {
  auto found = gOpenForks.find(refNum);
  return found == gOpenForks.end() ? nullptr : &found->second;
}

void RemoveOpenFork(int16_t refNum) { gOpenForks.erase(refNum); }

std::map<int16_t, OpenFork>& OpenForks() { return gOpenForks; }

bool IsFileOpen(const ItemPath& item) {
  std::string full = item.Full();
  for (const auto& [ref, fork] : gOpenForks)
    if (fork.item.Full() == full) return true;
  return false;
}

void OpenForksMoved(const ItemPath& from, const ItemPath& to, const FSSpec& newSpec) {
  std::string oldFull = from.Full(), newFull = to.Full();
  for (auto& [ref, fork] : gOpenForks) {
    if (fork.item.Full() == oldFull) {
      fork.item = to;
      fork.spec = newSpec;
    } else if (fork.item.folder == oldFull ||
               fork.item.folder.compare(0, oldFull.size() + 1, oldFull + "/") == 0) {
      // For something inside a moved folder only the path changes; its spec names the parent by
      // ID, and IDs survive a move. With "/a" moved to "/b", folder "/a/x" becomes "/b/x". The
      // slash in the test keeps "/ab" out.
      fork.item.folder = newFull + fork.item.folder.substr(oldFull.size());
    }
  }
}

bool KeepsResourcesInDataFork(const std::string& diskName) {
  // The name must have something before the ending: a file called just ".rsrc" does not count.
  return diskName.size() > 5 && diskName.compare(diskName.size() - 5, 5, ".rsrc") == 0;
}

uint32_t MacTimeFromPosix(int64_t seconds) {
  // POSIX time 0 becomes 2082844800. Times before 1904 become 0 and those too late for 32 bits the
  // highest value.
  int64_t mac = seconds + kMacEpochOffset;
  return mac < 0 ? 0 : mac > int64_t(UINT32_MAX) ? UINT32_MAX : uint32_t(mac);
}

int64_t PosixTimeFromMac(uint32_t macSeconds) { return int64_t(macSeconds) - kMacEpochOffset; }

namespace {

// Holds one folder, the last one listed, which serves callers that walk a folder by index.
struct ListingCache {
  std::string folder;
  struct timespec mtime {};
  ino_t ino = 0;
  std::vector<ListedItem> items;
  bool valid = false;
};
ListingCache gListing;

// Folds the letters A to Z alone; accented Mac Roman letters compare by their byte value.
uint8_t FoldCase(uint8_t c) { return c >= 'A' && c <= 'Z' ? uint8_t(c + 32) : c; }

bool CatalogueOrder(const ListedItem& a, const ListedItem& b) {
  int n = std::min(a.macName[0], b.macName[0]);
  for (int i = 1; i <= n; ++i) {
    uint8_t x = FoldCase(a.macName[i]), y = FoldCase(b.macName[i]);
    if (x != y) return x < y;
  }
  if (a.macName[0] != b.macName[0]) return a.macName[0] < b.macName[0];
  // Names differing only in case, such as "Read" and "READ", are ordered by disk name, so an
  // item's index does not depend on the order readdir returns.
  return a.diskName < b.diskName;
}

}  // namespace

// The list belongs to the cache and is overwritten when another folder is listed, so copy what
// must outlive the next call.
OSErr ListFolder(const std::string& folderPath, const std::vector<ListedItem>** items) {
  struct stat st;
  if (stat(folderPath.c_str(), &st) != 0) return OSErrFromErrno(errno);
  if (!S_ISDIR(st.st_mode)) return dirNFErr;
  ListingCache& c = gListing;
  if (!(c.valid && c.folder == folderPath && c.ino == st.st_ino && c.mtime.tv_sec == st.st_mtim.tv_sec &&
        c.mtime.tv_nsec == st.st_mtim.tv_nsec)) {
    DIR* dir = opendir(folderPath.c_str());
    if (!dir) return OSErrFromErrno(errno);
    c.items.clear();
    while (struct dirent* e = readdir(dir)) {
      ListedItem item;
      item.diskName = e->d_name;
      if (item.diskName == "." || item.diskName == ".." || !MacNameFromDisk(item.diskName, item.macName))
        continue;
      c.items.push_back(std::move(item));
    }
    closedir(dir);
    std::sort(c.items.begin(), c.items.end(), CatalogueOrder);
    c.folder = folderPath;
    c.ino = st.st_ino;
    // The time was taken before the folder was read, so a change that moves it afterwards makes
    // the next call read again.
    c.mtime = st.st_mtim;
    c.valid = true;
  }
  *items = &c.items;
  return noErr;
}

// Needed besides the time check, because file systems may stamp two quick changes with the same
// time.
void FolderChanged() { gListing.valid = false; }
