/*
 * Ties a window and its sub-directors into the chain of command. Activation travels upward: the
 * director restores the focus to itsGopher, then tells its owner, which does the same for its own
 * owner. ProviderChanged keeps itsGopher current in between. Closing works downward through the
 * sub-directors before the director disposes itself, and the closing flag stops the calls that
 * come back meanwhile from starting a second close.
 */
#include "framework/CDirector.h"

#include "foundation/CList.h"
#include "foundation/Failure.h"
#include "framework/CApplication.h"
#include "framework/CBartender.h"
#include "framework/CPane.h"
#include "framework/CWindow.h"

REGISTER_CLASS(CDirector, CDirectorOwner);

void CDirector::IDirector(CDirectorOwner* owner) {
  IDirectorOwner(owner);
  // The director stands in as its own gopher until something else reports the focus, so Activate
  // has a target from the start.
  itsGopher = this;
  owner->AddDirector(this);
}

void CDirector::Dispose() {
  if (OwnsWindow(itsWindow)) __ForgetObject(itsWindow);
  // The supervisor must not find this director window-less and empty and
  // close it a second time.
  closing = true;
  if (CDirectorOwner* owner = Owner()) owner->RemoveDirector(this);
  CDirectorOwner::Dispose();
}

void CDirector::Activate() {
  if (!active) {
    active = true;
    // A director with a floating window, or with none, becomes active without taking the keyboard.
    if (itsWindow && !itsWindow->IsFloating()) {
      if (!itsGopher->BecomeGopher(true)) return;
      gSleepTime = 0;
    }
  }
  if (CDirectorOwner* owner = Owner()) owner->ActivateDirector(this);
}

void CDirector::Deactivate() {
  if (active) {
    active = false;
    // Only a director that is itself the gopher hands the focus up; a pane that holds it is left
    // alone here.
    if (gGopher == this && !itsSupervisor->BecomeGopher(true)) return;
  }
  if (CDirectorOwner* owner = Owner()) owner->DeactivateDirector(this);
}

void CDirector::CloseWind(CWindow* window) {
  // The director's main window closes through Close, which may refuse. Another window is disposed
  // at once, and that may leave the director with nothing to keep it open.
  if (window == itsWindow) {
    Close(false);
    return;
  }
  window->Dispose();
  if (!itsWindow && NumDirectors() == 0) Close(false);
}

void CDirector::ActivateWind(CWindow*) { Activate(); }

void CDirector::DeactivateWind(CWindow*) { Deactivate(); }

Boolean CDirector::OwnsWindow(CWindow* window) const { return window && window->GetSupervisor() == this; }

CView* CDirector::FindViewByID(int32_t id) { return itsWindow ? itsWindow->FindViewByID(id) : nullptr; }

CDirectorOwner* CDirector::Owner() const {
  return itsSupervisor && member(itsSupervisor, CDirectorOwner) ? static_cast<CDirectorOwner*>(itsSupervisor)
                                                                 : nullptr;
}

void CDirector::ProviderChanged(CCollaborator* provider, int32_t reason, void* info) {
  // Other directors are left out, so a sub-director that takes the focus does not replace the one
  // remembered here. A pane counts only when its port belongs to a window this director
  // supervises.
  if (active && reason == reasonBecameGopher && member(provider, CBureaucrat) && !member(provider, CDirector)) {
    if (!member(provider, CPane)) {
      itsGopher = static_cast<CBureaucrat*>(provider);
      return;
    }
    if (OwnsWindow(GetCWindow(static_cast<CPane*>(provider)->GetMacPort()))) {
      itsGopher = static_cast<CBureaucrat*>(provider);
      return;
    }
  }
  CDirectorOwner::ProviderChanged(provider, reason, info);
}

void CDirector::DoCommand(int32_t command) {
  if (command == 4)
    Close(false);
  else
    CDirectorOwner::DoCommand(command);
}

void CDirector::UpdateMenus() {
  CDirectorOwner::UpdateMenus();
  if (itsWindow || NumDirectors() > 0) gBartender->EnableCmd(4);
}

void CDirector::RemoveDirector(CDirector* director) {
  CDirectorOwner::RemoveDirector(director);
  // When Close is running and its last sub-director leaves, this call returns at once because
  // closing is set.
  if (!itsWindow && NumDirectors() == 0) Close(false);
}

void CDirector::ActivateDirector(CDirector* director) {
  CDirectorOwner::ActivateDirector(director);
  if (CDirectorOwner* owner = Owner()) owner->ActivateDirector(this);
}

void CDirector::DeactivateDirector(CDirector* director) {
  CDirectorOwner::DeactivateDirector(director);
  if (CDirectorOwner* owner = Owner()) owner->DeactivateDirector(this);
}

void CDirector::Suspend() {
  CDirectorOwner::Suspend();
  // The window's deactivation clears active; the director stays active
  // while the application is in the background.
  if (active && OwnsWindow(itsWindow) && itsWindow->IsActive()) {
    itsWindow->Deactivate();
    active = true;
    deactivatedOnSuspend = true;
  }
}

void CDirector::Resume() {
  CDirectorOwner::Resume();
  if (active && OwnsWindow(itsWindow) && deactivatedOnSuspend) {
    // Activate restores the gopher only when active is false, so the flag is cleared before the
    // window is activated.
    active = false;
    itsWindow->Activate();
  }
  deactivatedOnSuspend = false;
}

Boolean CDirector::Close(Boolean quitting) {
  if (closing) return false;
  // A refusal or a failure clears the flag again so that a later close can work. On success it
  // stays set through Dispose, after which no member may be touched.
  closing = true;
  Boolean closed = false;
  TRY { closed = CDirectorOwner::Close(quitting); }
  CATCH(code) {
    closing = false;
    RERAISE;
  }
  ENDTRY
  if (!closed) {
    closing = false;
    return false;
  }
  Dispose();
  return true;
}
