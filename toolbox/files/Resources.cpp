/*
 * Keeps the open resource files in a chain and hands out their resources as handles filled on
 * demand. Opening parses the fork's map into entries; lookups find an entry, HandleFor gives it a
 * handle and LoadInto fetches the bytes. Most changes stay in memory, marked on the entry or its
 * file, until Update builds a whole new fork image and replaces the file; WritePartialResource can
 * also write in place. The current file, the load flag and the last error are globals, so read
 * ResError before the next call overwrites it.
 */
#include "toolbox/files/Resources.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <vector>

#include "toolbox/files/AppleDouble.h"
#include "toolbox/memory/Endian.h"
#include "toolbox/files/FileSystem.h"
#include "toolbox/memory/MacMemory.h"
#include "toolbox/files/PosixIO.h"
#include "toolbox/files/ResourceFork.h"

namespace {

constexpr ResType kStringListType = FourCC("STR#");

struct ResFile;

// A handle's owner field points back to its entry, so an entry must keep its address while it has
// a handle; this is why files hold entries through unique_ptr. The data is in one of four states:
// on disk only, in a resized copy, in a loaded handle, or on disk with an empty handle given out.
struct ResEntry {
  ResFile* file;
  ResType type;
  int16_t id;
  uint8_t attrs;
  bool hasName;
  std::string name;
  bool onDisk;          // the bytes at diskOffset are this resource's
  uint32_t diskOffset;  // in the fork
  uint32_t diskSize;
  Handle handle;        // null when none was given out
  bool loaded;          // the handle holds the data
  std::unique_ptr<std::vector<uint8_t>> resized;  // SetResourceSize of an unloaded resource
};

// The fields from fd to forkLength describe one opened file and belong together: Open sets them
// first, and Fresh replaces them as a group.
struct ResFile {
  int16_t refNum;
  bool dataFork;  // the data fork is the fork image; else the sidecar's entry 2
  bool ownFork;   // the fork's file is never reached through a link: a sidecar, or an own file
  bool write;
  uint16_t attrs;
  bool changed;
  std::vector<std::unique_ptr<ResEntry>> entries;
  ItemPath item;  // follows renames and moves through the open-fork table
  // The open fork file; reopened when it was replaced.
  int fd = -1;
  dev_t dev = 0;
  ino_t ino = 0;
  uint32_t forkOffset = 0;
  uint32_t forkLength = 0;
};

// Oldest first. Never destroyed: resource handles stay valid (and reachable)
// to the very end of the run, after the program's other globals are gone.
std::vector<std::unique_ptr<ResFile>>& gChain = *new std::vector<std::unique_ptr<ResFile>>;
// 0 stands for no current file.
int16_t gCurRefNum = 0;
OSErr gResErr = noErr;
Boolean gResLoad = true;

OSErr SetErr(OSErr err) { return gResErr = err; }

ResFile* FindFile(int16_t refNum) {
  for (auto& f : gChain)
    if (f->refNum == refNum) return f.get();
  return nullptr;
}

ResEntry* EntryOf(Handle h) { return h ? static_cast<ResEntry*>(GetHandleOwner(h)) : nullptr; }

std::string ForkPath(ResFile& f) {
  // The table's item is copied first, so the path is right even if the file was renamed since the
  // last call.
  if (OpenFork* fork = FindOpenFork(f.refNum)) f.item = fork->item;
  return f.dataFork ? f.item.Full() : f.item.Sidecar();
}

// Where the fork lies in `path`: the whole file, or the sidecar's entry 2.
OSErr LocateFork(const std::string& path, bool dataFork, int fd, uint32_t* offset, uint32_t* length) {
  struct stat st;
  if (fstat(fd, &st) != 0) return OSErrFromErrno(errno);
  if (dataFork) {
    if (st.st_size > INT32_MAX) return mapReadErr;
    *offset = 0;
    *length = uint32_t(st.st_size);
    return noErr;
  }
  Sidecar sidecar;
  if (OSErr err = ReadSidecar(path, &sidecar)) return err;
  if (!sidecar.hasFork) return eofErr;
  *offset = sidecar.forkOffset;
  *length = sidecar.forkLength;
  return noErr;
}

OSErr OpenForkFile(const std::string& path, bool write, bool own, int* fd) {
  const int flags = write ? O_RDWR : O_RDONLY;
  return own ? TBOpenOwnFile(path, flags, fd) : TBOpenRegularFile(path, flags, fd);
}

// Reopens the fork file when it was replaced since it was opened (by an
// update, or by a change of Finder information in the sidecar).
OSErr Fresh(ResFile& f) {
  // The path is compared with the open file by device and inode. Entries are not parsed again:
  // their offsets count from the fork's start, so they still hold when the fork merely moved
  // inside a rewritten sidecar.
  std::string path = ForkPath(f);
  struct stat st;
  // An own file is looked at without following links, in line with how OpenForkFile opens it.
  if ((f.ownFork ? lstat(path.c_str(), &st) : stat(path.c_str(), &st)) != 0) return OSErrFromErrno(errno);
  if (f.fd >= 0 && st.st_dev == f.dev && st.st_ino == f.ino) return noErr;
  int fd;
  if (OSErr err = OpenForkFile(path, f.write, f.ownFork, &fd)) return err;
  uint32_t offset, length;
  // The new file is opened and its fork located before the old descriptor is closed, so a failure
  // up to here leaves f as it was.
  OSErr err = LocateFork(path, f.dataFork, fd, &offset, &length);
  if (err || fstat(fd, &st) != 0) {
    close(fd);
    return err ? err : OSErrFromErrno(errno);
  }
  if (f.fd >= 0) close(f.fd);
  f.fd = fd;
  f.dev = st.st_dev;
  f.ino = st.st_ino;
  f.forkOffset = offset;
  f.forkLength = length;
  return noErr;
}

OSErr ReadFork(ResFile& f, uint32_t offset, void* buffer, uint32_t count) {
  if (OSErr err = Fresh(f)) return err;
  // Added in 64 bits, so a large offset cannot wrap past the test.
  if (uint64_t(offset) + count > f.forkLength) return mapReadErr;
  size_t got;
  if (OSErr err = TBReadAt(f.fd, buffer, count, off_t(f.forkOffset) + offset, &got)) return err;
  // Fewer bytes than asked for means that the file ends inside its fork, which counts as damage.
  return got == count ? OSErr(noErr) : OSErr(mapReadErr);
}

// The resized copy goes first because it is newer than what the disk holds. CurrentBytes looks in
// the same order.
uint32_t CurrentSize(const ResEntry& e) {
  if (e.resized) return uint32_t(e.resized->size());
  if (e.loaded) return uint32_t(GetHandleSize(e.handle));
  return e.diskSize;
}

// The entry must already have a handle. Loading twice does nothing, so edits in a loaded handle
// are not overwritten.
OSErr LoadInto(ResEntry& e) {
  if (e.loaded) return noErr;
  if (e.resized) {
    SetHandleSize(e.handle, SizeOfLength(e.resized->size()));
    if (OSErr err = MemError()) return err;
    std::memcpy(*e.handle, e.resized->data(), e.resized->size());
    e.resized.reset();
    // The resized copy is gone and the disk still has the old bytes, so this mark is what makes
    // Update save the handle.
    e.attrs |= resChanged;
  } else {
    SetHandleSize(e.handle, Size(e.diskSize));
    if (OSErr err = MemError()) return err;
    if (OSErr err = ReadFork(*e.file, e.diskOffset, *e.handle, e.diskSize)) {
      // Back to an empty handle that is not loaded, so a later call can try again.
      SetHandleSize(e.handle, 0);
      return err;
    }
  }
  e.loaded = true;
  return noErr;
}

// An entry keeps its handle, so asking again gives the same one. With loading switched off, a new
// handle is empty and LoadResource fills it later.
Handle HandleFor(ResEntry& e) {
  if (!e.handle) {
    e.handle = NewHandle(0);
    if (!e.handle) {
      SetErr(memFullErr);
      return nullptr;
    }
    SetHandleOwner(e.handle, &e);
    e.loaded = false;
  }
  if (gResLoad) {
    if (OSErr err = LoadInto(e)) {
      SetErr(err);
      return nullptr;
    }
  }
  SetErr(noErr);
  return e.handle;
}

ResEntry* FindIn(ResFile& f, ResType type, int16_t id) {
  // Searched from the back, so of two resources with the same type and ID the one added last is
  // found.
  for (auto it = f.entries.rbegin(); it != f.entries.rend(); ++it)
    if ((*it)->type == type && (*it)->id == id) return it->get();
  return nullptr;
}

// A handle that is a resource of a file, or null with ResError set.
ResEntry* ResourceOf(Handle h) {
  ResEntry* e = EntryOf(h);
  SetErr(e ? noErr : resNotFound);
  return e;
}

// The entry of a resource that may be let go: a changed one is kept.
ResEntry* UnchangedResourceOf(Handle h) {
  ResEntry* e = ResourceOf(h);
  if (e && (e->attrs & resChanged)) {
    SetErr(resAttrErr);
    return nullptr;
  }
  return e;
}

// Sets ResError on refusal alone; on success the value from ResourceOf stands.
bool Writable(ResFile& f) {
  if (f.write && !(f.attrs & mapReadOnly)) return true;
  SetErr(wrPermErr);
  return false;
}

// The open resource file of the item, whichever way it was opened.
ResFile* FindOpenFile(const ItemPath& item) {
  for (auto& f : gChain) {
    const OpenFork* fork = FindOpenFork(f->refNum);
    if (fork && fork->item.Full() == item.Full()) return f.get();
  }
  return nullptr;
}

void DisposeEntryHandle(ResEntry& e) {
  if (!e.handle) return;
  SetHandleOwner(e.handle, nullptr);
  DisposeHandle(e.handle);
  e.handle = nullptr;
  e.loaded = false;
}

// Nothing enters the chain or the open-fork table until the map has parsed, so a failed open
// leaves the current file and the chain unchanged.
OSErr Open(const FSSpec* spec, int8_t permission, bool dataFork, int16_t* refNum) {
  *refNum = -1;
  ItemPath item;
  if (OSErr err = ResolveSpec(spec, &item)) return err;
  if (item.IsRoot() || spec->name[0] == 0) return fnfErr;
  const bool own = permission & fsOwnFilePerm;
  // The flag is taken off so that the comparisons with fsRdPerm and fsCurPerm below see the plain
  // permission.
  permission &= ~fsOwnFilePerm;
  struct stat st;
  if ((own ? lstat(item.Full().c_str(), &st) : stat(item.Full().c_str(), &st)) != 0) return OSErrFromErrno(errno);
  if (own && !S_ISREG(st.st_mode)) return notAFileErr;
  if (!S_ISREG(st.st_mode)) return fnfErr;
  bool write = permission != fsRdPerm;
  // One file has one place in the chain: opening it again makes it current and returns the same
  // number.
  if (ResFile* f = FindOpenFile(item)) {
    if (write && !f->write) {  // a read-only file opened again for writing
      f->write = true;
      if (f->fd >= 0) close(f->fd);
      // Without a descriptor Fresh must open the file again, this time for writing. If that fails,
      // the next access opens it for reading.
      f->fd = -1;
      if (OSErr err = Fresh(*f)) {
        f->write = false;
        return err;
      }
    }
    gCurRefNum = f->refNum;
    *refNum = f->refNum;
    return noErr;
  }
  auto f = std::make_unique<ResFile>();
  f->item = item;
  f->dataFork = dataFork;
  // A sidecar belongs to the program, so it is opened without following links even for a user's
  // file.
  f->ownFork = own || !dataFork;
  f->write = write;
  std::string path = dataFork ? item.Full() : item.Sidecar();
  OSErr err = OpenForkFile(path, write, f->ownFork, &f->fd);
  // fsCurPerm means whatever access can be had, so a refused write falls back to reading. Other
  // permissions report the error.
  if (err == permErr && permission == fsCurPerm) {
    f->write = false;
    err = OpenForkFile(path, false, f->ownFork, &f->fd);
  }
  if (err == fnfErr && !dataFork) err = eofErr;  // no sidecar: no resource fork
  if (err) return err;
  struct stat fst;
  fstat(f->fd, &fst);
  // Recorded before the parse, because ReadFork calls Fresh, which compares them and would
  // otherwise open the file again.
  f->dev = fst.st_dev;
  f->ino = fst.st_ino;
  ForkMap map;
  err = LocateFork(path, dataFork, f->fd, &f->forkOffset, &f->forkLength);
  if (!err) {
    ResFile* raw = f.get();
    // Reading through ReadFork lets the parser count from the fork's start, both for a data fork
    // and inside a sidecar.
    err = ParseForkMap(f->forkLength, [raw](uint32_t offset, void* buffer, uint32_t count) {
      return ReadFork(*raw, offset, buffer, count);
    }, &map);
  }
  if (err) {
    // ResFile does not close its descriptor when destroyed, so an early return has to.
    close(f->fd);
    return err;
  }
  f->attrs = map.fileAttrs;
  for (ForkResource& r : map.resources)
    f->entries.push_back(std::unique_ptr<ResEntry>(new ResEntry{
        f.get(), r.type, r.id, r.attrs, r.hasName, std::move(r.name), true, r.dataOffset, r.size, nullptr,
        false, nullptr}));
  FSSpec canonical = *spec;
  canonical.vRefNum = kTBVolumeRefNum;
  f->refNum = AddOpenFork(OpenFork{ForkKind::kResource, -1, item, canonical, f->write, false, 0, own});
  *refNum = f->refNum;
  gCurRefNum = f->refNum;
  gChain.push_back(std::move(f));
  return noErr;
}

int16_t OpenResFile(const FSSpec* spec, int8_t permission, bool dataFork) {
  int16_t refNum;
  // Open sets the number to -1 first, so that is the result of a failure.
  SetErr(Open(spec, permission, dataFork, &refNum));
  return refNum;
}

// The bytes a resource has now: its resized copy, its handle when that
// holds newer data than the disk, else what the disk holds.
OSErr CurrentBytes(ResEntry& e, std::vector<uint8_t>* scratch, const uint8_t** bytes, uint32_t* size) {
  if (e.resized) {
    *bytes = e.resized->data();
    *size = uint32_t(e.resized->size());
  } else if (e.loaded && (!e.onDisk || (e.attrs & resChanged))) {
    Size n = GetHandleSize(e.handle);
    // The program can resize the handle on its own, so the limit is checked here again.
    if (uint64_t(n) > kMaxForkData) return addResFailed;
    *bytes = reinterpret_cast<const uint8_t*>(*e.handle);
    *size = uint32_t(n);
  } else {
    scratch->resize(e.diskSize);
    if (OSErr err = ReadFork(*e.file, e.diskOffset, scratch->data(), e.diskSize)) return err;
    *bytes = scratch->data();
    *size = e.diskSize;
  }
  return noErr;
}

OSErr WriteFork(ResFile& f, const std::vector<uint8_t>& image) {
  std::string path = ForkPath(f);
  if (f.dataFork)
    return TBReplaceFile(path, [&](int fd) { return TBWriteAt(fd, image.data(), image.size(), 0); });
  Sidecar sidecar;
  OSErr err = ReadSidecar(path, &sidecar);
  // A missing sidecar is no error: a new one is written from the empty structure.
  if (err && err != fnfErr) return err;
  return WriteSidecar(path, sidecar, &image);
}

// Entries are altered only after the write succeeded. If building or writing fails, the marks and
// resized copies remain and a later call can try again.
OSErr Update(ResFile& f) {
  // The file's own flag covers what no entry can show, such as a removed resource.
  bool dirty = f.changed;
  for (auto& e : f.entries) dirty |= (e->attrs & resChanged) || e->resized || !e->onDisk;
  if (!dirty) return noErr;
  if (!f.write || (f.attrs & mapReadOnly)) return wrPermErr;
  // Each entry gets its own buffer and the outer vector is sized once, since data keeps pointers
  // into these buffers until the image is built.
  std::vector<std::vector<uint8_t>> scratch(f.entries.size());
  std::vector<ForkResourceData> data;
  for (size_t i = 0; i < f.entries.size(); ++i) {
    ResEntry& e = *f.entries[i];
    ForkResourceData d{e.type, e.id, e.attrs, e.hasName, e.name, nullptr, 0};
    if (OSErr err = CurrentBytes(e, &scratch[i], &d.bytes, &d.size)) return err;
    data.push_back(d);
  }
  std::vector<uint8_t> image;
  std::vector<uint32_t> offsets;
  if (OSErr err = BuildForkImage(f.attrs, data, &image, &offsets)) return err;
  if (OSErr err = WriteFork(f, image)) return err;
  for (size_t i = 0; i < f.entries.size(); ++i) {
    ResEntry& e = *f.entries[i];
    e.onDisk = true;
    // From now on the entry is found at its place in the new image; offsets and data share the
    // order of f.entries.
    e.diskOffset = offsets[i];
    e.diskSize = data[i].size;
    e.resized.reset();
    e.attrs &= ~resChanged;
  }
  f.changed = false;
  f.attrs &= ~mapChanged;
  // The write put a new file at the path, so the descriptor and the fork's place are renewed at
  // once.
  return Fresh(f);
}

// Comes to 286 bytes: the 256-byte header area, the 28-byte map header and the type count of 2.
std::vector<uint8_t> EmptyForkImage() {
  std::vector<uint8_t> image;
  std::vector<uint32_t> offsets;
  BuildForkImage(0, {}, &image, &offsets);
  return image;
}

OSErr CreateResFork(const ItemPath& item) {
  // An open file has its entries in memory, and a new empty fork underneath would contradict them.
  for (auto& f : gChain)
    if (FindOpenFork(f->refNum) && FindOpenFork(f->refNum)->item.Full() == item.Full()) return opWrErr;
  std::vector<uint8_t> image = EmptyForkImage();
  if (KeepsResourcesInDataFork(item.diskName)) {
    struct stat st;
    if (stat(item.Full().c_str(), &st) != 0) return OSErrFromErrno(errno);
    // Contents of whatever kind count as taken, so existing data is not replaced by an empty fork.
    if (st.st_size > 0) return dupFNErr;
    return TBReplaceFile(item.Full(), [&](int fd) { return TBWriteAt(fd, image.data(), image.size(), 0); });
  }
  // A damaged sidecar (ioErr) holds nothing to keep: a new one replaces it.
  Sidecar sidecar;
  OSErr err = ReadSidecar(item.Sidecar(), &sidecar);
  if (err && err != fnfErr && err != ioErr) return err;
  // A fork entry of length 0 is treated like a missing one. The sidecar as read is passed on, so
  // its other contents can be written back.
  if (sidecar.hasFork && sidecar.forkLength > 0) return dupFNErr;
  return WriteSidecar(item.Sidecar(), sidecar, &image);
}

}  // namespace

OSErr ResError() { return gResErr; }

// The file's name on disk decides which fork is used; FSpOpenDataForkResFile skips that choice.
int16_t FSpOpenResFile(const FSSpec* spec, int8_t permission) {
  ItemPath item;
  if (OSErr err = ResolveSpec(spec, &item)) {
    SetErr(err);
    return -1;
  }
  return OpenResFile(spec, permission, KeepsResourcesInDataFork(item.diskName));
}

int16_t HOpenResFile(int16_t vRefNum, int32_t dirID, ConstStr255Param name, int8_t permission) {
  FSSpec spec{vRefNum, dirID, {}};
  // The name in an FSSpec has room for 63 characters after its length byte.
  if (name && name[0] > 63) {
    SetErr(bdNamErr);
    return -1;
  }
  // The length byte is copied along. A null name leaves an empty one, which Open does not accept.
  if (name) std::memcpy(spec.name, name, size_t(name[0]) + 1);
  return FSpOpenResFile(&spec, permission);
}

// Leaves ResError alone; 0 means not open or not resolvable.
int16_t FSpOpenedResFile(const FSSpec* spec) {
  ItemPath item;
  const ResFile* f = ResolveSpec(spec, &item) == noErr ? FindOpenFile(item) : nullptr;
  return f ? f->refNum : 0;
}

int16_t FSpOpenDataForkResFile(const FSSpec* spec, int8_t permission) { return OpenResFile(spec, permission, true); }

void HCreateResFile(int16_t vRefNum, int32_t dirID, ConstStr255Param name) {
  ItemPath item;
  OSErr err = ResolveItem(vRefNum, dirID, name, &item);
  if (!err && (item.IsRoot() || !name || name[0] == 0)) err = bdNamErr;
  if (!err) {
    struct stat st;
    // A file is created only where nothing stands; lstat lets a dangling link count as something.
    if (lstat(item.Full().c_str(), &st) != 0) err = HCreate(vRefNum, dirID, name, 0, 0);
  }
  SetErr(err ? err : CreateResFork(item));
}

void FSpCreateResFile(const FSSpec* spec, OSType creator, OSType fileType, int16_t) {
  if (!spec) {
    SetErr(paramErr);
    return;
  }
  OSErr err = HCreate(spec->vRefNum, spec->parID, spec->name, creator, fileType);
  // An existing file is fine, since it may still lack a resource fork. The call below then sets
  // the final ResError.
  if (err && err != dupFNErr) {
    SetErr(err);
    return;
  }
  HCreateResFile(spec->vRefNum, spec->parID, spec->name);
}

void UpdateResFile(int16_t refNum) {
  ResFile* f = FindFile(refNum);
  SetErr(f ? Update(*f) : OSErr(resFNotFound));
}

// The file is closed even when saving fails: ResError reports the failure, and the unsaved changes
// are gone.
void CloseResFile(int16_t refNum) {
  auto it = std::find_if(gChain.begin(), gChain.end(), [&](auto& f) { return f->refNum == refNum; });
  if (it == gChain.end()) {
    SetErr(resFNotFound);
    return;
  }
  ResFile& f = **it;
  // A file opened for reading skips the update, so closing it does not report wrPermErr.
  OSErr err = f.write ? Update(f) : OSErr(noErr);
  // Handles still tied to the file become invalid here; those detached earlier belong to the
  // caller and survive.
  for (auto& e : f.entries) DisposeEntryHandle(*e);
  if (f.fd >= 0) close(f.fd);
  RemoveOpenFork(refNum);
  // The file opened just before this one becomes current: with 3, 5, 7 open, closing a current 5
  // selects 3. This must precede the erase, which invalidates the iterator.
  if (gCurRefNum == refNum) gCurRefNum = it == gChain.begin() ? 0 : (*(it - 1))->refNum;
  gChain.erase(it);
  SetErr(err);
}

int16_t CurResFile() { return gCurRefNum; }

void UseResFile(int16_t refNum) {
  if (refNum != 0 && !FindFile(refNum)) {
    SetErr(resFNotFound);
    return;
  }
  gCurRefNum = refNum;
  SetErr(noErr);
}

int16_t HomeResFile(Handle resource) {
  ResEntry* e = ResourceOf(resource);
  return e ? e->file->refNum : -1;
}

int16_t GetResFileAttrs(int16_t refNum) {
  ResFile* f = FindFile(refNum);
  SetErr(f ? OSErr(noErr) : OSErr(resFNotFound));
  // The changed bit is made up from the separate flag, which keeps it out of attrs.
  return f ? int16_t(f->attrs | (f->changed ? mapChanged : 0)) : 0;
}

void SetResFileAttrs(int16_t refNum, int16_t attrs) {
  ResFile* f = FindFile(refNum);
  SetErr(f ? OSErr(noErr) : OSErr(resFNotFound));
  if (f) {
    f->attrs = uint16_t(attrs & ~mapChanged);
    // The changed bit can be switched on this way but not off; a successful update clears it.
    f->changed |= (attrs & mapChanged) != 0;
  }
}

void SetResLoad(Boolean load) { gResLoad = load; }  // ResError is left as it was
Boolean LMGetResLoad() { return gResLoad; }

Handle GetResource(ResType type, int16_t id) {
  // With 3, 5, 7 open and 5 current, 5 is searched, then 3, but not the newer 7. With no current
  // file the search starts at the end and finds nothing.
  auto it = std::find_if(gChain.rbegin(), gChain.rend(), [](auto& f) { return f->refNum == gCurRefNum; });
  for (; it != gChain.rend(); ++it)
    if (ResEntry* e = FindIn(**it, type, id)) return HandleFor(*e);
  SetErr(resNotFound);
  return nullptr;
}

Handle Get1Resource(ResType type, int16_t id) {
  ResFile* f = FindFile(gCurRefNum);
  ResEntry* e = f ? FindIn(*f, type, id) : nullptr;
  if (e) return HandleFor(*e);
  SetErr(resNotFound);
  return nullptr;
}

// Names are compared byte by byte, so case counts. The first match in the file's order wins, and a
// null name matches nothing.
Handle Get1NamedResource(ResType type, ConstStr255Param name) {
  if (ResFile* f = FindFile(gCurRefNum))
    for (auto& e : f->entries)
      if (e->type == type && e->hasName && name && e->name.size() == name[0] &&
          std::memcmp(e->name.data(), name + 1, name[0]) == 0)
        return HandleFor(*e);
  SetErr(resNotFound);
  return nullptr;
}

// Types are collected in order of first appearance, as in Get1IndType, so indexes 1 to this count
// are valid there.
int16_t Count1Types() {
  std::vector<ResType> types;
  if (ResFile* f = FindFile(gCurRefNum))
    for (auto& e : f->entries)
      if (std::find(types.begin(), types.end(), e->type) == types.end()) types.push_back(e->type);
  SetErr(noErr);
  return int16_t(types.size());
}

// The list is built anew for each call, so adding or removing resources can shift what an index
// means.
void Get1IndType(ResType* type, int16_t index) {
  std::vector<ResType> types;
  if (ResFile* f = FindFile(gCurRefNum))
    for (auto& e : f->entries)
      if (std::find(types.begin(), types.end(), e->type) == types.end()) types.push_back(e->type);
  bool found = index >= 1 && size_t(index) <= types.size();
  *type = found ? types[size_t(index - 1)] : 0;
  SetErr(found ? OSErr(noErr) : OSErr(resNotFound));
}

int16_t Count1Resources(ResType type) {
  int16_t n = 0;
  if (ResFile* f = FindFile(gCurRefNum))
    for (auto& e : f->entries) n += e->type == type;
  SetErr(noErr);
  return n;
}

// Indexes start at 1 and count matching entries alone. Removing a resource moves the later ones
// down by one, which matters to loops that delete.
Handle Get1IndResource(ResType type, int16_t index) {
  if (ResFile* f = FindFile(gCurRefNum))
    for (auto& e : f->entries)
      if (e->type == type && --index == 0) return HandleFor(*e);
  SetErr(resNotFound);
  return nullptr;
}

// Calls LoadInto directly, so it works while SetResLoad(false) is in force.
void LoadResource(Handle resource) {
  if (ResEntry* e = ResourceOf(resource)) SetErr(LoadInto(*e));
}

// The resource stays in its file; asking for it again makes a new handle.
void ReleaseResource(Handle resource) {
  if (ResEntry* e = UnchangedResourceOf(resource)) DisposeEntryHandle(*e);
}

// The handle now belongs to the caller with its contents, and the next request for this resource
// gets a separate one.
void DetachResource(Handle resource) {
  ResEntry* e = UnchangedResourceOf(resource);
  if (!e) return;
  SetHandleOwner(resource, nullptr);
  e->handle = nullptr;
  e->loaded = false;
}

void GetResInfo(Handle resource, int16_t* id, ResType* type, Str255 name) {
  ResEntry* e = ResourceOf(resource);
  if (!e) return;
  if (id) *id = e->id;
  if (type) *type = e->type;
  if (name) {
    // An unnamed resource gives length 0. Stored names have at most 255 bytes, so they fit a
    // Str255.
    name[0] = uint8_t(e->name.size());
    std::memcpy(name + 1, e->name.data(), e->name.size());
  }
}

void SetResInfo(Handle resource, int16_t id, ConstStr255Param name) {
  ResEntry* e = ResourceOf(resource);
  if (!e || !Writable(*e->file)) return;
  if (e->attrs & resProtected) {
    SetErr(resAttrErr);
    return;
  }
  e->id = id;
  // A null name keeps the old one, while an empty string is stored as a name of length 0.
  if (name) {
    e->hasName = true;
    e->name.assign(reinterpret_cast<const char*>(name + 1), name[0]);
  }
  e->file->changed = true;
}

int16_t GetResAttrs(Handle resource) {
  ResEntry* e = ResourceOf(resource);
  return e ? e->attrs : 0;
}

// Works on protected resources too, as otherwise the protection could not be taken off.
void SetResAttrs(Handle resource, int16_t attrs) {
  ResEntry* e = ResourceOf(resource);
  if (!e || !Writable(*e->file)) return;
  e->attrs = uint8_t(attrs);
  e->file->changed = true;
}

void ChangedResource(Handle resource) {
  ResEntry* e = ResourceOf(resource);
  if (!e || !Writable(*e->file)) return;
  if (e->attrs & resProtected) {
    SetErr(resAttrErr);
    return;
  }
  // The mark makes Update take the bytes from the handle instead of the disk.
  e->attrs |= resChanged;
  e->file->changed = true;
}

// The handle itself becomes the resource, without a copy, and the caller no longer owns it. An
// existing resource with the same type and ID is not looked for; the new one is found before it.
void AddResource(Handle data, ResType type, int16_t id, ConstStr255Param name) {
  ResFile* f = FindFile(gCurRefNum);
  if (!f) {
    SetErr(resFNotFound);
    return;
  }
  // A handle that already is a resource is refused, since it can have just one owner.
  // DetachResource frees it for this.
  if (!data || EntryOf(data) || uint64_t(GetHandleSize(data)) > kMaxForkData) {
    SetErr(addResFailed);
    return;
  }
  if (!Writable(*f)) return;
  bool hasName = name && name[0];
  std::string text = hasName ? std::string(reinterpret_cast<const char*>(name + 1), name[0]) : std::string();
  f->entries.push_back(std::unique_ptr<ResEntry>(
      new ResEntry{f, type, id, uint8_t(resChanged), hasName, text, false, 0, 0, data, true, nullptr}));
  SetHandleOwner(data, f->entries.back().get());
  f->changed = true;
  SetErr(noErr);
}

void RemoveResource(Handle resource) {
  ResEntry* e = ResourceOf(resource);
  if (!e) {
    SetErr(rmvResFailed);
    return;
  }
  // Taken now because e is destroyed by the erase below.
  ResFile& f = *e->file;
  if (!Writable(f)) return;
  if (e->attrs & resProtected) {
    SetErr(rmvResFailed);
    return;
  }
  // The handle is not disposed: without an owner it is an ordinary handle again, left to the
  // caller.
  SetHandleOwner(resource, nullptr);
  f.entries.erase(std::find_if(f.entries.begin(), f.entries.end(), [&](auto& p) { return p.get() == e; }));
  f.changed = true;
}

int32_t GetResourceSizeOnDisk(Handle resource) {
  ResEntry* e = ResourceOf(resource);
  if (!e) return -1;
  // The pending size counts here, although Update has not written it yet.
  if (e->resized) return int32_t(e->resized->size());
  return e->onDisk ? int32_t(e->diskSize) : int32_t(GetHandleSize(e->handle));
}

int32_t GetMaxResourceSize(Handle resource) {
  ResEntry* e = ResourceOf(resource);
  return e ? int32_t(CurrentSize(*e)) : -1;
}

void SetResourceSize(Handle resource, int32_t newSize) {
  ResEntry* e = ResourceOf(resource);
  if (!e || !Writable(*e->file)) return;
  if (newSize < 0 || uint32_t(newSize) > kMaxForkData) {
    SetErr(newSize < 0 ? OSErr(paramErr) : OSErr(addResFailed));
    return;
  }
  if (e->loaded) {
    Size old = GetHandleSize(e->handle);
    SetHandleSize(e->handle, newSize);
    if (OSErr err = MemError()) {
      SetErr(err);
      return;
    }
    // Growing a handle does not clear the new bytes: from 10 to 14, bytes 10 to 13 are set to
    // zero.
    if (newSize > old) std::memset(*e->handle + old, 0, size_t(newSize - old));
    e->attrs |= resChanged;
  } else {
    // The handle stays as it is, and the new contents wait in a separate buffer until they are
    // loaded or saved.
    auto bytes = std::make_unique<std::vector<uint8_t>>();
    const uint8_t* current;
    uint32_t size;
    std::vector<uint8_t> scratch;
    if (OSErr err = CurrentBytes(*e, &scratch, &current, &size)) {
      SetErr(err);
      return;
    }
    // A resize to 6 keeps the first 6 of 10 bytes. The new buffer is filled before it replaces
    // e->resized, because current may point into the old one.
    bytes->assign(current, current + std::min<uint32_t>(size, uint32_t(newSize)));
    bytes->resize(size_t(newSize), 0);
    e->resized = std::move(bytes);
  }
  e->file->changed = true;
}

void ReadPartialResource(Handle resource, int32_t offset, void* buffer, int32_t count) {
  ResEntry* e = ResourceOf(resource);
  if (!e) return;
  // Negative values are ruled out first, so the casts keep their value and the 64-bit sum cannot
  // wrap.
  if (offset < 0 || count < 0 || uint64_t(offset) + uint64_t(count) > CurrentSize(*e)) {
    SetErr(inputOutOfBounds);
    return;
  }
  // Read from wherever the newest bytes are. For an unloaded resource just the requested range
  // comes from disk, and the handle is not filled.
  if (e->resized) std::memcpy(buffer, e->resized->data() + offset, size_t(count));
  else if (e->loaded) std::memcpy(buffer, *e->handle + offset, size_t(count));
  else SetErr(ReadFork(*e->file, e->diskOffset + uint32_t(offset), buffer, uint32_t(count)));
}

void WritePartialResource(Handle resource, int32_t offset, const void* buffer, int32_t count) {
  ResEntry* e = ResourceOf(resource);
  if (!e || !Writable(*e->file)) return;
  if (offset < 0 || count < 0 || uint64_t(offset) + uint64_t(count) > CurrentSize(*e)) {
    SetErr(writingPastEnd);
    return;
  }
  if (e->resized) {
    std::memcpy(e->resized->data() + offset, buffer, size_t(count));
    // The disk copy is out of date and may differ in size, so it is left to Update.
    return;
  }
  if (e->loaded) std::memcpy(*e->handle + offset, buffer, size_t(count));
  // While the handle is unmarked, handle and disk get the same bytes and stay in step. A marked
  // handle is written whole by Update, so the disk can wait.
  if (e->onDisk && !(e->loaded && (e->attrs & resChanged))) {
    ResFile& f = *e->file;
    if (OSErr err = Fresh(f)) {
      SetErr(err);
      return;
    }
    SetErr(TBWriteAt(f.fd, buffer, size_t(count), off_t(f.forkOffset) + e->diskOffset + offset));
  }
}

void GetIndString(Str255 theString, int16_t strListID, int16_t index) {
  // Set first, so that each early return leaves an empty string.
  theString[0] = 0;
  Handle list = GetResource(kStringListType, strListID);
  if (!list || index < 1) return;
  Size size = GetHandleSize(list);
  const uint8_t* p = reinterpret_cast<const uint8_t*>(*list);
  // Also catches an empty handle, which GetResource can give while loading is off.
  if (size < 2 || index > GetBE16(p)) return;
  Size at = 2;
  // Strings follow the 2-byte count, each behind its length byte. For "ab" and "c", index 2 starts
  // at 2 + 1 + 2 = 5.
  for (int i = 1; i < index; ++i) {
    if (at >= size) return;
    at += 1 + p[at];
  }
  // Both the length byte and the whole text must lie in the resource, or the result stays empty.
  if (at >= size || at + 1 + p[at] > size) return;
  std::memcpy(theString, p + at, size_t(p[at]) + 1);
}
