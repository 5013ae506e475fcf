// The application object: the top of the chain of command, and the owner of
// the idle and urgent chores and of the sleep time of the event loop.
#pragma once

#include "framework/CBureaucrat.h"

class CChore;
class CList;

class CApplication : public CBureaucrat {
  DECLARE_CLASS(CApplication)

 public:
  static constexpr int32_t cMaxSleepTime = 600;  // ticks one wait may sleep at most

  CList* itsIdleChores;       // not owned
  CList* itsUrgentChores;    // owned until performed
  Boolean urgentsToDo;

  // The chore lists, empty; part of start-up.
  void MakeChoreLists();
  // Disposes the urgent chores that never ran.
  void Dispose() override;

  // The assigner keeps the chore and cancels it before disposing it. The
  // next wait for an event polls.
  virtual void AssignIdleChore(CChore* chore);
  // Safe inside any chore's Perform.
  virtual void CancelIdleChore(CChore* chore);
  // The application takes the chore, runs it once after the current event
  // and disposes it.
  virtual void AssignUrgentChore(CChore* chore);
  // Runs the urgent chores present now; those they assign wait for the next
  // step.
  virtual void PerformUrgents();
  // The idle step: gSleepTime becomes the least sleep wished by the chain
  // from the gopher up and by the idle chores, at most cMaxSleepTime.
  virtual void Idle();
};

extern CApplication* gApplication;
// Ticks the next wait for an event may sleep; 0 polls.
extern int32_t gSleepTime;
