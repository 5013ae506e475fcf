// POSIX calls under the File and Resource Managers: errno mapped to Mac
// error codes, and whole-buffer reads and writes of file contents that pass
// through the test hooks of TBFailReads / TBFailWrites.
#pragma once

#include <sys/types.h>

#include <cstdio>
#include <string>

#include "toolbox/memory/MacTypes.h"

OSErr OSErrFromErrno(int err);

// Reads up to `count` bytes at `offset`; *got receives the number read
// (fewer only at the end of the file).
OSErr TBReadAt(int fd, void* buffer, size_t count, off_t offset, size_t* got);
// Writes all `count` bytes at `offset`.
OSErr TBWriteAt(int fd, const void* buffer, size_t count, off_t offset);

// Opens (open(2) flags) a file that the program keeps for itself: an index
// part, a sidecar, the directory registry. Such a file is never reached
// through a symbolic link: only a regular file standing at `path` itself
// opens, and a link, folder or special file in its place is refused with
// notAFileErr (a link is left as it is, and its target untouched).
OSErr TBOpenOwnFile(const std::string& path, int flags, int* fd);
// Opens a user's file the same way, links followed: a folder or a special
// file (a FIFO, a device) is refused with notAFileErr, without waiting on it.
OSErr TBOpenRegularFile(const std::string& path, int flags, int* fd);

// A C library stream on the file at `path`, opened with fopen's `mode`, whose
// reads and writes go through TBReadAt and TBWriteAt (and so their test
// hooks; a failed write sets errno to ENOSPC for disk full). fileno gives
// its descriptor. Null with errno set when the file does not open. With
// `ownFile` the file opens as TBOpenOwnFile opens it.
FILE* TBOpenStream(const char* path, const char* mode, bool ownFile = false);

// Writes a whole new file through a temporary file in the same folder that
// is flushed and renamed over `path`; the old file stays whole on failure.
// The rename replaces whatever stands at `path`, a symbolic link included,
// and never writes through it. The new file keeps the permission bits of
// the old one (0644 when there was no regular file). `fill(fd)` writes the
// contents into the open temporary file.
template <typename Fill>
OSErr TBReplaceFile(const std::string& path, Fill fill);

// The pieces of TBReplaceFile, for callers that fill in several steps.
OSErr TBCreateTempBeside(const std::string& path, int* fd, std::string* tempPath);
OSErr TBCommitTemp(int fd, const std::string& tempPath, const std::string& path);
void TBAbandonTemp(int fd, const std::string& tempPath);

template <typename Fill>
OSErr TBReplaceFile(const std::string& path, Fill fill) {
  int fd;
  std::string temp;
  OSErr err = TBCreateTempBeside(path, &fd, &temp);
  if (err) return err;
  err = fill(fd);
  if (err) {
    TBAbandonTemp(fd, temp);
    return err;
  }
  return TBCommitTemp(fd, temp, path);
}
