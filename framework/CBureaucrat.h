// The chain of command. Every bureaucrat has a supervisor; what it does not
// handle itself it passes up, and the chain ends at the application, which
// has none. One bureaucrat at a time is the gopher, the first to receive
// keys and commands.
#pragma once

#include "foundation/CCollaborator.h"
#include "toolbox/events/Events.h"

class CTask;
class CAppleEvent;

class CBureaucrat : public CCollaborator {
  DECLARE_CLASS(CBureaucrat)

 public:
  // Reasons a bureaucrat broadcasts about itself.
  enum : int32_t { reasonBecameGopher = 1, reasonLeftGopher = 2 };

  CBureaucrat* itsSupervisor;  // null only for the application

  void IBureaucrat(CBureaucrat* supervisor);
  CBureaucrat* GetSupervisor() const { return itsSupervisor; }

  // The supervisor hears of the change first, as if it depended on this
  // bureaucrat; then the dependents.
  void BroadcastChange(int32_t reason, void* info) override;
  // Passed up unchanged, so directors learn of changes in their views.
  void ProviderChanged(CCollaborator* provider, int32_t reason, void* info) override;
  // A gopher hands its role to its supervisor before it goes.
  void Dispose() override;

  // Each passes up unless a subclass handles it.
  virtual void Notify(CTask* task);
  virtual void NotifyClean(CTask* task);
  virtual void DoKeyDown(char character, unsigned char keyCode, EventRecord* event);
  virtual void DoAutoKey(char character, unsigned char keyCode, EventRecord* event);
  virtual void DoKeyUp(char character, unsigned char keyCode, EventRecord* event);
  virtual void DoCommand(int32_t command);
  // Lowers *maxSleep (ticks) when service is wanted soon; never raises it.
  virtual void Dawdle(int32_t* maxSleep);
  // Overrides call the inherited one first, so higher levels enable first.
  virtual void UpdateMenus();
  // Takes (true) or gives up (false) the gopher role; false when the old
  // gopher refused to give it up, or when this one refuses.
  virtual Boolean BecomeGopher(Boolean becoming);
  virtual void DoAppleEvent(CAppleEvent* event);
};

extern CBureaucrat* gGopher;
