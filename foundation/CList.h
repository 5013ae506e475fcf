// An ordered object list (indices from 1) over CCluster: append, prepend,
// insert after, reorder, nth item and searches from either end. Every
// reordering goes through MoveItemToIndex and broadcasts 3.
#pragma once

#include "foundation/CCluster.h"

class CList : public CCluster {
  DECLARE_CLASS(CList)

 public:
  void IList();

  virtual void Append(CObject* object);
  virtual void Prepend(CObject* object);
  // Inserts after `after`; when `after` is not in the list, at 2.
  virtual void InsertAfter(CObject* object, CObject* after);
  virtual void InsertAt(CObject* object, int32_t index);
  virtual void BringFront(CObject* object);
  virtual void SendBack(CObject* object);
  virtual void MoveUp(CObject* object);
  virtual void MoveDown(CObject* object);
  virtual void MoveToIndex(CObject* object, int32_t index);
  virtual CObject* FirstItem() const;
  virtual CObject* LastItem() const;
  // Null when index is outside 1..numItems.
  virtual CObject* NthItem(int32_t index) const;
  // 1-based index of the first occurrence, 0 when absent.
  virtual int32_t FindIndex(CObject* object) const;
  virtual CObject* FirstSuccess(ObjectTest test);
  virtual CObject* FirstSuccess1(ObjectTest1 test, intptr_t argument);
  virtual CObject* LastSuccess(ObjectTest test);
  virtual CObject* LastSuccess1(ObjectTest1 test, intptr_t argument);
};
