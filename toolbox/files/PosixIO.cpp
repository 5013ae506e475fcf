/*
 * Wraps POSIX file calls so that they report Mac error codes and finish whole buffers. Reads and
 * writes pass an explicit offset and do not use the descriptor's own position. Replacing a file
 * goes through TBCreateTempBeside, writes to the descriptor, and then either TBCommitTemp or
 * TBAbandonTemp. TBOpenStream puts a C library stream on top of the same read and write calls and
 * keeps the stream's position in a StreamFile. The two failure hooks and the temporary name
 * counter are shared by the whole process.
 */
#include "toolbox/files/PosixIO.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "toolbox/memory/FailureHook.h"
#include "toolbox/files/Files.h"

namespace {

// Both hooks are asked once per call, not once per system call, so an injected failure hits a
// whole read or write.
FailureHook gReadHook;
FailureHook gWriteHook;
// Keeps names apart within the process, as the process ID does between processes.
uint32_t gTempCounter = 0;

}  // namespace

void TBFailWrites(int32_t after, int32_t count) { gWriteHook.Set(after, count); }
void TBFailReads(int32_t after, int32_t count) { gReadHook.Set(after, count); }

// Detail is lost here: ENOENT and ELOOP both give fnfErr, so a caller that must tell them apart
// has to look at errno.
OSErr OSErrFromErrno(int err) {
  switch (err) {
    case 0: return noErr;
    case ENOENT: return fnfErr;
    case ENOTDIR: return dirNFErr;
    case EEXIST: return dupFNErr;
    case EACCES:
    case EPERM: return permErr;
    case EROFS: return wPrErr;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return dskFulErr;
    case EMFILE:
    case ENFILE: return tmfoErr;
    case ENAMETOOLONG: return bdNamErr;
    case ENOTEMPTY:
    case EBUSY:
    case ETXTBSY: return fBsyErr;
    case EISDIR: return notAFileErr;
    case ELOOP: return fnfErr;
    case EXDEV: return badMovErr;
    case EINVAL: return paramErr;
    case ENOMEM: return memFullErr;
    default: return ioErr;
  }
}

// Reaching the end of the file is not an error: with 60 bytes left, a request for 100 gives noErr
// and *got = 60. Callers that need the full count must compare it themselves.
OSErr TBReadAt(int fd, void* buffer, size_t count, off_t offset, size_t* got) {
  *got = 0;
  if (gReadHook.Fires()) return ioErr;
  char* p = static_cast<char*>(buffer);
  while (*got < count) {
    ssize_t n = pread(fd, p + *got, count - *got, offset + off_t(*got));
    if (n < 0) {
      // A signal interrupted the call before it read anything; the same range is asked for again.
      if (errno == EINTR) continue;
      return OSErrFromErrno(errno);
    }
    if (n == 0) break;
    *got += size_t(n);
  }
  return noErr;
}

OSErr TBWriteAt(int fd, const void* buffer, size_t count, off_t offset) {
  // Fires before the first pwrite, so an injected failure leaves the contents as they were.
  if (gWriteHook.Fires()) return dskFulErr;
  const char* p = static_cast<const char*>(buffer);
  size_t done = 0;
  // A short write continues behind the bytes already written. If a later round fails, the earlier
  // bytes stay in the file.
  while (done < count) {
    ssize_t n = pwrite(fd, p + done, count - done, offset + off_t(done));
    if (n < 0) {
      if (errno == EINTR) continue;
      return OSErrFromErrno(errno);
    }
    done += size_t(n);
  }
  return noErr;
}

namespace {

// `extra`: O_NOFOLLOW for a file of the program's own.
OSErr OpenRegularFile(const std::string& path, int flags, int extra, int* fd) {
  // Not blocking on a FIFO put in the file's place; a regular file ignores it.
  *fd = open(path.c_str(), flags | extra | O_NONBLOCK | O_CLOEXEC, 0644);
  // With O_NOFOLLOW, ELOOP is how open reports a link standing at the path. Without it, ELOOP
  // means a loop of links and goes through the usual mapping.
  if (*fd < 0) return errno == ELOOP && (extra & O_NOFOLLOW) ? notAFileErr : OSErrFromErrno(errno);
  struct stat st;
  // The type is checked on the open descriptor, so it holds for the file really opened even if the
  // path changes meanwhile. F_SETFL then takes O_NONBLOCK off again.
  if (fstat(*fd, &st) != 0 || !S_ISREG(st.st_mode) || fcntl(*fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    close(*fd);
    *fd = -1;
    return notAFileErr;
  }
  return noErr;
}

}  // namespace

OSErr TBOpenRegularFile(const std::string& path, int flags, int* fd) { return OpenRegularFile(path, flags, 0, fd); }

OSErr TBOpenOwnFile(const std::string& path, int flags, int* fd) {
  return OpenRegularFile(path, flags, O_NOFOLLOW, fd);
}

OSErr TBCreateTempBeside(const std::string& path, int* fd, std::string* tempPath) {
  size_t slash = path.rfind('/');
  // For /f the folder is empty and the name brings its own slash, so the temporary file lands in
  // the root. It must share the folder of its target because rename does not cross file systems.
  std::string folder = slash == std::string::npos ? "." : path.substr(0, slash);
  struct stat st;
  // lstat keeps a link's target out of this: a link gets 0644, not the bits of the file it leads
  // to.
  mode_t mode = lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) ? (st.st_mode & 07777) : 0644;
  for (int attempt = 0; attempt < 100; ++attempt) {
    char name[64];
    std::snprintf(name, sizeof name, "/.vyx-tmp-%d-%u", int(getpid()), ++gTempCounter);
    *tempPath = folder + name;
    *fd = open(tempPath->c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (*fd >= 0) {
      fchmod(*fd, mode);  // not narrowed by the umask: the file keeps its bits
      return noErr;
    }
    // O_EXCL refuses a name that exists, perhaps left by an earlier process with the same ID; the
    // next counter value is tried then. Other errors would not go away with a new name.
    if (errno != EEXIST) return OSErrFromErrno(errno);
  }
  return ioErr;
}

OSErr TBCommitTemp(int fd, const std::string& tempPath, const std::string& path) {
  if (gWriteHook.Fires()) {
    TBAbandonTemp(fd, tempPath);
    return dskFulErr;
  }
  // The contents are flushed before the rename, so the final name does not come to stand for data
  // that is not yet on disk.
  if (fsync(fd) != 0 || close(fd) != 0) {
    // errno is read before unlink, which may overwrite it.
    OSErr err = OSErrFromErrno(errno);
    unlink(tempPath.c_str());
    return err;
  }
  if (rename(tempPath.c_str(), path.c_str()) != 0) {
    OSErr err = OSErrFromErrno(errno);
    unlink(tempPath.c_str());
    return err;
  }
  return noErr;
}

void TBAbandonTemp(int fd, const std::string& tempPath) {
  close(fd);
  unlink(tempPath.c_str());
}

namespace {

// Allocated by TBOpenStream and deleted by StreamClose. The position lives here because TBReadAt
// and TBWriteAt do not move the descriptor's.
struct StreamFile {
  int fd;
  off_t position;
  bool append;  // every write goes to the end
};

ssize_t StreamRead(void* cookie, char* buffer, size_t size) {
  auto* file = static_cast<StreamFile*>(cookie);
  size_t got;
  if (TBReadAt(file->fd, buffer, size, file->position, &got) != noErr) {
    // A read failed by the test hook makes no system call and sets no errno, so a zero is turned
    // into EIO.
    if (errno == 0) errno = EIO;
    return -1;
  }
  file->position += off_t(got);
  return ssize_t(got);
}

// The C library takes 0 as a failed write.
ssize_t StreamWrite(void* cookie, const char* buffer, size_t size) {
  auto* file = static_cast<StreamFile*>(cookie);
  struct stat st;
  if (file->append) {
    if (fstat(file->fd, &st) != 0) return 0;
    // The end is looked up anew for each write, so bytes that others appended meanwhile are not
    // overwritten.
    file->position = st.st_size;
  }
  // Cleared so that a value left by an earlier call is not taken for the cause of this failure.
  errno = 0;
  OSErr err = TBWriteAt(file->fd, buffer, size, file->position);
  if (err) {
    // dskFulErr also stands for EDQUOT, EFBIG and the test hook; all reach the stream's user as
    // ENOSPC.
    if (err == dskFulErr) errno = ENOSPC;
    else if (errno == 0) errno = EIO;
    return 0;
  }
  file->position += off_t(size);
  return ssize_t(size);
}

// SEEK_SET keeps base 0. With a file of 100 bytes, SEEK_END and -10 give 90, which goes back
// through *offset as the library expects. A position past the end is accepted.
int StreamSeek(void* cookie, off64_t* offset, int whence) {
  auto* file = static_cast<StreamFile*>(cookie);
  off64_t base = 0;
  struct stat st;
  if (whence == SEEK_CUR) base = file->position;
  else if (whence == SEEK_END) {
    if (fstat(file->fd, &st) != 0) return -1;
    base = st.st_size;
  }
  if (base + *offset < 0) {
    errno = EINVAL;
    return -1;
  }
  file->position = off_t(base + *offset);
  *offset = file->position;
  return 0;
}

int StreamClose(void* cookie) {
  auto* file = static_cast<StreamFile*>(cookie);
  int result = close(file->fd);
  // Deleted even when close fails, since the library does not use the cookie again.
  delete file;
  return result;
}

}  // namespace

FILE* TBOpenStream(const char* path, const char* mode, bool ownFile) {
  bool update = std::strchr(mode, '+') != nullptr;
  int flags;
  switch (mode[0]) {
    case 'r': flags = update ? O_RDWR : O_RDONLY; break;
    case 'w': flags = (update ? O_RDWR : O_WRONLY) | O_CREAT | O_TRUNC; break;
    // O_APPEND is left out: StreamWrite moves to the end by itself when append is set.
    case 'a': flags = (update ? O_RDWR : O_WRONLY) | O_CREAT; break;
    default: errno = EINVAL; return nullptr;
  }
  int fd = -1;
  if (OSErr err = ownFile ? TBOpenOwnFile(path, flags, &fd) : TBOpenRegularFile(path, flags, &fd)) {
    // The refusal may come from the file type check, where no call failed and errno says nothing
    // useful.
    if (err == notAFileErr) errno = ownFile ? ELOOP : EINVAL;
    return nullptr;
  }
  auto* file = new StreamFile{fd, 0, mode[0] == 'a'};
  FILE* stream = fopencookie(file, mode, {StreamRead, StreamWrite, StreamSeek, StreamClose});
  if (!stream) {
    // The library did not take over the cookie, so the descriptor and the StreamFile are let go
    // here.
    StreamClose(file);
    return nullptr;
  }
  // fileno gives the descriptor, as for a stream of fopen (the C library
  // marks a stream of its own functions with -2).
  stream->_fileno = fd;
  return stream;
}
