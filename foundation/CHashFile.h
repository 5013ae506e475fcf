// An open-addressing hash table whose slots are the elements of an element
// file, so that it can live in memory, in a resource or in a data fork.
// Several entries may share a key; a lookup meets them in the order they
// were added (their occurrence numbers 0, 1, ...). There is no deletion.
//
// Stored slot (sizeUnit bytes, big-endian):
//   0 .. keyLen-1         the key: first key word as 4 bytes, then the first
//                         keyLen-4 bytes of the second key word
//   keyLen .. sizeUnit-1  the value: 16-bit for 2-byte values, else 32-bit
// A free slot holds keyLen bytes of 0xA5 and zero value bytes, so a key
// stored as all 0xA5 cannot be kept.
//
// Probing: home = first key word mod maxBlocks (unsigned); the probe at
// distance j looks at (home + j) mod maxBlocks for j < maxBlocks / 16. An
// insertion that finds no free slot within that limit grows the table by
// half and rebuilds it.
#pragma once

#include "foundation/CIndexFile.h"

extern const uint8_t emptyKey[8];

class HashSlotCopy;

class CHashFile : public CIndexFile {
  DECLARE_CLASS(CHashFile)

 public:
  int16_t keyLen;
  int16_t itsDataLen;
  int32_t lastIndex;       // slot of the last hit, or the free slot where the key would go; -1: none
  int32_t numEntries;      // entries added since the last rebuild
  int32_t maxProbe;        // longest probe distance met since the last rebuild
  uint8_t lastKey[8];      // stored key of the resumable lookup
  int32_t lastOccurrence;  // occurrence number of the last hit; -1: no resume point
  Boolean resizing;        // a rebuild is running
  int32_t lastProbe;       // probe distance of the last hit

  // Keys of 4 to 8 bytes; the value is the rest of the element.
  template <typename FileOrSpec>
  void IHashFile(FileOrSpec file, ResType type, int32_t id, int32_t windowSize, int32_t unit, int16_t keyLength) {
    IIndexFile(file, type, id, windowSize, unit);
    InitTable(keyLength);
  }

  // `key` is two 32-bit words in host order (the second read only for keys
  // longer than 4 bytes). Finds occurrence n (from 0) of the key and copies
  // its value, in host order, to `value` (int16_t for 2-byte values, else
  // int32_t; may be null).
  Boolean Lookup(const void* key, void* value, int32_t n);
  // Occurrence 0 of the key in a fully cached table, keeping no resume
  // point: threads may look up at once while no one changes the table.
  // False when the key is absent or the table is not fully cached.
  Boolean Find(const void* key, void* value) const;
  // Asks the processor for the key's home slot of a fully cached table, to
  // be looked up soon.
  void Prefetch(const void* key) const;
  // Adds or replaces an entry; `valuePtr` as Lookup's value. maxDup -1: add
  // only when the key is absent; k >= 0: overwrite occurrence k when
  // occurrences 0..k exist, else add. False when the key cannot be stored
  // or the table cannot grow.
  Boolean Insert(const void* key, const void* valuePtr, int32_t maxDup);
  // Rebuilds the table with at least max(n, 32) slots, keeping every entry
  // and the occurrence order of each key; grows further when the entries
  // do not fit. On failure the table keeps its old slots and the failure
  // is raised.
  void SetSize(int32_t n);

 private:
  void InitTable(int16_t keyLength);
  void StoredKey(const void* key, uint8_t* stored) const;
  Boolean IsFree(const uint8_t* slot) const;
  // Slot i, 0 <= i < maxBlocks; a fully cached table is read directly.
  const uint8_t* SlotAt(int32_t i) {
    if (fullyCached && data) return reinterpret_cast<const uint8_t*>(*data) + Size(i) * sizeUnit;
    return static_cast<const uint8_t*>(GetElement(i));
  }
  int32_t ProbeLimit() const { return maxBlocks / 16; }
  void PutValue(const void* value, uint8_t* slot) const;
  void GetValue(const uint8_t* slot, void* value) const;
  void ClearSlots(int32_t n);
  int32_t CopySlots(HashSlotCopy& copy);
  Boolean PutEntriesBack(HashSlotCopy& copy, int32_t old, int32_t start);
  Boolean PutEntry(const uint8_t* element);
  void RestoreSlots(HashSlotCopy& copy, int32_t old);
};

// Developer self-test: a small table filled and searched, the results
// written to the console.
void HashTest();
