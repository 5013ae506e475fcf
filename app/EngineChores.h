// The chores of a game document's engine play: the watch over a pending
// search and the start of the next search once an answer's event is done.
#pragma once

#include "framework/CChore.h"

class CGameDoc;

// Polls the engine and cancels a search that is late; after the stop, a
// grace period of kGraceTicks, then the search is dropped.
class CTimeoutChore : public CChore {
  DECLARE_CLASS(CTimeoutChore)

 public:
  static constexpr uint32_t kGraceTicks = 120;
  CGameDoc* itsDoc = nullptr;
  uint32_t deadline = 0;
  Boolean cancelSent = false;

  void Perform(int32_t* maxSleep) override;
};

// Urgent: starts a search of `kind` after the current event.
class CSelfPlayChore : public CChore {
  DECLARE_CLASS(CSelfPlayChore)

 public:
  CGameDoc* itsDoc = nullptr;
  int16_t kind = 0;

  void Perform(int32_t* maxSleep) override;
};
