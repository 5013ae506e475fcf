/*
 * Fills File Manager parameter blocks from an FSSpec or from separate parts, makes the call and
 * copies the answer back. FSCatInfo and HGetCatInfo carry the catalogue queries on which the
 * existence test, the folder lookups and the transfer of Finder information are built. FSpec and
 * HGetCatInfo leave results in the globals fileSpec and pname, so these must be used or copied
 * before the next such call.
 */
#include "foundation/FileUtils.h"

#include <algorithm>
#include <cstring>

#include "toolbox/files/PosixIO.h"

FSSpec fileSpec;
Str255 pname;

// A null name becomes an empty one, and a long name is cut to capacity, which is 63 characters for
// the name in an FSSpec.
static void CopyPName(ConstStr255Param from, unsigned char* to, size_t capacity) {
  size_t n = from ? std::min<size_t>(from[0], capacity) : 0;
  to[0] = uint8_t(n);
  if (n) std::memcpy(to + 1, from + 1, n);
}

FSSpec* FSpec(ConstStr255Param name, int16_t volume, int32_t dirID) {
  fileSpec.vRefNum = volume;
  fileSpec.parID = dirID;
  CopyPName(name, fileSpec.name, 63);
  return &fileSpec;
}

OSErr FSCatInfo(FSSpec* spec, int16_t index, CInfoPBRec* pb) {
  std::memset(pb, 0, sizeof *pb);
  pb->ioNamePtr = spec->name;
  pb->ioVRefNum = spec->vRefNum;
  pb->ioDirID = spec->parID;
  pb->ioFDirIndex = index;
  // An indexed call can return more than the 63 characters kept in an FSSpec, so the name arrives
  // in a full-size local buffer first. ioNamePtr is set back before the return because that buffer
  // ends with this block.
  if (index > 0) {
    Str255 name;
    pb->ioNamePtr = name;
    OSErr err = PBGetCatInfoSync(pb);
    if (!err) CopyPName(name, spec->name, 63);
    pb->ioNamePtr = spec->name;
    return err;
  }
  return PBGetCatInfoSync(pb);
}

OSErr HGetCatInfo(int16_t volume, int32_t dirID, ConstStr255Param name, int16_t index, CInfoPBRec* pb) {
  CopyPName(name, pname, 255);
  std::memset(pb, 0, sizeof *pb);
  pb->ioNamePtr = pname;
  pb->ioVRefNum = volume;
  pb->ioDirID = dirID;
  pb->ioFDirIndex = index;
  return PBGetCatInfoSync(pb);
}

OSErr FSDelete(const FSSpec* spec) { return HDelete(spec->vRefNum, spec->parID, spec->name); }

Boolean FileExists(const FSSpec* spec) {
  static CInfoPBRec pb;
  FSSpec copy = *spec;
  return FSCatInfo(&copy, 0, &pb) == noErr;
}

static FILE* OpenSpec(const FSSpec* spec, const char* mode, bool ownFile) {
  FSRef ref;
  char path[1024];
  // The reference can only be made for an item that exists, so even a writing mode creates no file
  // here.
  if (FSpMakeFSRef(spec, &ref) != noErr ||
      FSRefMakePath(&ref, reinterpret_cast<uint8_t*>(path), sizeof path) != noErr)
    return nullptr;
  return TBOpenStream(path, mode, ownFile);
}

FILE* fopen_spec(const FSSpec* spec, const char* mode) { return OpenSpec(spec, mode, false); }

FILE* fopen_own_spec(const FSSpec* spec, const char* mode) { return OpenSpec(spec, mode, true); }

OSErr GetFolderSpec(const FSSpec* spec, FSSpec* folder) {
  CInfoPBRec pb;
  // Index -1 describes the directory parID itself. ioDrParID is then the parent of that folder and
  // pname receives its name, and the two together name the folder as an item.
  OSErr err = HGetCatInfo(spec->vRefNum, spec->parID, nullptr, -1, &pb);
  if (err) return err;
  folder->vRefNum = spec->vRefNum;
  folder->parID = pb.ioDrParID;
  CopyPName(pname, folder->name, 63);
  return noErr;
}

OSErr GetPosixPath(const FSSpec* spec, char* path, int32_t size) {
  char name[256] = "";
  if (spec->name[0]) {
    if (OSErr err = FSNameToPosix(spec->name, name, sizeof name)) return err;
  }
  FSSpec folder;
  FSRef ref;
  OSErr err = GetFolderSpec(spec, &folder);
  if (!err) err = FSpMakeFSRef(&folder, &ref);
  if (err) return err;
  size_t nameBytes = std::strlen(name);
  // Keeps room for the name, the slash and the final zero: with size 1024 and a name of 8 bytes
  // the folder path may take 1014 bytes.
  int32_t folderSize = size - int32_t(nameBytes) - 2;
  if (folderSize <= 1) return pathTooLongErr;
  err = FSRefMakePath(&ref, reinterpret_cast<uint8_t*>(path), uint32_t(folderSize));
  if (err) return err;
  size_t length = std::strlen(path);
  // The root's path already ends in a slash.
  if (path[length - 1] != '/') path[length++] = '/';
  std::memcpy(path + length, name, nameBytes + 1);
  return noErr;
}

OSErr GetFolderRef(ConstStr255Param name, const FSSpec* parent, Boolean resolveAlias, Boolean create,
                   FSSpec* out) {
  // After a failure out holds zeros. It must not be the same FSSpec as parent, whose IDs are read
  // after this point.
  out->vRefNum = 0;
  out->parID = 0;
  FSSpec spec;
  OSErr err = FSMakeFSSpec(parent->vRefNum, parent->parID, name, &spec);
  if (!err) {
    Boolean isFolder, wasAliased;
    if (resolveAlias) {
      FSSpec target = spec;
      // An alias that cannot be resolved leaves spec as it was, and the directory test below
      // decides.
      if (ResolveAliasFileWithMountFlags(&target, true, &isFolder, &wasAliased, 0) == noErr) spec = target;
    }
    CInfoPBRec pb;
    err = FSCatInfo(&spec, 0, &pb);
    if (!err && !(pb.ioFlAttrib & kioFlAttribDirMask)) err = dirNFErr;
    if (!err) {
      out->vRefNum = spec.vRefNum;
      out->parID = pb.ioDirID;
    }
    return err;
  }
  // Only a missing item leads to creation; other errors go back to the caller.
  if (err != fnfErr || !create) return err;
  int32_t created;
  err = DirCreate(parent->vRefNum, parent->parID, name, &created);
  if (!err) {
    out->vRefNum = kTBVolumeRefNum;
    out->parID = created;
  }
  return err;
}

OSErr FSpGetFileLocation(int16_t refNum, FSSpec* spec) {
  FCBPBRec pb{};
  pb.ioNamePtr = spec->name;
  pb.ioRefNum = refNum;
  pb.ioFCBIndx = 0;
  OSErr err = PBGetFCBInfoSync(&pb);
  if (!err) {
    spec->vRefNum = pb.ioVRefNum;
    spec->parID = pb.ioFCBParID;
  }
  return err;
}

OSErr TransferCatInfo(const FSSpec* source, const FSSpec* destination, Boolean all) {
  FSSpec from = *source, to = *destination;
  CInfoPBRec src, dst;
  OSErr err = FSCatInfo(&from, 0, &src);
  if (!err) err = FSCatInfo(&to, 0, &dst);
  if (err) return err;
  FInfo info = src.ioFlFndrInfo;
  if (!all) {
    info.fdType = dst.ioFlFndrInfo.fdType;
    info.fdCreator = dst.ioFlFndrInfo.fdCreator;
  }
  dst.ioFlFndrInfo = info;
  dst.ioFlXFndrInfo = src.ioFlXFndrInfo;
  dst.ioFlCrDat = src.ioFlCrDat;
  dst.ioFlBkDat = src.ioFlBkDat;
  dst.ioFlMdDat = all ? src.ioFlMdDat : 0;  // 0: the destination keeps its own
  // The query above put the item's own ID into ioDirID. The parent's ID has to go back in, or the
  // name would be looked up in the wrong place.
  dst.ioNamePtr = to.name;
  dst.ioDirID = to.parID;
  dst.ioFDirIndex = 0;
  return PBSetCatInfoSync(&dst);
}
