#include "foundation/CCollaborator.h"

#include "foundation/CList.h"
#include "foundation/Failure.h"

REGISTER_CLASS(CCollaborator, CObject);

void CCollaborator::ICollaborator() {
  itsProviders = nullptr;
  itsDependents = nullptr;
}

// When the provider cannot take the dependent (memory), the provider link is
// taken back, so that no side is left holding a one-sided link.
void CCollaborator::DependUpon(CCollaborator* provider) {
  AddProvider(provider);
  TRY { provider->AddDependent(this); }
  CATCH(code) {
    RemoveProvider(provider);
    RERAISE;
  }
  ENDTRY
}

void CCollaborator::CancelDependency(CCollaborator* provider) {
  RemoveProvider(provider);
  provider->RemoveDependent(this);
}

// Appends to a list made on first use; a list that cannot be made whole is
// not kept.
static void AddToList(CList*& list, CCollaborator* object) {
  if (list) {
    list->Append(object);
    return;
  }
  CList* made = new CList;
  TRY {
    made->IList();
    made->Append(object);
  }
  CATCH(code) {
    made->Dispose();
    RERAISE;
  }
  ENDTRY
  list = made;
}

// Removes the first occurrence; an emptied list is disposed.
static void RemoveFromList(CList*& list, CCollaborator* object) {
  if (!list) return;
  list->Remove(object);
  if (list->IsEmpty()) __ForgetObject(list);
}

void CCollaborator::AddDependent(CCollaborator* dependent) { AddToList(itsDependents, dependent); }

void CCollaborator::AddProvider(CCollaborator* provider) { AddToList(itsProviders, provider); }

void CCollaborator::RemoveProvider(CCollaborator* provider) { RemoveFromList(itsProviders, provider); }

void CCollaborator::RemoveDependent(CCollaborator* dependent) {
  if (broadcastDepth == 0) {
    RemoveFromList(itsDependents, dependent);
    return;
  }
  // Inside a broadcast: empty the slot now, so that the dependent hears
  // nothing more; the list itself is compacted when the broadcast ends.
  int32_t index = itsDependents ? itsDependents->FindIndex(dependent) : 0;
  if (index == 0) return;
  CObject* none = nullptr;
  itsDependents->Store(&none, index);
  hasEmptySlots = true;
}

void CCollaborator::BroadcastChange(int32_t reason, void* info) {
  if (!itsDependents) return;
  int32_t zero = 0;
  if (!info) info = &zero;
  // Dependents added during the broadcast are not told of this change.
  const int32_t count = itsDependents->GetNumItems();
  struct DepthGuard {
    CCollaborator* self;
    ~DepthGuard() {
      if (--self->broadcastDepth == 0 && self->hasEmptySlots) self->CompactDependents();
    }
  } guard{this};
  ++broadcastDepth;
  for (int32_t i = 1; i <= count; ++i)
    if (auto* dependent = static_cast<CCollaborator*>(itsDependents->NthItem(i)))
      dependent->ProviderChanged(this, reason, info);
}

void CCollaborator::CompactDependents() {
  hasEmptySlots = false;
  for (int32_t i = itsDependents->GetNumItems(); i > 0; --i)
    if (!itsDependents->NthItem(i)) itsDependents->DeleteItem(i);
  if (itsDependents->IsEmpty()) __ForgetObject(itsDependents);
}

void CCollaborator::ProviderChanged(CCollaborator*, int32_t, void*) {}

void CCollaborator::Dispose() {
  CList* dependents = itsDependents;
  itsDependents = nullptr;
  if (dependents) {
    for (int32_t i = 1; i <= dependents->GetNumItems(); ++i)
      if (auto* dependent = static_cast<CCollaborator*>(dependents->NthItem(i)))
        dependent->RemoveProvider(this);
    dependents->Dispose();
  }
  CList* providers = itsProviders;
  itsProviders = nullptr;
  if (providers) {
    for (int32_t i = 1; i <= providers->GetNumItems(); ++i)
      static_cast<CCollaborator*>(providers->NthItem(i))->RemoveDependent(this);
    providers->Dispose();
  }
  CObject::Dispose();
}

CObject* CCollaborator::Copy() {
  auto* copy = static_cast<CCollaborator*>(CObject::Copy());
  copy->itsProviders = nullptr;
  copy->itsDependents = nullptr;
  copy->broadcastDepth = 0;
  copy->hasEmptySlots = false;
  return copy;
}
