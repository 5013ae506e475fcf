// A chore: work the application performs outside the dispatch of events.
// Idle chores run at every idle step while assigned; urgent chores run once
// after the event during which they were assigned, and are then disposed.
#pragma once

#include "foundation/CObject.h"

class CChore : public CObject {
  DECLARE_CLASS(CChore)

 public:
  // Does the work; an idle chore may lower *maxSleep to the ticks after
  // which it wants to run again.
  virtual void Perform(int32_t* maxSleep);
};
