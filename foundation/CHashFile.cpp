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

// The home slot of a stored key in a table of `slots` slots.
uint32_t Home(const uint8_t* stored, int32_t slots) { return GetBE32(stored) % uint32_t(slots); }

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

// A copy of a table's slots in slot order, kept during a rebuild: in a
// memory block for fully cached tables, else in a private temporary file
// (unlinked at once, so no other process can open it and nothing is left
// behind).
class HashSlotCopy {
 public:
  HashSlotCopy(Boolean inMemory, int32_t slots, int32_t unit) : unit_(unit) {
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
  ~HashSlotCopy() {
    if (block_) DisposeHandle(block_);
    if (fd_ >= 0) close(fd_);
  }
  HashSlotCopy(const HashSlotCopy&) = delete;
  HashSlotCopy& operator=(const HashSlotCopy&) = delete;

  void Append(const uint8_t* slot) {
    if (block_) {
      std::memcpy(*block_ + Size(count_) * unit_, slot, size_t(unit_));
    } else {
      if (used_ == buffer_.size()) Flush();
      std::memcpy(buffer_.data() + used_, slot, size_t(unit_));
      used_ += size_t(unit_);
    }
    ++count_;
  }

  // Writes out what is still buffered: the copy is then complete.
  void Finish() {
    if (fd_ >= 0) Flush();
  }

  // The next slot read is slot i.
  void Seek(int32_t i) {
    next_ = i;
    used_ = 0;
    filled_ = 0;
  }

  // The next slot, wrapping from the last to the first.
  void Next(uint8_t* slot) {
    if (next_ == count_) Seek(0);
    if (block_) {
      std::memcpy(slot, *block_ + Size(next_) * unit_, size_t(unit_));
    } else {
      if (used_ == filled_) Fill();
      std::memcpy(slot, buffer_.data() + used_, size_t(unit_));
      used_ += size_t(unit_);
    }
    ++next_;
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
    FailOSErr(TBReadAt(fd_, buffer_.data(), want, off_t(next_) * unit_, &got));
    if (got != want) Failure(OSErr(eofErr));
    used_ = 0;
    filled_ = got;
  }

  int32_t unit_;
  Handle block_ = nullptr;
  int fd_ = -1;
  std::vector<uint8_t> buffer_;
  size_t used_ = 0;    // bytes of buffer_ written, or read back
  size_t filled_ = 0;  // bytes of buffer_ holding slots to read
  off_t fileEnd_ = 0;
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
  const uint32_t home = Home(stored, maxBlocks);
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

Boolean CHashFile::Find(const void* key, void* value) const {
  if (maxBlocks <= 0 || !fullyCached || !data) return false;
  uint8_t stored[8];
  StoredKey(key, stored);
  const uint32_t home = Home(stored, maxBlocks);
  const auto* slots = reinterpret_cast<const uint8_t*>(*data);
  for (int32_t j = 0, limit = ProbeLimit(); j < limit; ++j) {
    const uint8_t* slot = slots + Size((home + uint32_t(j)) % uint32_t(maxBlocks)) * sizeUnit;
    if (IsFree(slot)) return false;
    if (SameKey(slot, stored, keyLen)) {
      GetValue(slot, value);
      return true;
    }
  }
  return false;
}

void CHashFile::Prefetch(const void* key) const {
  if (maxBlocks <= 0 || !fullyCached || !data) return;
  uint32_t first;
  std::memcpy(&first, key, 4);
  __builtin_prefetch(reinterpret_cast<const uint8_t*>(*data) + Size(first % uint32_t(maxBlocks)) * sizeUnit);
}

Boolean CHashFile::Insert(const void* key, const void* valuePtr, int32_t maxDup) {
  uint8_t element[kMaxElement];
  StoredKey(key, element);
  if (IsFree(element)) return false;
  PutValue(valuePtr, element);
  int32_t growths = 0;
  // A key inserted again goes on after its last occurrence met, rather than
  // walking all of them again.
  const bool resume = lastOccurrence >= 0 && lastOccurrence < maxDup && SameKey(lastKey, element, keyLen);
  for (int32_t i = resume ? lastOccurrence + 1 : 0;;) {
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
      // The new entry is occurrence i: the next lookup of the key resumes there.
      std::memcpy(lastKey, element, size_t(keyLen));
      lastOccurrence = i;
      lastProbe = int32_t((uint32_t(lastIndex) + uint32_t(maxBlocks) - Home(element, maxBlocks)) % uint32_t(maxBlocks));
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
  const int32_t old = maxBlocks, oldEntries = numEntries, oldMaxProbe = maxProbe;
  HashSlotCopy copy(fullyCached, old, sizeUnit);
  const int32_t start = CopySlots(copy);
  TRY {
    // Entries that do not fit within the probe limit grow the table further
    // rather than being dropped.
    for (;; n += n / 2) {
      ClearSlots(n);
      if (PutEntriesBack(copy, old, start)) return;
    }
  }
  CATCH(code) {
    RestoreSlots(copy, old);
    numEntries = oldEntries;
    maxProbe = oldMaxProbe;
    RERAISE;
  }
  ENDTRY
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

// Copies every slot, complete before the table changes; returns the first
// free slot (0 when there is none), where the walk over the entries starts.
int32_t CHashFile::CopySlots(HashSlotCopy& copy) {
  int32_t start = -1;
  for (int32_t i = 0; i < maxBlocks; ++i) {
    const uint8_t* slot = SlotAt(i);
    if (start < 0 && IsFree(slot)) start = i;
    copy.Append(slot);
  }
  copy.Finish();
  return std::max(start, 0);
}

// Puts the entries of the old table (`old` slots) into the cleared table so
// that the entries of each key stay in their occurrence order. The walk
// starts at the first free slot, where no probe run crosses; in a full
// table it starts at slot 0, and the entries whose run wraps past that
// start go in after all others. False when an entry finds no free slot
// within the limit.
Boolean CHashFile::PutEntriesBack(HashSlotCopy& copy, int32_t old, int32_t start) {
  FlagScope rebuilding(resizing);
  auto wrapped = [&](const uint8_t* slot, int32_t offset) {
    const int32_t at = (start + offset) % old;
    const int32_t distance = int32_t((uint32_t(at) + uint32_t(old) - Home(slot, old)) % uint32_t(old));
    return distance > offset;
  };
  uint8_t slot[kMaxElement];
  int32_t deferred = 0;
  copy.Seek(start);
  for (int32_t offset = 0; offset < old; ++offset) {
    copy.Next(slot);
    if (IsFree(slot)) continue;
    if (wrapped(slot, offset)) ++deferred;
    else if (!PutEntry(slot)) return false;
  }
  copy.Seek(start);
  for (int32_t offset = 0; deferred > 0; ++offset) {
    copy.Next(slot);
    if (IsFree(slot) || !wrapped(slot, offset)) continue;
    if (!PutEntry(slot)) return false;
    --deferred;
  }
  return true;
}

// Puts one entry at the first free slot of its probe sequence; false when
// there is none within the limit.
Boolean CHashFile::PutEntry(const uint8_t* element) {
  const uint32_t home = Home(element, maxBlocks);
  for (int32_t j = 0, limit = ProbeLimit(); j < limit; ++j) {
    const int32_t at = int32_t((home + uint32_t(j)) % uint32_t(maxBlocks));
    if (!IsFree(SlotAt(at))) continue;
    maxProbe = std::max(maxProbe, j);
    ++numEntries;
    SetElement(at, element);
    return true;
  }
  return false;
}

// Gives the table back its old slots after a failed rebuild.
void CHashFile::RestoreSlots(HashSlotCopy& copy, int32_t old) {
  CIndexFile::SetSize(old);
  uint8_t slot[kMaxElement];
  copy.Seek(0);
  for (int32_t i = 0; i < old; ++i) {
    copy.Next(slot);
    SetElement(i, slot);
  }
  lastOccurrence = -1;
  lastIndex = -1;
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
