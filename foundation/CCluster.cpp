/*
 * Keeps object pointers as array items and reads them through hObjects, a typed view of the same
 * handle. Lookups compare addresses, so equal but distinct objects do not match. DoForEach and
 * FindItem share Walk: the visitor's result decides whether it goes on.
 */
#include "foundation/CCluster.h"

REGISTER_CLASS(CCluster, CArray);

void CCluster::ICluster() {
  IArray(sizeof(CObject*));
  hObjects = reinterpret_cast<CObject***>(hItems);
}

int32_t CCluster::Offset(CObject* object) const {
  CObject** members = *hObjects;
  for (int32_t i = 0; i < numItems; ++i)
    if (members[i] == object) return i;
  return -1;
}

// The address of the parameter is passed because the item stored is the pointer itself. Adding an
// object twice gives two entries.
void CCluster::Add(CObject* object) { InsertAtIndex(&object, numItems + 1); }

void CCluster::Remove(CObject* object) {
  int32_t offset = Offset(object);
  if (offset >= 0) DeleteItem(offset + 1);
}

Boolean CCluster::Includes(CObject* object) const { return Offset(object) != -1; }

void CCluster::DoForEach(ObjectFunc function) {
  Walk(false, [&](CObject* member) {
    function(member);
    return false;
  });
}

void CCluster::DoForEach1(ObjectFunc1 function, intptr_t argument) {
  Walk(false, [&](CObject* member) {
    function(member, argument);
    return false;
  });
}

CObject* CCluster::FindItem(ObjectTest test) {
  return Walk(false, [&](CObject* member) { return test(member) != 0; });
}

CObject* CCluster::FindItem1(ObjectTest1 test, intptr_t argument) {
  return Walk(false, [&](CObject* member) { return test(member, argument) != 0; });
}

void CCluster::DisposeItems() {
  for (int32_t i = 1; i <= numItems; ++i) {
    // The slot is cleared first, so that a member whose disposal looks for
    // itself in the list does not find itself.
    CObject* member = At(i);
    (*hObjects)[i - 1] = nullptr;
    if (member) member->Dispose();
    BroadcastChange(reasonItemDeleted, &i);
  }
  // The count drops only after the loop, so each broadcast index still refers to the member's
  // original position.
  numItems = 0;
  if (slots > blockSize) Resize(blockSize);
}

void CCluster::DisposeAll() {
  DisposeItems();
  Dispose();
}

CObject* CCluster::Copy() {
  auto* copy = static_cast<CCluster*>(CArray::Copy());
  // The copy has its own handle by now; without this, its hObjects would still view the original's
  // items.
  copy->hObjects = reinterpret_cast<CObject***>(copy->hItems);
  return copy;
}
