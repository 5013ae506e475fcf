// An array of object pointers with membership tests and iteration. The
// cluster does not own its members: they are disposed only by DisposeItems
// and DisposeAll. Iterations lock insertions and deletions while they run.
#pragma once

#include <cstdint>

#include "foundation/CArray.h"

// The extra argument of the "1" forms carries a number or a pointer.
typedef void (*ObjectFunc)(CObject* object);
typedef void (*ObjectFunc1)(CObject* object, intptr_t argument);
typedef Boolean (*ObjectTest)(CObject* object);
typedef Boolean (*ObjectTest1)(CObject* object, intptr_t argument);

class CCluster : public CArray {
  DECLARE_CLASS(CCluster)

 public:
  CObject*** hObjects;  // hItems seen as an array of object pointers

  void ICluster();

  virtual void DisposeAll();
  virtual void DisposeItems();
  virtual void Add(CObject* object);
  virtual void Remove(CObject* object);
  virtual Boolean Includes(CObject* object) const;
  virtual void DoForEach(ObjectFunc function);
  virtual void DoForEach1(ObjectFunc1 function, intptr_t argument);
  virtual CObject* FindItem(ObjectTest test);
  virtual CObject* FindItem1(ObjectTest1 test, intptr_t argument);
  // 0-based position of the first occurrence, or -1.
  virtual int32_t Offset(CObject* object) const;

  CObject* Copy() override;

 protected:
  CObject* At(int32_t index) const { return (*hObjects)[index - 1]; }
  // Calls visit(member) on each member in turn, first to last or last to
  // first, with changes locked, until it returns true; returns that member
  // or null.
  template <typename Visit>
  CObject* Walk(bool backwards, Visit visit);
};

template <typename Visit>
CObject* CCluster::Walk(bool backwards, Visit visit) {
  // Restores the lock found on entry, also when a failure passes through.
  struct Unlock {
    CCluster* cluster;
    Boolean previous;
    ~Unlock() { cluster->SetLockChanges(previous); }
  } unlock{this, SetLockChanges(true)};
  for (int32_t step = 1; step <= numItems; ++step) {
    CObject* member = At(backwards ? numItems + 1 - step : step);
    if (visit(member)) return member;
  }
  return nullptr;
}
