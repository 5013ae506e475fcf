/*
 * Stores equal-sized items back to back in one handle and tells dependents after each insertion,
 * deletion, move or replacement. Public edits check their indices, shift the neighbours with
 * BlockMove, and copy the item through Store or the spare slot. Capacity grows and shrinks by
 * blockSize, through Resize. IArray must run first, since the other methods rely on itemSize and
 * hItems.
 */
#include "foundation/CArray.h"

#include "foundation/Failure.h"
#include "foundation/MemoryUtils.h"
#include "toolbox/memory/MacMemory.h"

REGISTER_CLASS(CArray, CCollection);

void CArray::IArray(int32_t theItemSize) {
  ICollection();
  blockSize = 3;
  // No slots yet: the handle's single item is the spare one. With a block size of 3, the first
  // insertion resizes to 3 slots, a handle of 4 items.
  slots = 0;
  itemSize = theItemSize;
  lockChanges = false;
  usingTemporary = false;
  hItems = NewHandleCanFail(itemSize);
  FailNIL(hItems);
}

void CArray::SetBlockSize(int16_t newBlockSize) { blockSize = newBlockSize; }

void CArray::InsertAtIndex(const void* itemPtr, int32_t index) {
  if (!ASSERT_HOLDS(index > 0)) return;
  if (lockChanges && !ASSERT_HOLDS(lockChanges == FALSE)) return;
  // Room is made before ItemPtr is used, because resizing may move the block and leave earlier
  // pointers stale.
  if (numItems >= slots) MoreSlots();
  if (index > numItems)
    index = numItems + 1;
  else
    BlockMove(ItemPtr(index), ItemPtr(index + 1), (numItems - index + 1) * itemSize);
  ++numItems;
  Store(itemPtr, index);
  BroadcastChange(reasonItemInserted, &index);
}

void CArray::DeleteItem(int32_t index) {
  if (!ASSERT_HOLDS((index > 0)&&(index <= numItems))) return;
  if (lockChanges && !ASSERT_HOLDS(lockChanges == FALSE)) return;
  --numItems;
  // numItems is already reduced, hence the + 1. Deleting item 2 of 5 leaves numItems at 4 and
  // moves 4 - 2 + 1 = 3 items down.
  BlockMove(ItemPtr(index + 1), ItemPtr(index), (numItems - index + 1) * itemSize);
  // Up to blockSize unused slots are kept, so alternating insertions and deletions need not resize
  // each time. With 6 slots and blocks of 3, 3 items left keep all 6; 2 left shrink it to 3.
  if (slots > numItems + blockSize) Resize(slots - blockSize);
  BroadcastChange(reasonItemDeleted, &index);
}

void CArray::MoveItemToIndex(int32_t currentIndex, int32_t newIndex) {
  if (!ASSERT_HOLDS((currentIndex > 0)&&(currentIndex <= numItems))) return;
  if (!ASSERT_HOLDS((newIndex > 0)&&(newIndex <= numItems))) return;
  if (currentIndex == newIndex) return;
  // The item is parked first because the shift overwrites its slot. Moving 2 to 4 slides items 3
  // and 4 down to 2 and 3, then fills slot 4.
  CopyToTemporary(currentIndex);
  if (currentIndex < newIndex)
    BlockMove(ItemPtr(currentIndex + 1), ItemPtr(currentIndex), (newIndex - currentIndex) * itemSize);
  else
    BlockMove(ItemPtr(newIndex), ItemPtr(newIndex + 1), (currentIndex - newIndex) * itemSize);
  CopyFromTemporary(newIndex);
  int32_t indices[2] = {currentIndex, newIndex};
  BroadcastChange(reasonItemMoved, indices);
}

void CArray::SetArrayItem(const void* itemPtr, int32_t index) {
  if (!ASSERT_HOLDS((index > 0)&&(index <= numItems))) return;
  Store(itemPtr, index);
  BroadcastChange(reasonItemChanged, &index);
}

void CArray::GetArrayItem(void* itemPtr, int32_t index) const {
  if (!ASSERT_HOLDS((index > 0)&&(index <= numItems))) return;
  Retrieve(itemPtr, index);
}

void CArray::Swap(int32_t index1, int32_t index2) {
  if (!ASSERT_HOLDS((index1 > 0)&&(index1 <= numItems))) return;
  if (!ASSERT_HOLDS((index2 > 0)&&(index2 <= numItems))) return;
  CopyToTemporary(index1);
  BlockMove(ItemPtr(index2), ItemPtr(index1), itemSize);
  CopyFromTemporary(index2);
  BroadcastChange(reasonItemChanged, &index1);
  BroadcastChange(reasonItemChanged, &index2);
}

int32_t CArray::Search(const void* itemPtr, CompareFunc compare) const {
  // compare receives pointers into the block, so the handle must not move while it runs.
  HandleLock lock(hItems);
  for (int32_t i = 1; i <= numItems; ++i)
    if (compare(itemPtr, ItemPtr(i)) == 0) return i;
  return -1;
}

Boolean CArray::SetLockChanges(Boolean locked) {
  Boolean previous = lockChanges;
  lockChanges = locked;
  return previous;
}

void CArray::AddEnd(const void* itemPtr) {
  if (!ASSERT_HOLDS(itemPtr!=NULL)) return;
  InsertAtIndex(itemPtr, GetNumItems() + 1);
}

void CArray::Resize(int32_t n) {
  // slots changes only after the resize succeeded, so a failure leaves the recorded capacity as it
  // was.
  ResizeHandleCanFail(hItems, (n + 1) * itemSize);
  FailMemError();
  slots = n;
}

// A block size below 1 would never make room; grow by one slot then.
void CArray::MoreSlots() { Resize(slots + (blockSize > 0 ? blockSize : 1)); }

void CArray::Store(const void* itemPtr, int32_t index) { BlockMove(itemPtr, ItemPtr(index), itemSize); }

void CArray::Retrieve(void* itemPtr, int32_t index) const { BlockMove(ItemPtr(index), itemPtr, itemSize); }

void CArray::CopyToTemporary(int32_t index) {
  // There is one spare slot, so each CopyToTemporary must be paired with CopyFromTemporary, with
  // numItems unchanged in between.
  ASSERT(usingTemporary == FALSE);
  usingTemporary = true;
  BlockMove(ItemPtr(index), ItemPtr(numItems + 1), itemSize);
}

void CArray::CopyFromTemporary(int32_t index) {
  ASSERT(usingTemporary == TRUE);
  usingTemporary = false;
  BlockMove(ItemPtr(numItems + 1), ItemPtr(index), itemSize);
}

int32_t CArray::ItemOffset(int32_t itemIndex) const {
  ASSERT((itemIndex > 0)&&(itemIndex <= numItems));
  return (itemIndex - 1) * itemSize;
}

void CArray::Dispose() {
  __ForgetHandle(&hItems);
  CCollection::Dispose();
}

CObject* CArray::Copy() {
  auto* copy = static_cast<CArray*>(CCollection::Copy());
  // The lock belongs to an iteration over this array, not to the copy.
  copy->lockChanges = false;
  Boolean previous = SetAllocation(true);
  OSErr err = HandToHand(&copy->hItems);
  SetAllocation(previous);
  if (err != noErr) {
    // After a failed duplication the field must not name this array's handle, or disposing the
    // copy would free the original's items.
    copy->hItems = nullptr;
    copy->Dispose();
    Failure(err);
  }
  return copy;
}
