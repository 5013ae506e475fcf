#include "framework/CApplication.h"

#include <algorithm>

#include "foundation/CList.h"
#include "foundation/Failure.h"
#include "framework/CChore.h"

REGISTER_CLASS(CApplication, CBureaucrat);

CApplication* gApplication = nullptr;
int32_t gSleepTime = 0;

namespace {
constexpr int32_t kNoWish = 0x7FFFFFFF;
}

void CApplication::MakeChoreLists() {
  CList* idle = new CList;
  idle->IList();
  CList* urgent = new CList;
  TRY { urgent->IList(); }
  CATCH(code) {
    idle->Dispose();
    RERAISE;
  }
  ENDTRY
  itsIdleChores = idle;
  itsUrgentChores = urgent;
  urgentsToDo = false;
}

void CApplication::Dispose() {
  if (CList* urgent = itsUrgentChores) {
    itsUrgentChores = nullptr;
    urgent->DisposeAll();
  }
  __ForgetObject(itsIdleChores);
  if (gApplication == this) gApplication = nullptr;
  CBureaucrat::Dispose();
}

void CApplication::AssignIdleChore(CChore* chore) {
  itsIdleChores->Append(chore);
  gSleepTime = 0;
}

void CApplication::CancelIdleChore(CChore* chore) { itsIdleChores->Remove(chore); }

void CApplication::AssignUrgentChore(CChore* chore) {
  itsUrgentChores->Append(chore);
  urgentsToDo = true;
}

void CApplication::PerformUrgents() {
  if (!urgentsToDo) return;
  urgentsToDo = false;
  for (int32_t n = itsUrgentChores->GetNumItems(); n > 0; --n) {
    auto* chore = static_cast<CChore*>(itsUrgentChores->NthItem(1));
    // Out of the cluster before it runs, so that a failure in Perform
    // cannot leave a disposed chore behind.
    itsUrgentChores->DeleteItem(1);
    int32_t ignored = kNoWish;
    struct DisposeAfter {
      CChore* chore;
      ~DisposeAfter() { chore->Dispose(); }
    } dispose{chore};
    chore->Perform(&ignored);
  }
}

void CApplication::Idle() {
  int32_t sleep = cMaxSleepTime;
  for (CBureaucrat* b = gGopher; b; b = b->GetSupervisor()) {
    int32_t wish = kNoWish;
    b->Dawdle(&wish);
    sleep = std::min(sleep, wish);
  }
  // A copy, so that a chore may cancel itself or others while they run.
  CList* chores = static_cast<CList*>(itsIdleChores->Copy());
  TRY {
    for (int32_t i = 1; i <= chores->GetNumItems(); ++i) {
      int32_t wish = kNoWish;
      static_cast<CChore*>(chores->NthItem(i))->Perform(&wish);
      sleep = std::min(sleep, wish);
    }
  }
  CATCH(code) {
    chores->Dispose();
    RERAISE;
  }
  ENDTRY
  chores->Dispose();
  gSleepTime = sleep;
}
