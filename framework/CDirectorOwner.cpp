/*
 * Keeps the list of directors below one owner and passes suspending, resuming and closing on to
 * them. The list is created by the first AddDirector and disposed when RemoveDirector empties it,
 * so a null list means no directors. Closing a director changes the list under the loops, which is
 * why they read itsDirectors again on each pass.
 */
#include "framework/CDirectorOwner.h"

#include "foundation/CList.h"
#include "framework/CDirector.h"

REGISTER_CLASS(CDirectorOwner, CBureaucrat);

void CDirectorOwner::IDirectorOwner(CBureaucrat* supervisor) { IBureaucrat(supervisor); }

void CDirectorOwner::Dispose() {
  // Each director leaves the list as it goes; the last one disposes it.
  while (itsDirectors) static_cast<CDirector*>(itsDirectors->FirstItem())->Dispose();
  CBureaucrat::Dispose();
}

void CDirectorOwner::AddDirector(CDirector* director) {
  if (!itsDirectors) {
    CList* list = new CList;
    list->IList();
    itsDirectors = list;
  }
  itsDirectors->Append(director);
}

void CDirectorOwner::RemoveDirector(CDirector* director) {
  if (!itsDirectors) return;
  itsDirectors->Remove(director);
  if (itsDirectors->GetNumItems() == 0) __ForgetObject(itsDirectors);
}

void CDirectorOwner::ActivateDirector(CDirector* director) {
  // The front director is also the first one Close asks, so the most recently used goes first.
  if (itsDirectors) itsDirectors->BringFront(director);
  active = true;
}

void CDirectorOwner::DeactivateDirector(CDirector*) { active = false; }

void CDirectorOwner::Suspend() {
  // CList counts from 1, and NumDirectors gives 0 for a null list, so the loop is then skipped.
  for (int32_t i = 1; i <= NumDirectors(); ++i) static_cast<CDirector*>(itsDirectors->NthItem(i))->Suspend();
}

void CDirectorOwner::Resume() {
  for (int32_t i = 1; i <= NumDirectors(); ++i) static_cast<CDirector*>(itsDirectors->NthItem(i))->Resume();
}

Boolean CDirectorOwner::Quit() { return Close(true); }

Boolean CDirectorOwner::Close(Boolean quitting) {
  while (itsDirectors) {
    auto* first = static_cast<CDirector*>(itsDirectors->FirstItem());
    if (!first->Close(quitting)) return false;
    // A director that agreed but is still first would be asked forever.
    if (itsDirectors && itsDirectors->FirstItem() == first) return false;
  }
  return true;
}

int32_t CDirectorOwner::NumDirectors() const { return itsDirectors ? itsDirectors->GetNumItems() : 0; }
