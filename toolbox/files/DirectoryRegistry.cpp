/*
 * Gives directories numeric IDs and finds their paths again, using two in-memory maps backed by a
 * shared append-only file. Lookups try the maps first; on a miss, WithLockedFile locks the file,
 * reads the records added since the last read, and runs a step that may append more. New IDs are
 * one above the highest seen, so the lock must be held from that reading until the new record is
 * written. When the file cannot be used, the same maps carry on alone. The state is one static
 * Registry without a lock between threads.
 */
#include "toolbox/files/DirectoryRegistry.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <unordered_map>
#include <vector>

#include "toolbox/files/PosixIO.h"
#include "toolbox/memory/Endian.h"
#include "toolbox/memory/MacTypes.h"

namespace {

constexpr uint32_t kMagic = FourCC("VDIR");
constexpr int32_t kRootID = 2;
constexpr int32_t kFirstID = 16;
constexpr size_t kRecordHeader = 6;
constexpr size_t kMaxPath = 4095;

// `byID` and `byPath` are kept as inverses of each other by Remember, the one place that changes
// them. Once `usable` turns false the file is left alone until TBSetDirectoryRegistry starts a
// fresh Registry.
struct Registry {
  bool chosen = false;
  std::string file;  // empty: IDs for this run only
  bool usable = true;
  off_t readUpTo = 0;
  // One below the first ID, so the first directory gets maxID + 1 = 16.
  int32_t maxID = kFirstID - 1;
  std::unordered_map<int32_t, std::string> byID;
  std::unordered_map<std::string, int32_t> byPath;
};

Registry& Reg() {
  static Registry r;
  return r;
}

// A relative path in either variable is ignored. An empty result makes WithLockedFile refuse, so
// IDs then come from memory.
std::string DefaultFile() {
  const char* data = std::getenv("XDG_DATA_HOME");
  if (data && data[0] == '/') return std::string(data) + "/Vyxboard/.Directory IDs";
  const char* home = std::getenv("HOME");
  if (!home || home[0] != '/') return "";
  return std::string(home) + "/.local/share/Vyxboard/.Directory IDs";
}

// Decides once, at first use. A file set through TBSetDirectoryRegistry has `chosen` already true
// and is kept.
void Choose(Registry& r) {
  if (r.chosen) return;
  r.chosen = true;
  r.file = DefaultFile();
}

// A later record for an ID moves it; a path taken over by another ID leaves
// the old ID naming nothing.
void Remember(Registry& r, int32_t id, const std::string& path) {
  // The old path is dropped only if it still belongs to this ID; another ID may have taken it over
  // meanwhile, and that mapping must stay.
  auto old = r.byID.find(id);
  if (old != r.byID.end()) {
    auto p = r.byPath.find(old->second);
    if (p != r.byPath.end() && p->second == id) r.byPath.erase(p);
  }
  auto taken = r.byPath.find(path);
  if (taken != r.byPath.end() && taken->second != id) r.byID.erase(taken->second);
  r.byID[id] = path;
  r.byPath[path] = id;
  // Also applies to IDs read from the file, so that maxID + 1 is unused by other processes'
  // records as well.
  if (id > r.maxID) r.maxID = id;
}

// Reads the records appended since the last read. False when the file is
// not a registry.
bool ReadNew(Registry& r, int fd) {
  struct stat st;
  if (fstat(fd, &st) != 0) return false;
  // An empty file is a new registry: Append writes the magic together with the first records.
  if (st.st_size == 0) return true;
  if (r.readUpTo == 0) {
    uint8_t magic[4];
    if (st.st_size < 4 || pread(fd, magic, 4, 0) != 4 || GetBE32(magic) != kMagic) return false;
    r.readUpTo = 4;
  }
  if (st.st_size <= r.readUpTo) return true;
  std::vector<uint8_t> bytes(size_t(st.st_size - r.readUpTo));
  ssize_t n = pread(fd, bytes.data(), bytes.size(), r.readUpTo);
  if (n < 0) return false;
  size_t pos = 0, end = size_t(n);
  while (end - pos >= kRecordHeader) {
    int32_t id = int32_t(GetBE32(&bytes[pos]));
    size_t len = GetBE16(&bytes[pos + 4]);
    // Stopping here leaves readUpTo before the incomplete record, so the next call reads it again
    // from its start. A record with a 5-byte path needs 6 + 5 = 11 bytes.
    if (end - pos - kRecordHeader < len) break;  // the last record is still being written
    const char* text = reinterpret_cast<const char*>(&bytes[pos + kRecordHeader]);
    // A record with a bad ID or path is skipped, but its length still leads to the next one.
    if (id >= kFirstID && len >= 1 && len <= kMaxPath && text[0] == '/')
      Remember(r, id, std::string(text, len));
    pos += kRecordHeader + len;
  }
  r.readUpTo += off_t(pos);
  return true;
}

// For "/a/b/c" this makes "/a" and "/a/b", not the file itself. Results are ignored because
// existing folders fail too; a real failure shows when the file is opened.
void MakeParentFolders(const std::string& file) {
  for (size_t slash = file.find('/', 1); slash != std::string::npos; slash = file.find('/', slash + 1))
    mkdir(file.substr(0, slash).c_str(), 0755);
}

// Runs `step` with the registry file open and locked, after reading what
// other processes appended. False when there is no usable file.
template <typename Step>
bool WithLockedFile(Registry& r, int lockKind, Step step) {
  Choose(r);
  if (!r.usable || r.file.empty()) return false;
  // A lookup does not create the file. Failing to open it for reading therefore does not count
  // against it, while failing to open it for writing ends its use.
  int flags = lockKind == LOCK_EX ? O_RDWR | O_CREAT : O_RDONLY;
  if (lockKind == LOCK_EX) MakeParentFolders(r.file);
  int fd;
  if (TBOpenOwnFile(r.file, flags, &fd) != noErr) {
    if (lockKind == LOCK_EX) r.usable = false;
    return false;
  }
  // Locking comes before reading, so no process that takes the lock can append between our reading
  // and `step`.
  bool ok = flock(fd, lockKind) == 0 && ReadNew(r, fd);
  if (ok) step(fd);
  else r.usable = false;
  // Closing the descriptor also releases the lock.
  close(fd);
  return ok;
}

// Needs the exclusive lock, since it writes at the size it has just measured. It changes the file
// alone; the caller passes the records to Remember.
bool Append(Registry& r, int fd, const std::vector<std::pair<int32_t, std::string>>& records) {
  struct stat st;
  if (fstat(fd, &st) != 0) return false;
  std::vector<uint8_t> out;
  if (st.st_size == 0) {
    out.resize(4);
    PutBE32(out.data(), kMagic);
  }
  for (const auto& [id, path] : records) {
    size_t at = out.size();
    out.resize(at + kRecordHeader + path.size());
    PutBE32(&out[at], uint32_t(id));
    PutBE16(&out[at + 4], uint16_t(path.size()));
    std::copy(path.begin(), path.end(), out.begin() + long(at + kRecordHeader));
  }
  if (pwrite(fd, out.data(), out.size(), st.st_size) != ssize_t(out.size())) {
    // Cuts a partly written batch off again, as later readers would take its remains for a record.
    // If even that fails, the file is given up.
    if (ftruncate(fd, st.st_size) != 0) r.usable = false;
    return false;
  }
  // Our own records need not be read back.
  r.readUpTo = st.st_size + off_t(out.size());
  return true;
}

}  // namespace

int32_t DirectoryIDForPath(const std::string& realPath) {
  if (realPath == "/") return kRootID;
  if (realPath.empty() || realPath[0] != '/' || realPath.size() > kMaxPath) return 0;
  Registry& r = Reg();
  auto found = r.byPath.find(realPath);
  if (found != r.byPath.end()) return found->second;
  int32_t id = 0;
  WithLockedFile(r, LOCK_EX, [&](int fd) {
    // Another process may have numbered this directory since our last read, and WithLockedFile has
    // just brought its records in.
    auto again = r.byPath.find(realPath);
    if (again != r.byPath.end()) {
      id = again->second;
      return;
    }
    if (r.maxID == INT32_MAX) return;
    // The file comes before the maps, so a failed write leaves maxID unchanged for the fallback
    // below.
    if (Append(r, fd, {{r.maxID + 1, realPath}})) {
      id = r.maxID + 1;
      Remember(r, id, realPath);
    }
  });
  if (id == 0 && r.maxID < INT32_MAX) {  // no usable file: an ID for this run
    id = r.maxID + 1;
    Remember(r, id, realPath);
  }
  return id;
}

bool DirectoryPathForID(int32_t dirID, std::string* path) {
  if (dirID == kRootID) {
    path->assign(1, '/');  // (assigning "/" trips a false -Wrestrict in g++ 12)
    return true;
  }
  Registry& r = Reg();
  auto found = r.byID.find(dirID);
  if (found == r.byID.end()) {
    // The ID may have been assigned by another process. The step is empty because reading the new
    // records is all that is wanted.
    WithLockedFile(r, LOCK_SH, [](int) {});
    found = r.byID.find(dirID);
    if (found == r.byID.end()) return false;
  }
  *path = found->second;
  return true;
}

void DirectoryMoved(const std::string& oldPath, const std::string& newPath) {
  Registry& r = Reg();
  // Collects the changes in a list first, because Remember alters the map being walked. Moving
  // "/a/b" to "/a/c" turns "/a/b/x" into "/a/c/x" but leaves "/a/bc" alone, since the next
  // character must be a slash.
  auto moves = [&] {
    std::vector<std::pair<int32_t, std::string>> records;
    for (const auto& [id, path] : r.byID)
      if (path == oldPath || (path.size() > oldPath.size() && path.compare(0, oldPath.size(), oldPath) == 0 &&
                              path[oldPath.size()] == '/'))
        records.emplace_back(id, newPath + path.substr(oldPath.size()));
    return records;
  };
  WithLockedFile(r, LOCK_EX, [&](int fd) {
    auto records = moves();
    if (!records.empty()) Append(r, fd, records);
  });
  // Runs again outside the file step so that memory follows the move even when the file could not
  // be locked or written.
  for (const auto& [id, path] : moves()) Remember(r, id, path);
}

void TBSetDirectoryRegistry(const std::string& file) {
  Registry& r = Reg();
  // A zero readUpTo makes the next use read the chosen file from its beginning.
  r = Registry{};
  if (!file.empty()) {
    r.chosen = true;
    r.file = file;
  }
}
