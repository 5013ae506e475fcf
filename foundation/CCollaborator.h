// Change notification. A provider tells its dependents that it changed with
// BroadcastChange; each dependent's ProviderChanged receives the reason and
// the info that goes with it. Both sides keep a list of the other, and
// either side's disposal removes the link from both.
#pragma once

#include "foundation/CObject.h"

class CList;

class CCollaborator : public CObject {
  DECLARE_CLASS(CCollaborator)

 public:
  CList* itsProviders;   // objects this one depends upon; null when none
  CList* itsDependents;  // objects that depend upon this one; null when none

  void ICollaborator();

  virtual void DependUpon(CCollaborator* provider);
  virtual void CancelDependency(CCollaborator* provider);
  // Calls ProviderChanged on every dependent in the order they were added.
  // A null info reaches the dependents as a pointer to a zero long.
  virtual void BroadcastChange(int32_t reason, void* info);
  virtual void ProviderChanged(CCollaborator* provider, int32_t reason, void* info);
  virtual void AddDependent(CCollaborator* dependent);
  virtual void RemoveDependent(CCollaborator* dependent);
  virtual void AddProvider(CCollaborator* provider);
  virtual void RemoveProvider(CCollaborator* provider);

  void Dispose() override;
  CObject* Copy() override;

 private:
  // A dependent removed during a broadcast leaves an empty slot, so that the
  // running broadcast can go on; the outermost broadcast compacts the list.
  int16_t broadcastDepth;
  Boolean hasEmptySlots;

  void CompactDependents();
};
