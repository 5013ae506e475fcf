/*
 * Sends whatever an object does not handle up to its supervisor, one level per call, until a null
 * supervisor ends the climb and the request is dropped. A subclass stops the climb by overriding a
 * method without calling the inherited one. Dawdle is the exception and does nothing here. The
 * gopher role travels through the global gGopher: BecomeGopher(true) on the newcomer calls
 * BecomeGopher(false) on the holder.
 */
#include "framework/CBureaucrat.h"

#include "framework/CApplication.h"

REGISTER_CLASS(CBureaucrat, CCollaborator);

CBureaucrat* gGopher = nullptr;

void CBureaucrat::IBureaucrat(CBureaucrat* supervisor) {
  ICollaborator();
  itsSupervisor = supervisor;
}

void CBureaucrat::BroadcastChange(int32_t reason, void* info) {
  if (itsSupervisor) itsSupervisor->ProviderChanged(this, reason, info);
  CCollaborator::BroadcastChange(reason, info);
}

void CBureaucrat::ProviderChanged(CCollaborator* provider, int32_t reason, void* info) {
  if (itsSupervisor) itsSupervisor->ProviderChanged(provider, reason, info);
}

// A disposed object is never left as the gopher: when its supervisor cannot
// take the role (none, or this one refuses to let go), the role is moved
// without asking.
void CBureaucrat::Dispose() {
  if (gGopher == this) {
    // Comes before the inherited Dispose, because the supervisor's BecomeGopher calls back into
    // this object, which still has to broadcast that it left.
    if (itsSupervisor) itsSupervisor->BecomeGopher(true);
    if (gGopher == this) gGopher = itsSupervisor;
  }
  CCollaborator::Dispose();
}

void CBureaucrat::Notify(CTask* task) {
  if (itsSupervisor) itsSupervisor->Notify(task);
}

void CBureaucrat::NotifyClean(CTask* task) {
  if (itsSupervisor) itsSupervisor->NotifyClean(task);
}

void CBureaucrat::DoKeyDown(char character, unsigned char keyCode, EventRecord* event) {
  if (itsSupervisor) itsSupervisor->DoKeyDown(character, keyCode, event);
}

void CBureaucrat::DoAutoKey(char character, unsigned char keyCode, EventRecord* event) {
  if (itsSupervisor) itsSupervisor->DoAutoKey(character, keyCode, event);
}

void CBureaucrat::DoKeyUp(char character, unsigned char keyCode, EventRecord* event) {
  if (itsSupervisor) itsSupervisor->DoKeyUp(character, keyCode, event);
}

void CBureaucrat::DoCommand(int32_t command) {
  if (itsSupervisor) itsSupervisor->DoCommand(command);
}

void CBureaucrat::Dawdle(int32_t*) {}

void CBureaucrat::UpdateMenus() {
  if (itsSupervisor) itsSupervisor->UpdateMenus();
}

Boolean CBureaucrat::BecomeGopher(Boolean becoming) {
  gSleepTime = 0;  // the next wait polls, so the new gopher's wishes count at once
  // Giving up only broadcasts; gGopher is left to the caller, which has already changed it.
  if (!becoming) {
    BroadcastChange(reasonLeftGopher, nullptr);
    return true;
  }
  if (gGopher == this) return true;
  CBureaucrat* old = gGopher;
  // The role moves before the old gopher is asked, so gGopher already names the newcomer while the
  // old one gives up. A refusal puts the old one back, and no reasonBecameGopher goes out.
  gGopher = this;
  if (old && !old->BecomeGopher(false)) {
    gGopher = old;
    return false;
  }
  BroadcastChange(reasonBecameGopher, nullptr);
  return true;
}

void CBureaucrat::DoAppleEvent(CAppleEvent* event) {
  if (itsSupervisor) itsSupervisor->DoAppleEvent(event);
}
