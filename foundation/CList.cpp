/*
 * Keeps objects in an order addressed by positions that start at 1, using operations inherited
 * from CCluster. The reordering methods first turn the object into its position with FindIndex and
 * act only on a position above 0, so an object that is not found leaves the order alone.
 */
#include "foundation/CList.h"

REGISTER_CLASS(CList, CCluster);

void CList::IList() { ICluster(); }

void CList::Append(CObject* object) { Add(object); }

void CList::Prepend(CObject* object) { InsertAtIndex(&object, 1); }

void CList::InsertAt(CObject* object, int32_t index) { InsertAtIndex(&object, index); }

void CList::InsertAfter(CObject* object, CObject* after) {
  int32_t index = FindIndex(after);
  // An `after` found at position 3 gives 4; one not found gives 2.
  InsertAtIndex(&object, index > 0 ? index + 1 : 2);
}

void CList::BringFront(CObject* object) {
  int32_t index = FindIndex(object);
  if (index > 1) MoveItemToIndex(index, 1);
}

void CList::SendBack(CObject* object) {
  int32_t index = FindIndex(object);
  if (index > 0 && index < numItems) MoveItemToIndex(index, numItems);
}

void CList::MoveUp(CObject* object) {
  int32_t index = FindIndex(object);
  if (index > 1) MoveItemToIndex(index, index - 1);
}

void CList::MoveDown(CObject* object) {
  int32_t index = FindIndex(object);
  // The last item stays put, since its target would be numItems + 1.
  if (index > 0 && index < numItems) MoveItemToIndex(index, index + 1);
}

void CList::MoveToIndex(CObject* object, int32_t index) {
  int32_t current = FindIndex(object);
  if (current > 0) MoveItemToIndex(current, index);
}

CObject* CList::NthItem(int32_t index) const {
  // With numItems 0 both FirstItem (index 1) and LastItem (index 0) get null here.
  return index > 0 && index <= numItems ? At(index) : nullptr;
}

CObject* CList::FirstItem() const { return NthItem(1); }

CObject* CList::LastItem() const { return NthItem(numItems); }

// Position 0 means not found, which corresponds to an Offset of -1.
int32_t CList::FindIndex(CObject* object) const { return Offset(object) + 1; }

CObject* CList::FirstSuccess(ObjectTest test) { return FindItem(test); }

CObject* CList::FirstSuccess1(ObjectTest1 test, intptr_t argument) { return FindItem1(test, argument); }

CObject* CList::LastSuccess(ObjectTest test) {
  // Any nonzero test result counts as a match.
  return Walk(true, [&](CObject* member) { return test(member) != 0; });
}

CObject* CList::LastSuccess1(ObjectTest1 test, intptr_t argument) {
  return Walk(true, [&](CObject* member) { return test(member, argument) != 0; });
}
