#include "foundation/CHashFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/Logging.h"
#include "foundation/MemoryUtils.h"
#include "toolbox/memory/Endian.h"
#include "toolbox/memory/MacMemory.h"
#include "toolbox/files/PosixIO.h"

REGISTER_CLASS(CHashFile, CIndexFile);

const uint8_t emptyKey[8] = {0xA5, 0xA5, 0xA5, 0xA5, 0xA5, 0xA5, 0xA5, 0xA5};

namespace {
constexpr int32_t kMinSlots = 32;
constexpr int32_t kMaxElement = 64;  // bytes of one slot, key and value

// Compares keys of the lengths in use with fixed-size compares, which the
// compiler turns into plain loads.
inline bool SameKey(const uint8_t* a, const uint8_t* b, int16_t length) {
  switch (length) {
    case 4: return std::memcmp(a, b, 4) == 0;
    case 6: return std::memcmp(a, b, 6) == 0;
    case 8: return std::memcmp(a, b, 8) == 0;
    default: return std::memcmp(a, b, size_t(length)) == 0;
  }
}
}  // namespace

// The entries of a table during a rebuild, in the order they were copied
// out: in a memory block for fully cached tables, else in a private
// temporary file (unlinked at once, so no other process can open it and
// nothing is left behind).
class HashEntryStore {
 public:
  HashEntryStore(Boolean inMemory, int32_t slots, int32_t unit) : unit_(unit) {
    if (inMemory) {
      block_ = NewOrTempHandleOrFail(Size(slots) * unit);
      return;
    }
    const char* tmp = std::getenv("TMPDIR");
    std::string path = std::string(tmp && *tmp ? tmp : "/tmp") + "/vyx-hash-XXXXXX";
    fd_ = mkostemp(path.data(), O_CLOEXEC);
    if (fd_ < 0) Failure(OSErrFromErrno(errno));
    unlink(path.c_str());
    buffer_.resize(size_t(unit) * 4096);
  }
  ~HashEntryStore() {
    if (block_) DisposeHandle(block_);
    if (fd_ >= 0) close(fd_);
  }
  HashEntryStore(const HashEntryStore&) = delete;
  HashEntryStore& operator=(const HashEntryStore&) = delete;

  void Append(const uint8_t* element) {
    if (block_) {
      std::memcpy(*block_ + Size(count_) * unit_, element, size_t(unit_));
    } else {
      if (used_ == buffer_.size()) Flush();
      std::memcpy(buffer_.data() + used_, element, size_t(unit_));
      used_ += size_t(unit_);
    }
    ++count_;
  }

  // Makes the entries readable from the first one on.
  void Rewind() {
    if (fd_ >= 0 && writing_) Flush();
    writing_ = false;
    next_ = 0;
    used_ = 0;
    filled_ = 0;
    readOffset_ = 0;
  }

  // The next entry in the order written; false after the last.
  Boolean Next(uint8_t* element) {
    if (next_ == count_) return false;
    if (block_) {
      std::memcpy(element, *block_ + Size(next_) * unit_, size_t(unit_));
    } else {
      if (used_ == filled_) Fill();
      std::memcpy(element, buffer_.data() + used_, size_t(unit_));
      used_ += size_t(unit_);
    }
    ++next_;
    return true;
  }

 private:
  void Flush() {
    FailOSErr(TBWriteAt(fd_, buffer_.data(), used_, fileEnd_));
    fileEnd_ += off_t(used_);
    used_ = 0;
  }
  void Fill() {
    size_t want = std::min(buffer_.size(), size_t(count_ - next_) * size_t(unit_));
    size_t got = 0;
    FailOSErr(TBReadAt(fd_, buffer_.data(), want, readOffset_, &got));
    if (got != want) Failure(OSErr(eofErr));
    readOffset_ += off_t(got);
    used_ = 0;
    filled_ = got;
  }

  int32_t unit_;
  Handle block_ = nullptr;
  int fd_ = -1;
  std::vector<uint8_t> buffer_;
  size_t used_ = 0;    // bytes of buffer_ written, or read back
  size_t filled_ = 0;  // bytes of buffer_ holding entries to read
  off_t fileEnd_ = 0;
  off_t readOffset_ = 0;
  Boolean writing_ = true;
  int32_t count_ = 0;
  int32_t next_ = 0;
};

namespace {

// Sets a flag for one step and clears it afterwards, also on failure.
class FlagScope {
 public:
  explicit FlagScope(Boolean& flag) : flag_(flag) { flag_ = true; }
  ~FlagScope() { flag_ = false; }
  FlagScope(const FlagScope&) = delete;
  FlagScope& operator=(const FlagScope&) = delete;

 private:
  Boolean& flag_;
};

}  // namespace

void CHashFile::InitTable(int16_t keyLength) {
  ASSERT_OR_FAIL(keyLength >= 4 && keyLength <= 8 && sizeUnit <= kMaxElement);
  keyLen = keyLength;
  itsDataLen = int16_t(sizeUnit - keyLen);
  ASSERT_OR_FAIL(itsDataLen >= 0);
  lastIndex = -1;
  numEntries = 0;
  maxProbe = 0;
  lastOccurrence = -1;
  lastProbe = 0;
  resizing = false;
}

void CHashFile::StoredKey(const void* key, uint8_t* stored) const {
  uint32_t words[2] = {0, 0};
  std::memcpy(&words[0], key, 4);
  if (keyLen > 4) std::memcpy(&words[1], static_cast<const uint8_t*>(key) + 4, 4);
  uint8_t bytes[8];
  PutBE32(bytes, words[0]);
  PutBE32(bytes + 4, words[1]);
  std::memcpy(stored, bytes, size_t(keyLen));
}

uint32_t CHashFile::Home(const uint8_t* stored) const { return GetBE32(stored) % uint32_t(maxBlocks); }

Boolean CHashFile::IsFree(const uint8_t* slot) const { return SameKey(slot, emptyKey, keyLen); }

void CHashFile::PutValue(const void* value, uint8_t* slot) const {
  uint8_t* out = slot + keyLen;
  std::memset(out, 0, size_t(itsDataLen));
  if (itsDataLen == 2) {
    uint16_t v;
    std::memcpy(&v, value, 2);
    PutBE16(out, v);
  } else if (itsDataLen >= 4) {
    uint32_t v;
    std::memcpy(&v, value, 4);
    PutBE32(out, v);
  }
}

void CHashFile::GetValue(const uint8_t* slot, void* value) const {
  if (!value) return;
  if (itsDataLen == 2) {
    uint16_t v = GetBE16(slot + keyLen);
    std::memcpy(value, &v, 2);
  } else if (itsDataLen >= 4) {
    uint32_t v = GetBE32(slot + keyLen);
    std::memcpy(value, &v, 4);
  }
}

Boolean CHashFile::Lookup(const void* key, void* value, int32_t n) {
  if (maxBlocks <= 0) {
    lastIndex = -1;
    return false;
  }
  uint8_t stored[8];
  StoredKey(key, stored);
  const uint32_t home = Home(stored);
  int32_t counter = 0;
  int32_t j = 0;
  if (lastOccurrence >= 0 && lastOccurrence < n && SameKey(lastKey, stored, keyLen)) {
    counter = lastOccurrence + 1;  // resume after the previous hit
    j = lastProbe + 1;
  } else {
    std::memcpy(lastKey, stored, size_t(keyLen));
    lastOccurrence = -1;
  }
  for (const int32_t limit = ProbeLimit(); j < limit; ++j) {
    maxProbe = std::max(maxProbe, j);
    lastIndex = int32_t((home + uint32_t(j)) % uint32_t(maxBlocks));
    const uint8_t* slot = SlotAt(lastIndex);
    if (IsFree(slot)) return false;
    if (!SameKey(slot, stored, keyLen)) continue;
    if (counter == n) {
      GetValue(slot, value);
      lastOccurrence = n;
      lastProbe = j;
      return true;
    }
    ++counter;
  }
  lastIndex = -1;
  return false;
}

Boolean CHashFile::Insert(const void* key, const void* valuePtr, int32_t maxDup) {
  uint8_t element[kMaxElement];
  StoredKey(key, element);
  if (IsFree(element)) return false;
  PutValue(valuePtr, element);
  int32_t growths = 0;
  for (int32_t i = 0;;) {
    if (Lookup(key, nullptr, i)) {
      if (maxDup == -1) return true;
      if (i == maxDup) {
        SetElement(lastIndex, element);
        return true;
      }
      ++i;
      continue;
    }
    if (lastIndex != -1) {
      ++numEntries;
      SetElement(lastIndex, element);
      return true;
    }
    if (resizing) {
      printd("CHashFile: resizing, can't insert\n");
      return false;
    }
    if (growths == 3) {
      printd("CHashFile: can't expand table maxBlocks=%ld\n", long(maxBlocks));
      return false;
    }
    SetSize(maxBlocks + maxBlocks / 2);
    ++growths;
  }
}

void CHashFile::SetSize(int32_t n) {
  n = std::max(n, kMinSlots);
  if (maxBlocks <= 0) {
    ClearSlots(n);
    return;
  }
  HashEntryStore store(fullyCached, maxBlocks, sizeUnit);
  CopyEntriesOut(store);
  // Entries that do not fit within the probe limit grow the table further
  // rather than being dropped.
  for (;; n += n / 2) {
    ClearSlots(n);
    store.Rewind();
    if (PutEntriesBack(store)) return;
  }
}

void CHashFile::ClearSlots(int32_t n) {
  CIndexFile::SetSize(n);
  uint8_t freeSlot[kMaxElement] = {};
  std::memcpy(freeSlot, emptyKey, size_t(keyLen));
  if (fullyCached) {
    for (int32_t i = 0; i < n; ++i) std::memcpy(*data + Size(i) * sizeUnit, freeSlot, size_t(sizeUnit));
    dirty = true;
  } else {
    for (int32_t i = 0; i < n; ++i) SetElement(i, freeSlot);
  }
  numEntries = 0;
  maxProbe = 0;
  lastOccurrence = -1;
  lastIndex = -1;
}

// Copies every entry out so that the entries of each key stay in their
// occurrence order. The walk starts at the first free slot, where no probe
// run crosses; in a full table it starts at slot 0, and the entries whose
// run wraps past that start are copied after all others.
void CHashFile::CopyEntriesOut(HashEntryStore& store) {
  int32_t start = 0;
  while (start < maxBlocks && !IsFree(SlotAt(start))) ++start;
  if (start == maxBlocks) start = 0;
  auto wrapped = [&](const uint8_t* slot, int32_t offset) {
    const int32_t at = (start + offset) % maxBlocks;
    const int32_t distance = int32_t((uint32_t(at) + uint32_t(maxBlocks) - Home(slot)) % uint32_t(maxBlocks));
    return distance > offset;
  };
  uint8_t element[kMaxElement];
  int32_t deferred = 0;
  for (int32_t offset = 0; offset < maxBlocks; ++offset) {
    const uint8_t* slot = SlotAt((start + offset) % maxBlocks);
    if (IsFree(slot)) continue;
    if (wrapped(slot, offset)) {
      ++deferred;
      continue;
    }
    std::memcpy(element, slot, size_t(sizeUnit));
    store.Append(element);
  }
  for (int32_t offset = 0; deferred > 0; ++offset) {
    const uint8_t* slot = SlotAt((start + offset) % maxBlocks);
    if (IsFree(slot) || !wrapped(slot, offset)) continue;
    std::memcpy(element, slot, size_t(sizeUnit));
    store.Append(element);
    --deferred;
  }
}

// Puts the copied entries into the cleared table, each at the first free
// slot of its probe sequence; false when one finds none within the limit.
Boolean CHashFile::PutEntriesBack(HashEntryStore& store) {
  FlagScope rebuilding(resizing);
  uint8_t element[kMaxElement];
  const int32_t limit = ProbeLimit();
  while (store.Next(element)) {
    const uint32_t home = Home(element);
    int32_t j = 0;
    for (; j < limit; ++j) {
      const int32_t at = int32_t((home + uint32_t(j)) % uint32_t(maxBlocks));
      if (!IsFree(SlotAt(at))) continue;
      maxProbe = std::max(maxProbe, j);
      ++numEntries;
      SetElement(at, element);
      break;
    }
    if (j == limit) return false;
  }
  return true;
}

void HashTest() {
  CHashFile* table = new CHashFile;
  table->IHashFile(nullptr, 'Hash', 0, 0, 8, 4);
  table->Empty();
  table->SetSize(400);
  for (int32_t key = 0; key < 200; key += 2) {
    int32_t words[2] = {key, 0};
    int32_t value = key % 7 ? 1 : key / 7 + 1;
    table->Insert(words, &value, -1);
  }
  for (int32_t key = 100; key < 200; ++key) {
    int32_t words[2] = {key, 0};
    int32_t value = 0;
    if (table->Lookup(words, &value, 0)) printd("%4d found  val=%d\n", int(key), int(value));
    else printd("%4d not found\n", int(key));
  }
  table->Dispose();
}
