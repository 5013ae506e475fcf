/*
 * Checks the application's two lists of chores by calling Idle and PerformUrgents directly,
 * without an event loop. Idle chores run at every pass until cancelled and remain the test's to
 * dispose. Urgent chores run once and are disposed by the application, whether they succeed, fail
 * or never get their turn. Each test passes its behaviour in as a function and counts disposals in
 * a local variable, which has to outlive the chore.
 */
#include <gtest/gtest.h>

#include <functional>

#include "ChainTestSupport.h"
#include "foundation/CList.h"
#include "foundation/Failure.h"
#include "framework/CChore.h"

namespace {

using Log = std::vector<std::string>;

// Runs a test-supplied action; counts its disposal.
class ScriptedChore : public CChore {
  DECLARE_CLASS(ScriptedChore)

 public:
  std::function<void(int32_t*)> action;
  // Null when the test does not count disposals.
  int* disposals = nullptr;

  void Perform(int32_t* maxSleep) override { action(maxSleep); }
  void Dispose() override {
    if (disposals) ++*disposals;
    CChore::Dispose();
  }
};

ScriptedChore* MakeChore(std::function<void(int32_t*)> action, int* disposals = nullptr) {
  auto* chore = new ScriptedChore;
  chore->action = std::move(action);
  chore->disposals = disposals;
  return chore;
}

using ChoresTest = ChainTest;

TEST_F(ChoresTest, IdleSleepIsTheLeastWishCappedAtTenSeconds) {
  app->Idle(nullptr);
  // Sleep is measured in ticks, 60 to the second, so 600 is ten seconds.
  EXPECT_EQ(gSleepTime, 600);

  ScriptedChore* clock = MakeChore([](int32_t* sleep) { *sleep = 30; });
  app->AssignIdleChore(clock);
  EXPECT_EQ(gSleepTime, 0);  // assigning makes the next wait poll
  app->Idle(nullptr);
  EXPECT_EQ(gSleepTime, 30);

  // A bureaucrat on the chain from the gopher up wishes less.
  LoggingBureaucrat* pane = Make(app, "pane");
  pane->sleepWish = 12;
  ASSERT_TRUE(pane->BecomeGopher(true));
  // The pane is now the gopher, so its wish of 12 beats the clock's 30.
  app->Idle(nullptr);
  EXPECT_EQ(gSleepTime, 12);

  // Disposing the pane hands the role of gopher back to the application, and with the clock
  // cancelled too no wish is left below the cap.
  pane->Dispose();
  app->CancelIdleChore(clock);
  clock->Dispose();
  app->Idle(nullptr);
  EXPECT_EQ(gSleepTime, 600);
}

TEST_F(ChoresTest, AChoreCancellingItselfLeavesTheOthersOfThePass) {
  int runs = 0;
  ScriptedChore* first = nullptr;
  // `first` is captured by reference because it gets its value only after the function has been
  // built.
  first = MakeChore([&](int32_t*) {
    ++runs;
    app->CancelIdleChore(first);
  });
  ScriptedChore* second = MakeChore([&](int32_t*) { ++runs; });
  app->AssignIdleChore(first);
  app->AssignIdleChore(second);
  app->Idle(nullptr);
  // The second chore must still run in this pass. A plain walk by index would skip it, because
  // removing the first moves it into the place just visited.
  EXPECT_EQ(runs, 2);
  app->Idle(nullptr);
  EXPECT_EQ(runs, 3);  // only the second is left
  app->CancelIdleChore(second);
  first->Dispose();
  second->Dispose();
}

TEST_F(ChoresTest, UrgentChoresRunOnceAndChainedOnesWaitForTheNextStep) {
  int disposals = 0;
  app->AssignUrgentChore(MakeChore(
      [&](int32_t* sleep) {
        log.push_back("first");
        *sleep = 0;  // ignored
        app->AssignUrgentChore(MakeChore([&](int32_t*) { log.push_back("second"); }, &disposals));
      },
      &disposals));
  app->PerformUrgents();
  // The chore added during the pass is not run by it; otherwise a chore that keeps chaining could
  // hold up the event loop for good.
  EXPECT_EQ(log, (Log{"first"}));
  EXPECT_EQ(disposals, 1);
  app->PerformUrgents();
  EXPECT_EQ(log, (Log{"first", "second"}));
  EXPECT_EQ(disposals, 2);
  app->PerformUrgents();
  EXPECT_EQ(log.size(), 2u);
}

TEST_F(ChoresTest, AFailingUrgentChoreIsStillDisposed) {
  int disposals = 0;
  app->AssignUrgentChore(MakeChore([](int32_t*) { Failure(-50); }, &disposals));
  // The failure is passed on to the caller, but only after the chore has been cleaned up.
  TRY { app->PerformUrgents(); }
  CATCH(code) { EXPECT_EQ(code, -50); }
  ENDTRY
  EXPECT_EQ(disposals, 1);
  // The failed chore is off the list as well, so the next step cannot run a disposed object.
  EXPECT_EQ(app->itsUrgentChores->GetNumItems(), 0);
}

TEST_F(ChoresTest, UrgentChoresNeverRunAreDisposedWithTheApplication) {
  int disposals = 0;
  app->AssignUrgentChore(MakeChore([](int32_t*) {}, &disposals));
  app->Dispose();
  EXPECT_EQ(disposals, 1);
  // TearDown disposes `app`, so it needs a live application again.
  app = new TestApplication;
  app->Init(&log);
}

}  // namespace

REGISTER_CLASS(ScriptedChore, CChore);
