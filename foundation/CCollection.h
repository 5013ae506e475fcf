// The item count shared by the containers.
#pragma once

#include "foundation/CCollaborator.h"

class CCollection : public CCollaborator {
  DECLARE_CLASS(CCollection)

 public:
  int32_t numItems;

  void ICollection();

  virtual int32_t GetNumItems() const { return numItems; }
  virtual Boolean IsEmpty() const { return numItems == 0; }
};
