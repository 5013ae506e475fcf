// The Resource Manager. A resource file is a resource-fork image (see
// ResourceFork.h) kept in the file's AppleDouble sidecar or, for a file
// named *.rsrc, in its data fork. Open files form a chain: a search starts
// at the current file and goes on through the files opened before it.
//
// A resource's handle belongs to its entry (HGetState shows the resource
// bit) until it is detached or removed. With SetResLoad(false) a lookup
// gives an unloaded handle: size 0 until LoadResource. Changes reach the
// disk at UpdateResFile or CloseResFile, which write the whole fork anew
// through a temporary file and a rename, so a failure leaves the old file
// whole; only WritePartialResource writes into the fork in place.
#pragma once

#include "toolbox/files/Files.h"

enum : int16_t {
  resSysHeap = 64,
  resPurgeable = 32,
  resLocked = 16,
  resProtected = 8,
  resPreload = 4,
  resChanged = 2,
};
enum : int16_t { mapReadOnly = 128, mapCompact = 64, mapChanged = 32 };

constexpr OSErr inputOutOfBounds = -190;
constexpr OSErr writingPastEnd = 1;

OSErr ResError();

// `permission` may carry fsOwnFilePerm: the file itself must then be a
// regular file, not a symbolic link (notAFileErr). A sidecar is never
// reached through a link.
int16_t FSpOpenResFile(const FSSpec* spec, int8_t permission);
int16_t HOpenResFile(int16_t vRefNum, int32_t dirID, ConstStr255Param name, int8_t permission);
// The reference number of the file's resource file when it is open (its
// resource fork, or its data fork opened as one), else 0. Opening an open
// file gives that same number back, and closing it closes it for every
// caller: one that closes only what it opened asks first.
int16_t FSpOpenedResFile(const FSSpec* spec);
// Opens the data fork of any file as a resource file.
int16_t FSpOpenDataForkResFile(const FSSpec* spec, int8_t permission);
// Creates the file when missing (with this type and creator), then an empty
// resource fork; dupFNErr when the file already has one.
void FSpCreateResFile(const FSSpec* spec, OSType creator, OSType fileType, int16_t scriptTag);
void HCreateResFile(int16_t vRefNum, int32_t dirID, ConstStr255Param name);
// Writes what changed, then releases every resource handle of the file.
void CloseResFile(int16_t refNum);
void UpdateResFile(int16_t refNum);

int16_t CurResFile();
void UseResFile(int16_t refNum);
int16_t HomeResFile(Handle resource);  // -1 for a handle that is no resource
int16_t GetResFileAttrs(int16_t refNum);
void SetResFileAttrs(int16_t refNum, int16_t attrs);

void SetResLoad(Boolean load);
Boolean LMGetResLoad();

Handle GetResource(ResType type, int16_t id);
Handle Get1Resource(ResType type, int16_t id);
Handle Get1NamedResource(ResType type, ConstStr255Param name);
int16_t Count1Types();
void Get1IndType(ResType* type, int16_t index);
int16_t Count1Resources(ResType type);
Handle Get1IndResource(ResType type, int16_t index);

void LoadResource(Handle resource);
// Frees the handle; refused (resAttrErr) for a changed resource.
void ReleaseResource(Handle resource);
// The handle becomes the caller's; refused (resAttrErr) for a changed one.
void DetachResource(Handle resource);

void GetResInfo(Handle resource, int16_t* id, ResType* type, Str255 name);
void SetResInfo(Handle resource, int16_t id, ConstStr255Param name);
int16_t GetResAttrs(Handle resource);
void SetResAttrs(Handle resource, int16_t attrs);

void ChangedResource(Handle resource);
void AddResource(Handle data, ResType type, int16_t id, ConstStr255Param name);
// The handle stays the caller's, no longer a resource.
void RemoveResource(Handle resource);

int32_t GetResourceSizeOnDisk(Handle resource);
int32_t GetMaxResourceSize(Handle resource);
// Sets the size of the stored resource (new bytes are zero); written at the
// next update.
void SetResourceSize(Handle resource, int32_t newSize);
void ReadPartialResource(Handle resource, int32_t offset, void* buffer, int32_t count);
void WritePartialResource(Handle resource, int32_t offset, const void* buffer, int32_t count);

// Item `index` of string list 'STR#' `strListID`; empty when missing.
void GetIndString(Str255 theString, int16_t strListID, int16_t index);
