/*
 * Implements the File Manager calls on POSIX files, with Finder information, dates and resource
 * forks kept in sidecars. A call resolves its volume, directory ID and name to an ItemPath, acts
 * on the file and its sidecar, and then updates the directory registry, open-fork table and
 * listing cache where names changed. Most FSSpec calls hand their parts to the calls that take
 * separate arguments. Data forks are used through reference numbers, each with its own position,
 * and their reads and writes name the offset explicitly. Items are examined without following
 * links, since a symbolic link appears as an alias file.
 */
#include "toolbox/files/Files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "toolbox/files/AppleDouble.h"
#include "toolbox/files/DirectoryRegistry.h"
#include "toolbox/files/FileSystem.h"
#include "toolbox/files/PosixIO.h"

namespace {

constexpr int kMaxAliasHops = 32;

// Sizes over 2 GiB are reported as the largest 32-bit value. Only the upper end is limited, so
// callers pass values that are not far below zero.
int32_t Clamp32(int64_t v) { return v > INT32_MAX ? INT32_MAX : int32_t(v); }

// Copies a Pascal string. `capacity` leaves out the length byte, so `to` needs one byte more; a
// null `from` gives an empty name.
void CopyName(ConstStr255Param from, StringPtr to, int capacity = 63) {
  int n = from ? std::min<int>(from[0], capacity) : 0;
  to[0] = uint8_t(n);
  if (n) std::memcpy(to + 1, from + 1, size_t(n));
}

// Reports on a link itself, so an alias whose target is gone still counts as an existing item.
OSErr LStat(const std::string& path, struct stat* st) {
  return lstat(path.c_str(), st) == 0 ? OSErr(noErr) : OSErrFromErrno(errno);
}

// The real path of an item that may be a symbolic link (itself when it is
// not, or when the link leads nowhere).
std::string RealPathOf(const std::string& path) {
  char real[PATH_MAX];
  return realpath(path.c_str(), real) ? std::string(real) : path;
}

uint32_t CreationTime(const std::string& path, const struct stat& st) {
  struct statx sx;
  // Not every file system records a birth time, hence the check of the returned mask. The
  // modification time stands in where there is none.
  if (statx(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW, STATX_BTIME, &sx) == 0 && (sx.stx_mask & STATX_BTIME))
    return MacTimeFromPosix(sx.stx_btime.tv_sec);
  return MacTimeFromPosix(st.st_mtim.tv_sec);
}

OSErr ReadFinderInfo(const ItemPath& item, FInfo* info, FXInfo* extra, Sidecar* sidecar) {
  OSErr err = ReadSidecar(item.Sidecar(), sidecar);
  // Having no sidecar is normal: the empty Sidecar then yields zeros. Other errors are passed on,
  // with `info` and `extra` untouched.
  if (err == fnfErr) err = noErr;
  if (err) return err;
  SidecarFinderInfo(*sidecar, info, extra);
  return noErr;
}

// The dates an item reports: created and backed up from the sidecar's
// entry 8 when it has them, modified from the file system.
FileDates ItemDates(const std::string& full, const struct stat& st, const Sidecar& sidecar) {
  FileDates dates;
  SidecarFileDates(sidecar, &dates);
  // A sidecar may lack entry 8 or hold no creation date in it; both leave 0 here.
  if (!dates.created) dates.created = CreationTime(full, st);
  // Replaces what the sidecar says, because ordinary writes to the file do not update its entry 8.
  dates.modified = MacTimeFromPosix(st.st_mtim.tv_sec);
  return dates;
}

// Puts new entry starts into the item's sidecar, read before into
// `sidecar`: in place when every entry already has room, else by writing
// the whole sidecar anew.
OSErr PatchSidecar(const ItemPath& item, Sidecar* sidecar, const std::vector<SidecarEntry>& starts) {
  if (starts.empty()) return noErr;
  bool inPlace = true;
  for (const SidecarEntry& start : starts) {
    const SidecarEntry* entry = sidecar->Find(start.id);
    // An entry at least as long as its new start can be overwritten where it stands. That also
    // keeps the bytes after the start, which a rewrite may cut from a moved Finder entry.
    if (!entry || entry->bytes.size() < start.bytes.size()) inPlace = false;
  }
  if (inPlace) {
    int fd;
    if (OSErr err = TBOpenOwnFile(item.Sidecar(), O_WRONLY, &fd)) return err;
    OSErr err = noErr;
    for (const SidecarEntry& start : starts)
      if (!err) err = TBWriteAt(fd, start.bytes.data(), start.bytes.size(), sidecar->Find(start.id)->offset);
    close(fd);
    return err;
  }
  // The Sidecar knows only where the fork lies, so its bytes are read here, before WriteSidecar
  // replaces the file that holds them. Without this step changing a date would lose the resources.
  std::vector<uint8_t> fork;
  if (sidecar->hasFork) {
    fork.resize(sidecar->forkLength);
    int fd;
    if (OSErr err = TBOpenOwnFile(item.Sidecar(), O_RDONLY, &fd)) return err;
    size_t got;
    OSErr err = TBReadAt(fd, fork.data(), fork.size(), sidecar->forkOffset, &got);
    close(fd);
    // A file that has become shorter since it was parsed stops the rewrite, and the old sidecar
    // stays.
    if (err || got != fork.size()) return err ? err : OSErr(ioErr);
  }
  for (const SidecarEntry& start : starts) SetSidecarEntryStart(sidecar, start.id, start.bytes);
  return WriteSidecar(item.Sidecar(), *sidecar, sidecar->hasFork ? &fork : nullptr);
}

// Reads the item's sidecar, and adds the Finder information to `starts`
// when it differs from what the item has (a null `extra` keeps the
// extended part).
OSErr FinderInfoStart(const ItemPath& item, const FInfo& info, const FXInfo* extra, Sidecar* sidecar,
                      std::vector<SidecarEntry>* starts) {
  FInfo oldInfo;
  FXInfo oldExtra;
  if (OSErr err = ReadFinderInfo(item, &oldInfo, &oldExtra, sidecar)) return err;
  std::vector<uint8_t> bytes(kFinderInfoSize), old(kFinderInfoSize);
  PackFinderInfo(info, extra ? *extra : oldExtra, bytes.data());
  PackFinderInfo(oldInfo, oldExtra, old.data());
  // Comparing packed blocks covers the stored fields at once. Unchanged information adds nothing,
  // and PatchSidecar then leaves the disk alone, so setting zeros on a file without a sidecar
  // creates none.
  if (bytes != old) starts->push_back(SidecarEntry{kEntryFinderInfo, 0, std::move(bytes)});
  return noErr;
}

OSErr WriteFinderInfo(const ItemPath& item, const FInfo& info, const FXInfo* extra) {
  Sidecar sidecar;
  std::vector<SidecarEntry> starts;
  if (OSErr err = FinderInfoStart(item, info, extra, &sidecar, &starts)) return err;
  return PatchSidecar(item, &sidecar, starts);
}

// The Finder information and dates of a file's catalogue record: the dates
// go to the sidecar only when the creation or backup date changes (the
// modification date alone is the file system's).
OSErr WriteFileCatInfo(const ItemPath& item, const struct stat& st, const CInfoPBRec& pb) {
  Sidecar sidecar;
  std::vector<SidecarEntry> starts;
  if (OSErr err = FinderInfoStart(item, pb.ioFlFndrInfo, &pb.ioFlXFndrInfo, &sidecar, &starts)) return err;
  // Compares with what the catalogue reports, not with the sidecar alone. A block fetched and
  // handed back unchanged therefore adds no date entry, even where the creation date came from the
  // file system.
  FileDates now = ItemDates(item.Full(), st, sidecar);
  if (pb.ioFlCrDat != now.created || pb.ioFlBkDat != now.backedUp) {
    FileDates dates;
    // Starts from the stored dates so that the access date, which the block does not carry, is
    // preserved.
    SidecarFileDates(sidecar, &dates);
    dates.created = pb.ioFlCrDat;
    dates.modified = pb.ioFlMdDat ? pb.ioFlMdDat : now.modified;
    dates.backedUp = pb.ioFlBkDat;
    std::vector<uint8_t> bytes(kFileDatesSize);
    PackFileDates(dates, bytes.data());
    starts.push_back(SidecarEntry{kEntryFileDates, 0, std::move(bytes)});
  }
  return PatchSidecar(item, &sidecar, starts);
}

// The catalogue's length of the resource fork; 0 for a sidecar that cannot
// be read.
int32_t ResourceForkLength(const ItemPath& item, const struct stat& st) {
  if (KeepsResourcesInDataFork(item.diskName)) return Clamp32(st.st_size);
  Sidecar sidecar;
  // The error may be ignored because a failed read leaves an empty Sidecar, whose hasFork is
  // false.
  ReadSidecar(item.Sidecar(), &sidecar);
  return sidecar.hasFork ? int32_t(std::min<uint32_t>(sidecar.forkLength, INT32_MAX)) : 0;
}

// Fills in what the catalogue knows about one item. The block's own input fields, ioDirID among
// them, are overwritten, so the item must have been worked out beforehand.
OSErr FillCatInfo(const ItemPath& item, CInfoPBRec* pb) {
  struct stat st;
  std::string full = item.Full();
  if (OSErr err = LStat(full, &st)) return err;
  int32_t parID = item.IsRoot() ? fsRtParID : FolderID(item.folder);
  uint32_t created = CreationTime(full, st), modified = MacTimeFromPosix(st.st_mtim.tv_sec);
  // Callers reuse blocks, so values from an earlier item are cleared before the kind of item is
  // known. File and folder fields for the same fact are set together.
  pb->ioFlAttrib = 0;
  pb->ioFlFndrInfo = FInfo{};
  pb->ioFlXFndrInfo = FXInfo{};
  pb->ioFlParID = pb->ioDrParID = parID;
  pb->ioFlCrDat = pb->ioDrCrDat = created;
  pb->ioFlMdDat = pb->ioDrMdDat = modified;
  pb->ioFlBkDat = 0;
  pb->ioFlLgLen = pb->ioFlPyLen = pb->ioFlRLgLen = pb->ioFlRPyLen = 0;
  pb->ioDrNmFls = 0;
  if (S_ISDIR(st.st_mode)) {
    pb->ioFlAttrib = kioFlAttribDirMask;
    pb->ioDirID = pb->ioDrDirID = FolderID(full);
    const std::vector<ListedItem>* items;
    // A folder that cannot be listed is reported with 0 items rather than as an error; the count
    // stops at 65535.
    if (ListFolder(full, &items) == noErr) pb->ioDrNmFls = uint16_t(std::min<size_t>(items->size(), 0xFFFF));
    return noErr;
  }
  // A damaged sidecar leaves the file in the catalogue without Finder
  // information or resource fork (reading either refuses it).
  Sidecar sidecar;
  if (ReadFinderInfo(item, &pb->ioFlFndrInfo, &pb->ioFlXFndrInfo, &sidecar) != noErr) {
    pb->ioFlFndrInfo = FInfo{};
    pb->ioFlXFndrInfo = FXInfo{};
  }
  // After a failed read the sidecar is empty, so the dates then come from the file system.
  FileDates dates = ItemDates(full, st, sidecar);
  pb->ioFlCrDat = pb->ioDrCrDat = dates.created;
  pb->ioFlBkDat = dates.backedUp;
  // A file's number is taken from its inode, with the top bit cleared to keep it from being
  // negative. It is not a directory ID and cannot be looked up as one.
  pb->ioDirID = pb->ioDrDirID = int32_t(st.st_ino & 0x7FFFFFFF);
  if (!(st.st_mode & S_IWUSR)) pb->ioFlAttrib |= kioFlAttribLockedMask;
  if (S_ISLNK(st.st_mode)) {
    // The alias flag comes from the link itself and is added to whatever the sidecar says. Links
    // return before the fork lengths are set, so these stay 0.
    pb->ioFlFndrInfo.fdFlags |= kIsAlias;
    struct stat target;
    if (stat(full.c_str(), &target) == 0 && S_ISDIR(target.st_mode))
      pb->ioFlFndrInfo.fdType = kContainerFolderAliasType;
    return noErr;
  }
  pb->ioFlLgLen = Clamp32(st.st_size);
  pb->ioFlPyLen = Clamp32(int64_t(st.st_blocks) * 512);
  pb->ioFlRLgLen = ResourceForkLength(item, st);
  // Rounds up to blocks of 512: a length of 513 gives 1024. The sum is made in 64 bits because
  // adding 511 to the largest length would overflow.
  pb->ioFlRPyLen = Clamp32((int64_t(pb->ioFlRLgLen) + 511) / 512 * 512);
  return noErr;
}

// The item a catalogue parameter block asks about.
OSErr CatalogueItem(const CInfoPBRec* pb, ItemPath* item, unsigned char name[64]) {
  // The index selects the way to ask: above 0 it picks that item of folder ioDirID, below 0 it
  // means the folder itself, and 0 looks up ioNamePtr. `name` receives the Mac name in each case.
  name[0] = 0;
  if (pb->ioFDirIndex > 0) {
    std::string folder;
    if (OSErr err = FolderPathForID(pb->ioVRefNum, pb->ioDirID, &folder)) return err;
    const std::vector<ListedItem>* items;
    if (OSErr err = ListFolder(folder, &items)) return err;
    if (size_t(pb->ioFDirIndex) > items->size()) return fnfErr;
    // Indexes count from 1, so index 1 is element 0 of the sorted list.
    const ListedItem& listed = (*items)[size_t(pb->ioFDirIndex - 1)];
    item->folder = folder;
    item->diskName = listed.diskName;
    std::memcpy(name, listed.macName, listed.macName[0] + 1u);
    return noErr;
  }
  ConstStr255Param asked = pb->ioFDirIndex < 0 ? nullptr : pb->ioNamePtr;
  if (OSErr err = ResolveItem(pb->ioVRefNum, pb->ioDirID, asked, item)) return err;
  if (item->IsRoot()) CopyName(kVolumeName, name);
  else if (!MacNameFromDisk(item->diskName, name)) return bdNamErr;
  return noErr;
}

OSErr OpenFlags(int8_t permission, int* flags, bool* write) {
  // fsOwnFilePerm is an extra bit on top of the permission and is masked out first. fsCurPerm asks
  // for read-write here; HOpenDF falls back to reading if that is refused.
  switch (permission & ~fsOwnFilePerm) {
    case fsRdPerm: *flags = O_RDONLY; *write = false; return noErr;
    case fsWrPerm: *flags = O_WRONLY; *write = true; return noErr;
    case fsCurPerm:
    case fsRdWrPerm:
    case fsRdWrShPerm: *flags = O_RDWR; *write = true; return noErr;
    default: return paramErr;
  }
}

// Looks for an open data fork that writes without sharing. Files are compared by device and inode,
// so one opened through a link and again by its own name is recognised.
bool WriterOpen(dev_t dev, ino_t ino) {
  for (const auto& [ref, fork] : OpenForks()) {
    struct stat st;
    if (fork.kind == ForkKind::kData && fork.write && !fork.sharedWrite && fstat(fork.fd, &st) == 0 &&
        st.st_dev == dev && st.st_ino == ino)
      return true;
  }
  return false;
}

// A data fork's file, a regular file only; an own file never through a link.
OSErr OpenData(const std::string& path, int flags, bool own, int* fd) {
  return own ? TBOpenOwnFile(path, flags, fd) : TBOpenRegularFile(path, flags, fd);
}

// Resource files share the number space, so a valid number can belong to one. Callers treat the
// null given here as a bad reference number.
OpenFork* DataFork(int16_t refNum) {
  OpenFork* fork = FindOpenFork(refNum);
  return fork && fork->kind == ForkKind::kData ? fork : nullptr;
}

int64_t ForkSize(const OpenFork& fork) {
  struct stat st;
  return fstat(fork.fd, &st) == 0 ? st.st_size : 0;
}

// Moves or renames an item with its sidecar; never replaces an existing one.
OSErr MoveItem(const ItemPath& from, const ItemPath& to, const FSSpec& newSpec) {
  struct stat st;
  // Taken before the move, because the kind of item is needed afterwards and the old path is gone
  // by then.
  if (OSErr err = LStat(from.Full(), &st)) return err;
  if (from.Full() == to.Full()) return noErr;
  // The kernel checks for an existing target and renames in one step; a separate check would leave
  // a gap in which another process could create it.
  if (renameat2(AT_FDCWD, from.Full().c_str(), AT_FDCWD, to.Full().c_str(), RENAME_NOREPLACE) != 0)
    return OSErrFromErrno(errno);
  if (rename(from.Sidecar().c_str(), to.Sidecar().c_str()) != 0 && errno != ENOENT) {
    OSErr err = OSErrFromErrno(errno);
    // The item goes back to its old name, so that file and sidecar stay together when the sidecar
    // could not follow.
    rename(to.Full().c_str(), from.Full().c_str());
    return err;
  }
  // Keeps directory IDs for the folder and its contents. Open forks inside it rely on this, since
  // their specs still name parents by ID.
  if (S_ISDIR(st.st_mode)) DirectoryMoved(from.Full(), to.Full());
  OpenForksMoved(from, to, newSpec);
  FolderChanged();
  return noErr;
}

// Removes sidecars left without their file, so that a folder that lists as
// empty can be deleted.
bool RemoveOrphanSidecars(const std::string& folder) {
  DIR* dir = opendir(folder.c_str());
  if (!dir) return false;
  std::vector<std::string> orphans;
  // A single other item stops the removal, so a folder that cannot be deleted anyway keeps its
  // contents. The result is true only when there were orphans to remove, which tells HDelete
  // whether to try rmdir again.
  bool onlyOrphans = true;
  while (struct dirent* e = readdir(dir)) {
    std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    struct stat st;
    // "._x" is an orphan when "x" cannot be found beside it.
    if (name.compare(0, 2, "._") == 0 && lstat((folder + "/" + name.substr(2)).c_str(), &st) != 0)
      orphans.push_back(folder + "/" + name);
    else
      onlyOrphans = false;
  }
  closedir(dir);
  if (onlyOrphans)
    for (const std::string& o : orphans) unlink(o.c_str());
  return onlyOrphans && !orphans.empty();
}

}  // namespace

OSErr FSMakeFSSpec(int16_t vRefNum, int32_t dirID, ConstStr255Param name, FSSpec* spec) {
  ItemPath item;
  if (OSErr err = ResolveItem(vRefNum, dirID, name, &item)) return err;
  // The name stands for a folder here, so the spec is built from its path and gets the folder's
  // real parent and name.
  if (!name || name[0] == 0 || dirID == fsRtParID) return SpecForPath(item.Full(), spec);
  *spec = FSSpec{kTBVolumeRefNum, dirID, {}};
  CopyName(name, spec->name);
  struct stat st;
  // The spec is complete by now even if this gives fnfErr, so a caller can pass it on to create
  // the file.
  return LStat(item.Full(), &st);
}

OSErr FSpMakeFSRef(const FSSpec* spec, FSRef* ref) {
  ItemPath item;
  if (OSErr err = ResolveSpec(spec, &item)) return err;
  struct stat st;
  if (OSErr err = LStat(item.Full(), &st)) return err;
  // Going through the path gives the same reference for the same item even when the spec had an
  // empty name.
  FSSpec canonical;
  if (OSErr err = SpecForPath(item.Full(), &canonical)) return err;
  ref->vRefNum = canonical.vRefNum;
  ref->parID = canonical.parID;
  CopyName(canonical.name, ref->name);
  return noErr;
}

OSErr FSRefMakePath(const FSRef* ref, uint8_t* path, uint32_t maxPathSize) {
  ItemPath item;
  if (OSErr err = ResolveItem(ref->vRefNum, ref->parID, ref->name, &item)) return err;
  std::string full = item.Full();
  // The extra byte is for the terminating zero.
  if (full.size() + 1 > maxPathSize) return pathTooLongErr;
  std::memcpy(path, full.c_str(), full.size() + 1);
  return noErr;
}

OSErr FSNameToPosix(ConstStr255Param name, char* out, uint32_t capacity) {
  std::string disk;
  if (OSErr err = DiskNameFromMac(name, &disk)) return err;
  if (disk.size() + 1 > capacity) return pathTooLongErr;
  std::memcpy(out, disk.c_str(), disk.size() + 1);
  return noErr;
}

OSErr FSPathMakeFSSpec(const char* path, FSSpec* spec) {
  if (!path) return paramErr;
  if (OSErr err = SpecForPath(path, spec)) return err;
  ItemPath item;
  if (OSErr err = ResolveSpec(spec, &item)) return err;
  struct stat st;
  // SpecForPath needs only the folder to exist; this reports a missing item, with the spec already
  // filled.
  return LStat(item.Full(), &st);
}

// A file (not a folder) of a folder; *st receives its own status.
static OSErr ResolveFile(int16_t vRefNum, int32_t dirID, ConstStr255Param name, ItemPath* item, struct stat* st) {
  // These calls deal in files, so a folder of that name counts as not found.
  if (OSErr err = ResolveItem(vRefNum, dirID, name, item)) return err;
  if (OSErr err = LStat(item->Full(), st)) return err;
  return S_ISDIR(st->st_mode) ? OSErr(fnfErr) : OSErr(noErr);
}

OSErr HGetFInfo(int16_t vRefNum, int32_t dirID, ConstStr255Param name, FInfo* info) {
  ItemPath item;
  struct stat st;
  if (OSErr err = ResolveFile(vRefNum, dirID, name, &item, &st)) return err;
  Sidecar sidecar;
  FXInfo extra;
  if (OSErr err = ReadFinderInfo(item, info, &extra, &sidecar)) return err;
  // Set from the link itself, whether or not the sidecar has the flag.
  if (S_ISLNK(st.st_mode)) info->fdFlags |= kIsAlias;
  return noErr;
}

OSErr HSetFInfo(int16_t vRefNum, int32_t dirID, ConstStr255Param name, const FInfo* info) {
  ItemPath item;
  struct stat st;
  if (OSErr err = ResolveFile(vRefNum, dirID, name, &item, &st)) return err;
  // The null leaves the extended part as stored, because FInfo does not cover it.
  return WriteFinderInfo(item, *info, nullptr);
}

OSErr FSpGetFInfo(const FSSpec* spec, FInfo* info) {
  return spec ? HGetFInfo(spec->vRefNum, spec->parID, spec->name, info) : OSErr(paramErr);
}

OSErr FSpSetFInfo(const FSSpec* spec, const FInfo* info) {
  return spec ? HSetFInfo(spec->vRefNum, spec->parID, spec->name, info) : OSErr(paramErr);
}

OSErr HCreate(int16_t vRefNum, int32_t dirID, ConstStr255Param name, OSType creator, OSType fileType) {
  ItemPath item;
  if (OSErr err = ResolveItem(vRefNum, dirID, name, &item)) return err;
  if (item.IsRoot() || !name || name[0] == 0) return bdNamErr;
  // O_EXCL makes an existing item of this name an error, including a link that leads nowhere, and
  // nothing is truncated.
  int fd = open(item.Full().c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return OSErrFromErrno(errno);
  close(fd);
  FolderChanged();
  // Must come before WriteFinderInfo, which would otherwise carry the earlier file's resources and
  // dates over to the new one.
  unlink(item.Sidecar().c_str());  // a sidecar left by an earlier file of this name
  if (!creator && !fileType) return noErr;
  FInfo info{};
  info.fdType = fileType;
  info.fdCreator = creator;
  FXInfo none{};
  OSErr err = WriteFinderInfo(item, info, &none);
  // A file that could not get its type and creator is removed, so a failed call leaves no
  // half-made item.
  if (err) unlink(item.Full().c_str());
  return err;
}

OSErr TBCreateOwnFile(const FSSpec* spec, OSType creator, OSType fileType) {
  ItemPath item;
  if (OSErr err = ResolveSpec(spec, &item)) return err;
  struct stat st;
  // Something that is neither file nor folder, such as a link or a pipe, is removed so that a
  // regular file can take its place. Files and folders are left for HCreate to report.
  if (!item.IsRoot() && lstat(item.Full().c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) {
    if (unlink(item.Full().c_str()) != 0) return OSErrFromErrno(errno);
    FolderChanged();
  }
  return HCreate(spec->vRefNum, spec->parID, spec->name, creator, fileType);
}

OSErr FSpCreate(const FSSpec* spec, OSType creator, OSType fileType, int16_t) {
  return spec ? HCreate(spec->vRefNum, spec->parID, spec->name, creator, fileType) : OSErr(paramErr);
}

OSErr DirCreate(int16_t vRefNum, int32_t parentDirID, ConstStr255Param name, int32_t* createdDirID) {
  ItemPath item;
  if (OSErr err = ResolveItem(vRefNum, parentDirID, name, &item)) return err;
  if (item.IsRoot() || !name || name[0] == 0) return bdNamErr;
  if (mkdir(item.Full().c_str(), 0755) != 0) return OSErrFromErrno(errno);
  FolderChanged();
  // Asks for the ID at once, so the folder is in the registry before anyone uses it. The path is a
  // real one because ResolveItem builds it on the registry's folder path.
  int32_t id = FolderID(item.Full());
  if (createdDirID) *createdDirID = id;
  return id ? OSErr(noErr) : OSErr(ioErr);
}

OSErr FSpDirCreate(const FSSpec* spec, int16_t, int32_t* createdDirID) {
  return spec ? DirCreate(spec->vRefNum, spec->parID, spec->name, createdDirID) : OSErr(paramErr);
}

OSErr HDelete(int16_t vRefNum, int32_t dirID, ConstStr255Param name) {
  ItemPath item;
  if (OSErr err = ResolveItem(vRefNum, dirID, name, &item)) return err;
  if (item.IsRoot()) return fBsyErr;
  struct stat st;
  if (OSErr err = LStat(item.Full(), &st)) return err;
  // Checked before anything is removed. Forks are found by path, so an open resource file counts
  // as well as a data fork.
  if (IsFileOpen(item)) return fBsyErr;
  if (S_ISDIR(st.st_mode)) {
    if (rmdir(item.Full().c_str()) != 0) {
      // Leftover sidecars are hidden from listings, so such a folder looks empty to the user while
      // rmdir refuses it. It is tried once more after they are gone.
      if (errno != ENOTEMPTY || !RemoveOrphanSidecars(item.Full()) || rmdir(item.Full().c_str()) != 0)
        return OSErrFromErrno(errno);
    }
  } else if (unlink(item.Full().c_str()) != 0) {
    return OSErrFromErrno(errno);
  }
  // The sidecar goes after the item, so a deletion that fails leaves the Finder information and
  // resources in place.
  unlink(item.Sidecar().c_str());
  FolderChanged();
  return noErr;
}

OSErr FSpDelete(const FSSpec* spec) { return spec ? HDelete(spec->vRefNum, spec->parID, spec->name) : OSErr(paramErr); }

OSErr HRename(int16_t vRefNum, int32_t dirID, ConstStr255Param oldName, ConstStr255Param newName) {
  ItemPath from, to;
  if (OSErr err = ResolveItem(vRefNum, dirID, oldName, &from)) return err;
  if (from.IsRoot() || !oldName || oldName[0] == 0) return bdNamErr;
  // A rename stays within the folder; the new name is checked as a Mac name before MoveItem
  // touches the disk.
  to.folder = from.folder;
  if (OSErr err = DiskNameFromMac(newName, &to.diskName)) return err;
  FSSpec spec{kTBVolumeRefNum, dirID, {}};
  CopyName(newName, spec.name);
  return MoveItem(from, to, spec);
}

OSErr FSpRename(const FSSpec* spec, ConstStr255Param newName) {
  return spec ? HRename(spec->vRefNum, spec->parID, spec->name, newName) : OSErr(paramErr);
}

OSErr TBReplaceWithFile(const FSSpec* dest, const FSSpec* source) {
  ItemPath from, to;
  if (OSErr err = ResolveSpec(source, &from)) return err;
  if (OSErr err = ResolveSpec(dest, &to)) return err;
  struct stat st;
  if (OSErr err = LStat(from.Full(), &st)) return err;
  if (!S_ISREG(st.st_mode) || from.IsRoot() || to.IsRoot()) return notAFileErr;
  if (from.Full() == to.Full()) return noErr;
  int fd = open(from.Full().c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return OSErrFromErrno(errno);
  // The contents must reach the disk before the name does. Otherwise a crash after the rename
  // could leave the destination's name on incomplete data, with the old file gone.
  int synced = fsync(fd);
  close(fd);
  if (synced != 0) return OSErrFromErrno(errno);
  // The sidecar moves first: when the data file then cannot move, the old
  // sidecar is put back.
  std::string oldSidecar = to.Sidecar() + ".old";
  // Sets the destination's sidecar aside instead of deleting it. ENOENT means it had none, and
  // nothing then has to be put back.
  bool hadSidecar = rename(to.Sidecar().c_str(), oldSidecar.c_str()) == 0;
  if (!hadSidecar && errno != ENOENT) return OSErrFromErrno(errno);
  // A source without a sidecar is fine: the destination then ends up without one, since its old
  // one has been moved aside.
  if (rename(from.Sidecar().c_str(), to.Sidecar().c_str()) != 0 && errno != ENOENT) {
    OSErr err = OSErrFromErrno(errno);
    if (hadSidecar) rename(oldSidecar.c_str(), to.Sidecar().c_str());
    return err;
  }
  if (rename(from.Full().c_str(), to.Full().c_str()) != 0) {
    OSErr err = OSErrFromErrno(errno);
    // Undoes the steps in reverse: the new sidecar must leave the place before the old one can
    // return to it.
    rename(to.Sidecar().c_str(), from.Sidecar().c_str());
    if (hadSidecar) rename(oldSidecar.c_str(), to.Sidecar().c_str());
    return err;
  }
  if (hadSidecar) unlink(oldSidecar.c_str());
  // Forks open on the source now report the destination's path and spec.
  OpenForksMoved(from, to, *dest);
  FolderChanged();
  return noErr;
}

OSErr FSpCatMove(const FSSpec* source, const FSSpec* dest) {
  ItemPath from, folder;
  if (OSErr err = ResolveSpec(source, &from)) return err;
  if (OSErr err = ResolveSpec(dest, &folder)) return err;
  if (from.IsRoot() || source->name[0] == 0) return bdNamErr;
  struct stat st;
  if (stat(folder.Full().c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return dirNFErr;
  // A destination given through a link is resolved, because both the test below and the registry
  // compare real paths.
  std::string folderPath = RealPathOf(folder.Full());
  // The added slash makes this test for what lies inside: "/a/b" cannot move into "/a/b/c", but
  // may move into "/a/bc".
  if (folderPath == from.Full() || folderPath.compare(0, from.Full().size() + 1, from.Full() + "/") == 0)
    return badMovErr;  // into itself
  ItemPath to{folderPath, from.diskName};
  FSSpec spec{kTBVolumeRefNum, FolderID(folderPath), {}};
  CopyName(source->name, spec.name);
  return MoveItem(from, to, spec);
}

OSErr HOpenDF(int16_t vRefNum, int32_t dirID, ConstStr255Param name, int8_t permission, int16_t* refNum) {
  *refNum = 0;
  int flags;
  bool write;
  if (OSErr err = OpenFlags(permission, &flags, &write)) return err;
  ItemPath item;
  if (OSErr err = ResolveItem(vRefNum, dirID, name, &item)) return err;
  if (item.IsRoot() || !name || name[0] == 0) return notAFileErr;
  const bool own = permission & fsOwnFilePerm;
  // The bit is taken off so that the comparisons with plain permissions below work.
  permission &= ~fsOwnFilePerm;
  int fd;
  OSErr err = OpenData(item.Full(), flags, own, &fd);
  if (err == permErr || err == wPrErr) {
    // Only fsCurPerm means whatever is allowed. A caller that asked for writing gets the error
    // rather than a fork it cannot write to.
    if (permission != fsCurPerm) return err;
    err = OpenData(item.Full(), O_RDONLY, own, &fd);
    write = false;
  }
  if (err) return err;
  struct stat st;
  fstat(fd, &st);
  // Done after opening because it needs the file's device and inode. One exclusive writer is
  // allowed per file; readers and fsRdWrShPerm openings are not stopped.
  if (write && permission != fsRdWrShPerm && WriterOpen(st.st_dev, st.st_ino)) {
    close(fd);
    return opWrErr;
  }
  FSSpec spec{kTBVolumeRefNum, dirID, {}};
  CopyName(name, spec.name);
  *refNum = AddOpenFork(OpenFork{ForkKind::kData, fd, item, spec, write, permission == fsRdWrShPerm, 0, own});
  return noErr;
}

OSErr HOpen(int16_t vRefNum, int32_t dirID, ConstStr255Param name, int8_t permission, int16_t* refNum) {
  return HOpenDF(vRefNum, dirID, name, permission, refNum);
}

OSErr FSpOpenDF(const FSSpec* spec, int8_t permission, int16_t* refNum) {
  return spec ? HOpenDF(spec->vRefNum, spec->parID, spec->name, permission, refNum) : OSErr(paramErr);
}

OSErr FSClose(int16_t refNum) {
  OpenFork* fork = DataFork(refNum);
  if (!fork) return rfNumErr;
  // Copied first, because `fork` points into the table and is gone once the entry is removed. The
  // number is given up even when close reports an error.
  int fd = fork->fd;
  RemoveOpenFork(refNum);
  return close(fd) == 0 ? OSErr(noErr) : OSErrFromErrno(errno);
}

OSErr FSRead(int16_t refNum, int32_t* count, void* buffer) {
  OpenFork* fork = DataFork(refNum);
  if (!fork) return rfNumErr;
  if (*count < 0) return paramErr;
  size_t got;
  // Reads at the fork's own mark, so two openings of one file do not disturb each other's
  // position.
  OSErr err = TBReadAt(fork->fd, buffer, size_t(*count), fork->mark, &got);
  if (err) {
    *count = 0;
    return err;
  }
  fork->mark += int64_t(got);
  // Bytes before the end are still delivered along with eofErr. Asking for 20 at mark 90 of a
  // 100-byte file gives a count of 10, mark 100 and eofErr.
  bool short_ = got < size_t(*count);
  *count = int32_t(got);
  return short_ ? OSErr(eofErr) : OSErr(noErr);
}

OSErr FSWrite(int16_t refNum, int32_t* count, const void* buffer) {
  OpenFork* fork = DataFork(refNum);
  if (!fork) return rfNumErr;
  if (!fork->write) return wrPermErr;
  if (*count < 0) return paramErr;
  // Positions and lengths are passed around as signed 32-bit numbers, so a write may not end
  // beyond INT32_MAX. `mark` is 64 bits wide, so the sum itself cannot wrap.
  if (fork->mark + *count > INT32_MAX) return dskFulErr;
  OSErr err = TBWriteAt(fork->fd, buffer, size_t(*count), fork->mark);
  if (err) {
    *count = 0;
    return err;
  }
  // Moves after success only; a failed write leaves the mark where it was and reports a count of
  // 0.
  fork->mark += *count;
  return noErr;
}

OSErr GetEOF(int16_t refNum, int32_t* logEOF) {
  OpenFork* fork = DataFork(refNum);
  if (!fork) return rfNumErr;
  *logEOF = Clamp32(ForkSize(*fork));
  return noErr;
}

OSErr SetEOF(int16_t refNum, int32_t logEOF) {
  OpenFork* fork = DataFork(refNum);
  if (!fork) return rfNumErr;
  if (!fork->write) return wrPermErr;
  if (logEOF < 0) return paramErr;
  if (ftruncate(fork->fd, logEOF) != 0) return OSErrFromErrno(errno);
  // The mark may not lie beyond the end. Extending the file leaves it in place, and the added part
  // reads as zeros.
  if (fork->mark > logEOF) fork->mark = logEOF;
  return noErr;
}

OSErr GetFPos(int16_t refNum, int32_t* filePos) {
  OpenFork* fork = DataFork(refNum);
  if (!fork) return rfNumErr;
  *filePos = Clamp32(fork->mark);
  return noErr;
}

OSErr SetFPos(int16_t refNum, int16_t posMode, int32_t posOff) {
  OpenFork* fork = DataFork(refNum);
  if (!fork) return rfNumErr;
  // The size is asked from the system, as another opening may have changed it.
  int64_t size = ForkSize(*fork), target;
  switch (posMode) {
    case fsAtMark: return noErr;
    case fsFromStart: target = posOff; break;
    case fsFromLEOF: target = size + posOff; break;
    case fsFromMark: target = fork->mark + posOff; break;
    default: return paramErr;
  }
  if (target < 0) return posErr;
  // Too far goes to the end and still reports eofErr; before the start leaves the mark unchanged.
  // In a 100-byte file, fsFromLEOF with -10 gives 90, and with 5 gives 100 and eofErr.
  if (target > size) {
    fork->mark = size;
    return eofErr;
  }
  fork->mark = target;
  return noErr;
}

OSErr FSReplaceFork(int16_t refNum, const void* buffer, int32_t count) {
  OpenFork* fork = DataFork(refNum);
  if (!fork) return rfNumErr;
  if (!fork->write) return wrPermErr;
  if (count < 0) return paramErr;
  // An alias's target takes the contents; an own file is never a link.
  std::string path = fork->ownFile ? fork->item.Full() : RealPathOf(fork->item.Full());
  // Takes a path, not the fork's descriptor, because the contents go in as a whole new file under
  // the old name.
  OSErr err = TBReplaceFile(path, [&](int fd) { return TBWriteAt(fd, buffer, size_t(count), 0); });
  if (err) return err;
  // Open paths to the file follow the name to the new contents.
  std::string full = fork->item.Full();
  // Open descriptors still refer to the replaced file, and without this loop would go on reading
  // and writing it.
  for (auto& [ref, other] : OpenForks()) {
    if (other.kind != ForkKind::kData || other.item.Full() != full) continue;
    int fd;
    if (OSErr err = OpenData(path, other.write ? O_RDWR : O_RDONLY, other.ownFile, &fd)) return err;
    // Keeps the descriptor number, so the table entry needs no change, and closes the old file
    // behind it.
    dup2(fd, other.fd);
    close(fd);
    // The caller's mark goes to the end of the new contents, as after writing them; the others
    // stay put unless the file is now shorter.
    other.mark = ref == refNum ? count : std::min<int64_t>(other.mark, count);
  }
  return noErr;
}

// The volume name is not looked at, as there is one volume. Writable data forks are synced in
// turn, and the first failure ends the call.
OSErr FlushVol(ConstStr63Param, int16_t vRefNum) {
  if (OSErr err = CheckVolume(vRefNum)) return err;
  for (const auto& [ref, fork] : OpenForks())
    if (fork.kind == ForkKind::kData && fork.write && fdatasync(fork.fd) != 0) return OSErrFromErrno(errno);
  return noErr;
}

OSErr PBGetCatInfoSync(CInfoPBRec* pb) {
  ItemPath item;
  unsigned char name[64];
  OSErr err = CatalogueItem(pb, &item, name);
  // This overwrites ioDirID with the item's own number. A caller walking a folder by index has to
  // set it to the folder again before each call.
  if (!err) err = FillCatInfo(item, pb);
  // With index 0 the name was the caller's input and is left as it is.
  if (!err && pb->ioNamePtr && pb->ioFDirIndex != 0) CopyName(name, pb->ioNamePtr, 255);
  return pb->ioResult = err;
}

OSErr PBSetCatInfoSync(CInfoPBRec* pb) {
  ItemPath item;
  unsigned char name[64];
  OSErr err = CatalogueItem(pb, &item, name);
  struct stat st;
  if (!err) err = LStat(item.Full(), &st);
  // Folders and links skip this step, so for them the modification date is the one thing that can
  // be set.
  if (!err && !S_ISDIR(st.st_mode) && !S_ISLNK(st.st_mode)) err = WriteFileCatInfo(item, st, *pb);
  uint32_t modified = S_ISDIR(st.st_mode) ? pb->ioDrMdDat : pb->ioFlMdDat;
  if (!err && modified) {
    // UTIME_OMIT leaves the access time alone, and the flag below makes the date apply to a link
    // rather than to its target. A date of 0 was taken as no change.
    struct timespec times[2] = {{0, UTIME_OMIT}, {PosixTimeFromMac(modified), 0}};
    if (utimensat(AT_FDCWD, item.Full().c_str(), times, AT_SYMLINK_NOFOLLOW) != 0) err = OSErrFromErrno(errno);
  }
  return pb->ioResult = err;
}

OSErr PBHGetFInfoSync(HParamBlockRec* pb) {
  OSErr err = PBGetCatInfoSync(pb);
  // The catalogue call finds folders too, but this one is about files. The block has been filled
  // in by then, so callers should go by the result.
  if (!err && (pb->ioFlAttrib & kioFlAttribDirMask)) err = fnfErr;
  return pb->ioResult = err;
}

OSErr PBGetFCBInfoSync(FCBPBRec* pb) {
  // Only a lookup by reference number is offered, not a walk through the open files by index.
  if (pb->ioFCBIndx != 0) return pb->ioResult = paramErr;
  OpenFork* fork = FindOpenFork(pb->ioRefNum);
  if (!fork) return pb->ioResult = rfNumErr;
  pb->ioVRefNum = kTBVolumeRefNum;
  pb->ioFCBParID = fork->spec.parID;
  if (pb->ioNamePtr) CopyName(fork->spec.name, pb->ioNamePtr);
  // Resource files have no descriptor of their own in the table, so their length is given as 0.
  pb->ioFCBEOF = fork->kind == ForkKind::kData ? Clamp32(ForkSize(*fork)) : 0;
  pb->ioFCBCrPs = Clamp32(fork->mark);
  return pb->ioResult = noErr;
}

OSErr ResolveAliasFile(FSSpec* target, Boolean resolveAliasChains, Boolean* targetIsFolder,
                       Boolean* wasAliased) {
  ItemPath item;
  if (OSErr err = ResolveSpec(target, &item)) return err;
  *wasAliased = false;
  std::string path = item.Full();
  struct stat st;
  if (OSErr err = LStat(path, &st)) return err;
  // Follows links one step at a time instead of calling realpath, so it can stop after the first
  // when chains are not wanted. An item that is no link skips the loop and comes back with its
  // folder in canonical form.
  for (int hops = 0; S_ISLNK(st.st_mode); ++hops) {
    if (hops == kMaxAliasHops || (hops == 1 && !resolveAliasChains)) break;
    char link[PATH_MAX];
    ssize_t n = readlink(path.c_str(), link, sizeof link - 1);
    if (n < 0) return OSErrFromErrno(errno);
    link[n] = 0;
    // A relative link counts from the folder holding it: "../x" in "/a/b/link" gives "/a/b/../x",
    // and SpecForPath tidies the folder part later.
    path = link[0] == '/' ? std::string(link) : path.substr(0, path.rfind('/')) + "/" + link;
    *wasAliased = true;
    // A link leading nowhere ends here with the error, before `target` is changed.
    if (OSErr err = LStat(path, &st)) return err;
  }
  if (S_ISLNK(st.st_mode) && resolveAliasChains) return fnfErr;  // a loop
  // Built in a local first, so that `target` keeps the caller's spec if the result cannot be
  // expressed as one.
  FSSpec resolved;
  if (OSErr err = SpecForPath(path, &resolved)) return err;
  *targetIsFolder = S_ISDIR(st.st_mode);
  *target = resolved;
  return noErr;
}

OSErr ResolveAliasFileWithMountFlags(FSSpec* target, Boolean resolveAliasChains, Boolean* targetIsFolder,
                                     Boolean* wasAliased, uint32_t) {
  // The mount flags are ignored.
  return ResolveAliasFile(target, resolveAliasChains, targetIsFolder, wasAliased);
}
