// Free functions over the File Manager: catalogue queries, folders, paths
// for the C library, existence and deletion. They return the OS error code
// instead of raising it, so that callers can treat "not found" as an answer.
//
// A folder reference is an FSSpec whose volume and directory ID are the
// folder's own and whose name is empty.
#pragma once

#include <cstdio>

#include "toolbox/files/Files.h"

// Fills the shared `fileSpec` and returns it; the next call overwrites it.
FSSpec* FSpec(ConstStr255Param name, int16_t volume, int32_t dirID);
extern FSSpec fileSpec;

// Catalogue information: index 0 the item the FSSpec names, n > 0 the n-th
// item of its parent folder (its name is written into the FSSpec), -1 the
// parent folder itself.
OSErr FSCatInfo(FSSpec* spec, int16_t index, CInfoPBRec* pb);
// The same from separate parts; the name goes through the shared `pname`,
// which also receives the item's name in indexed calls.
OSErr HGetCatInfo(int16_t volume, int32_t dirID, ConstStr255Param name, int16_t index, CInfoPBRec* pb);
extern Str255 pname;

OSErr FSDelete(const FSSpec* spec);
Boolean FileExists(const FSSpec* spec);
// Opens an existing file with the C library; null on any failure. Its
// reads and writes pass the file layer's test hooks (TBFailWrites).
FILE* fopen_spec(const FSSpec* spec, const char* mode);
// The same for a file the program keeps for itself: only a regular file
// standing at the name opens, never a symbolic link's target.
FILE* fopen_own_spec(const FSSpec* spec, const char* mode);
// The FSSpec of the folder that holds the item.
OSErr GetFolderSpec(const FSSpec* spec, FSSpec* folder);
// The POSIX path of an item that need not exist yet: its folder's path, "/",
// its name. The name is a single item of that folder, never a path.
OSErr GetPosixPath(const FSSpec* spec, char* path, int32_t size);
// Finds (resolving an alias, when asked) or creates the folder `name` in
// `parent` and sets out's volume and directory ID to the folder's own.
// A file of that name gives dirNFErr.
OSErr GetFolderRef(ConstStr255Param name, const FSSpec* parent, Boolean resolveAlias, Boolean create,
                   FSSpec* out);
// The FSSpec of the file behind an open fork.
OSErr FSpGetFileLocation(int16_t refNum, FSSpec* spec);
// Gives the destination the source's Finder information; with `all` also
// its type, creator and modification date.
OSErr TransferCatInfo(const FSSpec* source, const FSSpec* destination, Boolean all);
