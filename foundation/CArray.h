// A growable array of fixed-size items, copied in and out by value and
// indexed from 1. The items live in one handle of (slots + 1) items: the
// slot after the last item is spare room for a move or a swap, so those
// never allocate. Every change is broadcast to the dependents:
//   1 inserted (index), 2 deleted (old index), 3 moved (old, new index),
//   4 changed (index), each passed as a pointer to longs.
// An index outside 1..numItems is reported by an assertion; when the user
// goes on, the operation does nothing.
#pragma once

#include "foundation/CCollection.h"

enum : int32_t {
  reasonItemInserted = 1,
  reasonItemDeleted = 2,
  reasonItemMoved = 3,
  reasonItemChanged = 4,
};

// Same contract as the C library's qsort comparison: 0 means equal.
typedef int (*CompareFunc)(const void* a, const void* b);

class CArray : public CCollection {
  DECLARE_CLASS(CArray)

 public:
  int16_t blockSize;       // slots added or removed at a time
  int32_t slots;           // item slots in hItems, not counting the spare one
  Handle hItems;
  int32_t itemSize;        // bytes per item
  Boolean lockChanges;     // while set, insertions and deletions are refused
  Boolean usingTemporary;  // the spare slot holds an item

  // Fails with -108 when the first block cannot be had.
  void IArray(int32_t theItemSize);

  virtual void SetBlockSize(int16_t newBlockSize);
  // Inserts a copy of the item at index; an index past the end appends.
  virtual void InsertAtIndex(const void* itemPtr, int32_t index);
  virtual void DeleteItem(int32_t index);
  virtual void MoveItemToIndex(int32_t currentIndex, int32_t newIndex);
  virtual void SetArrayItem(const void* itemPtr, int32_t index);
  virtual void GetArrayItem(void* itemPtr, int32_t index) const;
  virtual void Swap(int32_t index1, int32_t index2);
  // 1-based index of the first item for which compare(itemPtr, item) is 0,
  // or -1.
  virtual int32_t Search(const void* itemPtr, CompareFunc compare) const;
  virtual Boolean SetLockChanges(Boolean locked);
  virtual void AddEnd(const void* itemPtr);
  // Makes room for exactly n slots (plus the spare one).
  virtual void Resize(int32_t n);
  virtual void MoreSlots();
  // Raw copies into and out of a slot: no checks, no broadcast.
  virtual void Store(const void* itemPtr, int32_t index);
  virtual void Retrieve(void* itemPtr, int32_t index) const;
  virtual void CopyToTemporary(int32_t index);
  virtual void CopyFromTemporary(int32_t index);
  virtual int32_t ItemOffset(int32_t itemIndex) const;

  void Dispose() override;
  CObject* Copy() override;

 protected:
  // Slot `index` (1-based; numItems + 1 is the spare slot).
  char* ItemPtr(int32_t index) const { return *hItems + size_t(index - 1) * size_t(itemSize); }
};
