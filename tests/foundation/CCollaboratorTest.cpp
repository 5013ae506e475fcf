/*
 * Exercises the two-way link between a provider and its dependents: DependUpon adds an entry to a
 * list on each side, BroadcastChange walks the provider's list, and cancelling or disposing either
 * object takes the link off both. Recorder logs what each dependent is told, and Reactor adds an
 * action run from inside the broadcast, which lets the tests cancel, dispose, rebroadcast or fail
 * midway. Objects are freed through Dispose, and two tests compare live block counts to show that
 * nothing stays allocated.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Recorder.h"
#include "TestSupport.h"
#include "foundation/CList.h"
#include "foundation/Failure.h"
#include "toolbox/memory/MacMemory.h"

namespace {

// A dependent that reacts to a change by running a chosen action.
class Reactor : public Recorder {
 public:
  // While null, the object only records changes.
  void (*action)(Reactor* self, CCollaborator* provider) = nullptr;

  static Reactor* Make(void (*action)(Reactor*, CCollaborator*)) {
    auto* r = new Reactor;
    r->ICollaborator();
    r->action = action;
    return r;
  }
  // The change is recorded before the action runs because the action may dispose this object or
  // raise a failure. Nothing may touch a member after the action returns.
  void ProviderChanged(CCollaborator* provider, int32_t reason, void* info) override {
    Recorder::ProviderChanged(provider, reason, info);
    if (action) action(this, provider);
  }
};

// A list without entries may be a null pointer, which counts as zero here.
int32_t Count(CList* list) { return list ? list->GetNumItems() : 0; }

TEST(CCollaborator, BroadcastReachesDependentsInOrderWithNonNullInfo) {
  Recorder* provider = Recorder::Make();
  Recorder* first = Recorder::Make();
  Recorder* second = Recorder::Make();
  provider->BroadcastChange(7, nullptr);  // no dependents: nothing
  first->DependUpon(provider);
  second->DependUpon(provider);
  first->DependUpon(provider);  // held twice
  provider->BroadcastChange(9, nullptr);
  // A dependency held twice is delivered twice, and the null info passed to the broadcast is
  // recorded as {0}.
  EXPECT_EQ(first->changes, (std::vector<Change>{{provider, 9, {0}}, {provider, 9, {0}}}));
  EXPECT_EQ(second->changes, (std::vector<Change>{{provider, 9, {0}}}));
  // Cancelling takes away one entry per call: the provider goes from three dependents to two, and
  // first from two providers to one.
  first->CancelDependency(provider);
  EXPECT_EQ(Count(provider->itsDependents), 2);
  EXPECT_EQ(Count(first->itsProviders), 1);
  for (Recorder* r : {first, second, provider}) r->Dispose();
}

TEST(CCollaborator, ListsComeAndGo) {
  int32_t blocks = TBLiveBlocks();
  Recorder* provider = Recorder::Make();
  Recorder* dependent = Recorder::Make();
  EXPECT_EQ(provider->itsDependents, nullptr);
  dependent->DependUpon(provider);
  ASSERT_NE(provider->itsDependents, nullptr);
  dependent->CancelDependency(provider);
  EXPECT_EQ(provider->itsDependents, nullptr);
  EXPECT_EQ(dependent->itsProviders, nullptr);
  dependent->DependUpon(provider);
  EXPECT_EQ(Count(provider->itsDependents), 1);
  auto* copy = static_cast<Recorder*>(provider->Copy());
  EXPECT_EQ(copy->itsDependents, nullptr);
  EXPECT_EQ(copy->itsProviders, nullptr);
  copy->Dispose();
  // The link is still in place here, so the block count below also covers a provider that goes
  // before its dependent.
  provider->Dispose();
  dependent->Dispose();
  EXPECT_EQ(TBLiveBlocks(), blocks);
}

TEST(CCollaborator, DisposingEitherSideRemovesTheLinkFromBoth) {
  Recorder* provider = Recorder::Make();
  Recorder* dependent = Recorder::Make();
  Recorder* other = Recorder::Make();
  dependent->DependUpon(provider);
  dependent->DependUpon(other);
  provider->Dispose();
  EXPECT_EQ(Count(dependent->itsProviders), 1);
  EXPECT_FALSE(dependent->itsProviders->Includes(provider));
  dependent->Dispose();
  EXPECT_EQ(other->itsDependents, nullptr);
  other->Dispose();
}

// A dependent that cancels its dependency, or is disposed, while it is
// being told of a change: both sides forget the link, the rest of the
// broadcast goes on, and nothing is left pointing at a freed object.
TEST(CCollaborator, DependentsMayLeaveDuringABroadcast) {
  Recorder* provider = Recorder::Make();
  Reactor* leaver = Reactor::Make([](Reactor* self, CCollaborator* p) { self->CancelDependency(p); });
  // The quitter frees itself during the first broadcast, so the pointer must not be used after
  // that, not even in the cleanup at the end.
  Reactor* quitter = Reactor::Make([](Reactor* self, CCollaborator*) { self->Dispose(); });
  Recorder* stayer = Recorder::Make();
  leaver->DependUpon(provider);
  quitter->DependUpon(provider);
  stayer->DependUpon(provider);
  provider->BroadcastChange(1, nullptr);
  EXPECT_TRUE(AssertionsShown().empty());
  EXPECT_EQ(leaver->changes.size(), 1u);
  EXPECT_EQ(stayer->changes.size(), 1u);
  EXPECT_EQ(leaver->itsProviders, nullptr);
  EXPECT_EQ(Count(provider->itsDependents), 1);
  EXPECT_EQ(provider->itsDependents->FirstItem(), stayer);
  provider->BroadcastChange(2, nullptr);
  EXPECT_EQ(leaver->changes.size(), 1u);
  EXPECT_EQ(stayer->changes.size(), 2u);
  stayer->CancelDependency(provider);
  EXPECT_EQ(provider->itsDependents, nullptr);
  for (Recorder* r : {provider, stayer}) r->Dispose();
  leaver->Dispose();
}

// A dependent that leaves during a nested broadcast of the same provider
// is removed once the outer broadcast ends.
TEST(CCollaborator, NestedBroadcasts) {
  // Static so that the lambda can reach it without a capture, which it needs to convert to a plain
  // function pointer.
  static Recorder* provider;
  provider = Recorder::Make();
  Reactor* echo = Reactor::Make([](Reactor* self, CCollaborator*) {
    // Only the first change is echoed; without this test the broadcast would recurse without end.
    if (self->changes.size() == 1) provider->BroadcastChange(2, nullptr);
  });
  Reactor* leaver = Reactor::Make([](Reactor* self, CCollaborator* p) { self->CancelDependency(p); });
  echo->DependUpon(provider);
  leaver->DependUpon(provider);
  provider->BroadcastChange(1, nullptr);
  EXPECT_EQ(echo->changes.size(), 2u);
  // Echo comes first in the list and sends 2 while 1 is still being delivered. The leaver gets 2
  // and cancels, so the outer broadcast passes it over and it never sees 1.
  EXPECT_EQ(leaver->changes, (std::vector<Change>{{provider, 2, {0}}}));
  EXPECT_EQ(Count(provider->itsDependents), 1);
  provider->Dispose();
  echo->Dispose();
  leaver->Dispose();
}

// Failing each allocation of DependUpon in turn leaves either a link on both
// sides or none, and nothing allocated behind.
TEST(CCollaborator, DependUponFailsWhole) {
  // Each round lets one more allocation succeed, and the loop ends at the first n that DependUpon
  // completes without failing.
  for (int32_t n = 0;; ++n) {
    int32_t blocks = TBLiveBlocks();
    Recorder* provider = Recorder::Make();
    Recorder* dependent = Recorder::Make();
    // Armed only after both objects exist, so that n counts from the first allocation DependUpon
    // makes.
    TBFailAllocations(n, 1);
    int16_t caught = 0;
    TRY { dependent->DependUpon(provider); }
    CATCH(code) { caught = code; }
    ENDTRY
    TBFailAllocations(-1, 0);
    EXPECT_EQ(Count(dependent->itsProviders), Count(provider->itsDependents)) << n;
    EXPECT_EQ(Count(provider->itsDependents), caught ? 0 : 1) << n;
    provider->Dispose();
    EXPECT_EQ(dependent->itsProviders, nullptr);
    dependent->Dispose();
    EXPECT_EQ(TBLiveBlocks(), blocks) << n;
    if (!caught) break;
    EXPECT_EQ(caught, memFullErr);
  }
}

TEST(CCollaborator, FailureInADependentPassesThrough) {
  Recorder* provider = Recorder::Make();
  Reactor* failing = Reactor::Make([](Reactor*, CCollaborator*) { Failure(-36); });
  Reactor* leaver = Reactor::Make([](Reactor* self, CCollaborator* p) { self->CancelDependency(p); });
  // The leaver must be added first: it has then already cancelled when the failure cuts the
  // broadcast short.
  leaver->DependUpon(provider);
  failing->DependUpon(provider);
  int16_t caught = 0;
  TRY { provider->BroadcastChange(30, nullptr); }
  CATCH(code) { caught = code; }
  ENDTRY
  EXPECT_EQ(caught, -36);
  EXPECT_EQ(Count(provider->itsDependents), 1);  // the leaver is gone all the same
  failing->action = nullptr;
  provider->BroadcastChange(40, nullptr);
  // Both changes are there: 30 was recorded before its action failed, and 40 arrives with the
  // action cleared.
  EXPECT_EQ(failing->changes.size(), 2u);
  provider->Dispose();
  failing->Dispose();
  leaver->Dispose();
}

}  // namespace
