// The File Manager over POSIX. One volume; a file is named by an FSSpec
// {volume, parent directory ID, name}. Names are Mac Roman here and UTF-8 on
// disk, with '/' in a Mac name stored as ':' on disk and back; a name that is
// empty where a file is meant, ".", "..", starts with "._", holds ':' or a NUL,
// or needs more than 63 Mac Roman bytes is refused with bdNamErr.
//
// Directory IDs are stable across runs (see DirectoryRegistry.h); 2 is the
// root directory and 1 its parent. An FSSpec with an empty name names its
// directory itself. Resource forks and Finder information live in AppleDouble
// sidecars `._name` (see AppleDouble.h), which renames, moves and deletes
// carry along and listings hide. Symbolic links are alias files; sidecars,
// and files opened with fsOwnFilePerm, are never reached through one.
//
// Every call returns a Mac error code; errno values are mapped, never passed.
#pragma once

#include "toolbox/memory/MacTypes.h"

enum : int16_t {
  kTBVolumeRefNum = -1,  // the one volume
  fsRtParID = 1,
  fsRtDirID = 2,
};

// Open permissions and positioning modes. fsOwnFilePerm, or-ed into a
// permission, opens a file that the program keeps for itself (an index
// part): only a regular file standing at the name itself, never a symbolic
// link's target; anything else in its place gives notAFileErr.
enum : int8_t { fsCurPerm = 0, fsRdPerm = 1, fsWrPerm = 2, fsRdWrPerm = 3, fsRdWrShPerm = 4, fsOwnFilePerm = 0x40 };
enum : int16_t { fsAtMark = 0, fsFromStart = 1, fsFromLEOF = 2, fsFromMark = 3 };

// Finder flags and catalogue attribute bits used by the system.
enum : uint16_t { kIsAlias = 0x8000, kIsInvisible = 0x4000, kHasCustomIcon = 0x0400 };
enum : int8_t { kioFlAttribLockedMask = 0x01, kioFlAttribDirMask = 0x10 };

// Folder-alias file type reported for a symbolic link to a folder.
constexpr OSType kContainerFolderAliasType = FourCC("fdrp");

constexpr OSErr notAFileErr = -1302;
constexpr OSErr pathTooLongErr = -2110;
constexpr OSErr badMovErr = -122;

struct FSSpec {
  int16_t vRefNum;
  int32_t parID;
  Str63 name;
};
typedef FSSpec* FSSpecPtr;

// A reference to an item that exists.
struct FSRef {
  int16_t vRefNum;
  int32_t parID;
  Str63 name;
};

struct FInfo {
  OSType fdType;
  OSType fdCreator;
  uint16_t fdFlags;
  Point fdLocation;
  int16_t fdFldr;
};

struct FXInfo {
  int16_t fdIconID;
  int16_t fdReserved[3];
  int8_t fdScript;
  int8_t fdXFlags;
  int16_t fdComment;
  int32_t fdPutAway;
};

// One parameter block for the catalogue calls (PBGetCatInfoSync,
// PBSetCatInfoSync, PBHGetFInfoSync). Dates are seconds since 1904.
// ioFDirIndex: 0 the item named by ioNamePtr in ioDirID (an empty or null
// name: the directory ioDirID itself), n > 0 the n-th visible item of
// directory ioDirID in catalogue order (its name goes to ioNamePtr),
// -1 the directory ioDirID itself.
struct CInfoPBRec {
  OSErr ioResult;
  StringPtr ioNamePtr;
  int16_t ioVRefNum;
  int16_t ioFDirIndex;
  int8_t ioFlAttrib;
  int32_t ioDirID;  // in: the directory; out: a folder's own ID, a file's number
  // Files
  FInfo ioFlFndrInfo;
  FXInfo ioFlXFndrInfo;
  int32_t ioFlParID;
  int32_t ioFlLgLen;   // data fork, logical and physical
  int32_t ioFlPyLen;
  int32_t ioFlRLgLen;  // resource fork, logical and physical
  int32_t ioFlRPyLen;
  uint32_t ioFlCrDat;
  uint32_t ioFlMdDat;
  uint32_t ioFlBkDat;
  // Folders
  int32_t ioDrDirID;
  int32_t ioDrParID;
  uint16_t ioDrNmFls;  // visible items in the folder
  uint32_t ioDrCrDat;
  uint32_t ioDrMdDat;
};
typedef CInfoPBRec HParamBlockRec;

// Open-fork information (PBGetFCBInfoSync with ioFCBIndx 0 and ioRefNum).
struct FCBPBRec {
  OSErr ioResult;
  StringPtr ioNamePtr;
  int16_t ioVRefNum;
  int16_t ioRefNum;
  int16_t ioFCBIndx;
  int32_t ioFCBParID;
  int32_t ioFCBEOF;
  int32_t ioFCBCrPs;
};

OSErr FSMakeFSSpec(int16_t vRefNum, int32_t dirID, ConstStr255Param name, FSSpec* spec);
OSErr FSpMakeFSRef(const FSSpec* spec, FSRef* ref);
OSErr FSRefMakePath(const FSRef* ref, uint8_t* path, uint32_t maxPathSize);
// The form a Mac name has on disk, zero-terminated (bdNamErr for a name
// that is not valid; it never holds '/').
OSErr FSNameToPosix(ConstStr255Param name, char* out, uint32_t capacity);
// The FSSpec of an item given by its POSIX path (which need not exist, but
// its folder must).
OSErr FSPathMakeFSSpec(const char* path, FSSpec* spec);

OSErr HGetFInfo(int16_t vRefNum, int32_t dirID, ConstStr255Param name, FInfo* info);
OSErr HSetFInfo(int16_t vRefNum, int32_t dirID, ConstStr255Param name, const FInfo* info);
OSErr FSpGetFInfo(const FSSpec* spec, FInfo* info);
OSErr FSpSetFInfo(const FSSpec* spec, const FInfo* info);

OSErr HCreate(int16_t vRefNum, int32_t dirID, ConstStr255Param name, OSType creator, OSType fileType);
// Creates a file that the program keeps for itself (see fsOwnFilePerm) as
// HCreate does; a symbolic link or special file standing in its place is
// not that file and is removed first (the link itself, never its target).
OSErr TBCreateOwnFile(const FSSpec* spec, OSType creator, OSType fileType);
OSErr FSpCreate(const FSSpec* spec, OSType creator, OSType fileType, int16_t scriptTag);
OSErr DirCreate(int16_t vRefNum, int32_t parentDirID, ConstStr255Param name, int32_t* createdDirID);
OSErr FSpDirCreate(const FSSpec* spec, int16_t scriptTag, int32_t* createdDirID);
// Deletes a file with its sidecar, a symbolic link, or an empty folder.
OSErr HDelete(int16_t vRefNum, int32_t dirID, ConstStr255Param name);
OSErr FSpDelete(const FSSpec* spec);
// Renames in place; an existing item of the new name is never replaced.
OSErr HRename(int16_t vRefNum, int32_t dirID, ConstStr255Param oldName, ConstStr255Param newName);
OSErr FSpRename(const FSSpec* spec, ConstStr255Param newName);
// Puts the file `source` in the place of the file `dest` (on the same
// volume), replacing it in one step once its contents are on the disk; its
// resource fork goes with it (a source without one leaves none). Nothing
// changes when it fails.
OSErr TBReplaceWithFile(const FSSpec* dest, const FSSpec* source);
// Moves an item into the folder `dest` names (a folder reference or the
// folder's own FSSpec).
OSErr FSpCatMove(const FSSpec* source, const FSSpec* dest);

OSErr HOpenDF(int16_t vRefNum, int32_t dirID, ConstStr255Param name, int8_t permission, int16_t* refNum);
OSErr HOpen(int16_t vRefNum, int32_t dirID, ConstStr255Param name, int8_t permission, int16_t* refNum);
OSErr FSpOpenDF(const FSSpec* spec, int8_t permission, int16_t* refNum);
OSErr FSClose(int16_t refNum);
// Reads *count bytes at the mark; fewer before the end set *count and
// return eofErr.
OSErr FSRead(int16_t refNum, int32_t* count, void* buffer);
OSErr FSWrite(int16_t refNum, int32_t* count, const void* buffer);
OSErr GetEOF(int16_t refNum, int32_t* logEOF);
OSErr SetEOF(int16_t refNum, int32_t logEOF);
OSErr GetFPos(int16_t refNum, int32_t* filePos);
OSErr SetFPos(int16_t refNum, int16_t posMode, int32_t posOff);
// Replaces the whole data fork of an open file: the bytes go to a temporary
// file in the same folder, which is flushed and renamed over the file, so a
// failure part-way leaves the old contents whole. The resource fork stays;
// open paths to the file then see the new contents, the mark at the end.
OSErr FSReplaceFork(int16_t refNum, const void* buffer, int32_t count);
OSErr FlushVol(ConstStr63Param volName, int16_t vRefNum);

OSErr PBGetCatInfoSync(CInfoPBRec* pb);
// Sets a file's Finder information, its creation and backup dates (kept in
// the sidecar's dates entry) and its modification date (the file system's;
// 0 keeps it). A folder takes only the modification date.
OSErr PBSetCatInfoSync(CInfoPBRec* pb);
// File information of the item ioNamePtr in ioDirID (files only: a folder
// gives fnfErr).
OSErr PBHGetFInfoSync(HParamBlockRec* pb);
OSErr PBGetFCBInfoSync(FCBPBRec* pb);

// Aliases are symbolic links. Resolves `target` in place (with chains, to
// the end of the chain); a target that does not exist gives fnfErr.
OSErr ResolveAliasFile(FSSpec* target, Boolean resolveAliasChains, Boolean* targetIsFolder,
                       Boolean* wasAliased);
OSErr ResolveAliasFileWithMountFlags(FSSpec* target, Boolean resolveAliasChains,
                                     Boolean* targetIsFolder, Boolean* wasAliased,
                                     uint32_t mountFlags);

// Test hooks: after `after` more successful writes (reads) of file
// contents, the next `count` fail with dskFulErr (ioErr). (-1, 0) turns the
// hook off.
void TBFailWrites(int32_t after, int32_t count);
void TBFailReads(int32_t after, int32_t count);
