// The application's start-up, its event loop and quitting, driven by
// scripted input on the headless host.
#include "AppTestSupport.h"
#include "framework/CClipboard.h"
#include "foundation/Failure.h"
#include "framework/CBartender.h"
#include "framework/CChore.h"
#include "framework/CDecorator.h"
#include "framework/CDesktop.h"
#include "framework/CSwitchboard.h"
#include "framework/CTask.h"
#include "toolbox/events/KeyCodes.h"

namespace {

// Drives a whole application on the headless host. Tests queue clicks, keys and waits in `host`,
// then either let Run work through them or take single steps with Process1Event, Idle and Quit.
// The results are read back from app->log, ScriptedAlerts::log and globals such as gSleepTime and
// gDesktop. Each script given to Run ends with Command-Q, because the loop goes on until the
// application quits.
class ApplicationTest : public AppTest {};

// Wishes a sleep time at every idle step.
class SleepyChore : public CChore {
  DECLARE_CLASS(SleepyChore)

 public:
  int32_t wish = 0;
  void Perform(int32_t* maxSleep) override {
    // Only ever lowers the value, so that several chores leave the least wish whatever order they
    // run in.
    if (wish < *maxSleep) *maxSleep = wish;
  }
};
REGISTER_CLASS(SleepyChore, CChore);

TEST_F(ApplicationTest, StartUpMakesTheSingleInstances) {
  EXPECT_EQ(gApplication, app);
  // With no document open the application itself is the gopher, so commands start and end there.
  EXPECT_EQ(gGopher, app);
  EXPECT_NE(gDesktop, nullptr);
  EXPECT_NE(gDecorator, nullptr);
  EXPECT_NE(gBartender, nullptr);
  EXPECT_NE(gError, nullptr);
  EXPECT_NE(app->itsSwitchboard, nullptr);
  EXPECT_NE(app->rainyDay, nullptr);
  EXPECT_EQ(app->GetPhase(), 0);
  EXPECT_TRUE(app->running);
  EXPECT_EQ(gSleepTime, 0);
  EXPECT_EQ(gSystem.flags, 0x04 | 0x08 | kSystemAppearance | kSystemAquaMenus) << "what the layer's Gestalt answers";
  EXPECT_EQ(gSystem.flags2, kSystemNavigation);
  EXPECT_EQ(gSystem.scriptCount, 1);
  // The version is binary-coded decimal: 0x1039 reads as 10.3.9.
  EXPECT_EQ(gSystem.systemVersion, 0x1039);
  EXPECT_EQ(gBartender->FindMacMenu(kFileMenu), GetMenuHandle(kFileMenu)) << "the bar's menus are in the menu list";
}

TEST_F(ApplicationTest, TheIdleStepSleepsAsLongAsTheLeastWish) {
  EventRecord null{};
  app->Idle(&null);
  EXPECT_EQ(gSleepTime, CApplication::cMaxSleepTime) << "nobody wishes less";

  auto* chore = new SleepyChore;
  chore->wish = 7;
  app->AssignIdleChore(chore);
  EXPECT_EQ(gSleepTime, 0) << "assigning a chore makes the next wait a poll";
  app->Idle(&null);
  EXPECT_EQ(gSleepTime, 7);
  // Cancelling only takes the chore off the idle list. It still belongs to the test, which
  // disposes it, unlike an urgent chore, which the application disposes after its run.
  app->CancelIdleChore(chore);
  chore->Dispose();

  // A mouse-moved event runs the idle step like a null event.
  gSleepTime = 0;
  // An osEvt carries its kind in the top byte of the message, hence the shift by 24.
  EventRecord moved{osEvt, uintptr_t(mouseMovedMessage) << 24, 0, {}, 0};
  app->itsSwitchboard->DispatchEvent(&moved);
  EXPECT_EQ(gSleepTime, CApplication::cMaxSleepTime);
}

TEST_F(ApplicationTest, RunOpensFromTheMenuAndQuitsByKey) {
  host.ScriptWait(2);
  // The release over the item is queued before Run starts, because the press, the menu tracking
  // and the release all happen inside the loop.
  host.MouseDown(MenuTitle(1));
  host.ScriptWait(2);
  host.MouseUp(MenuItemPoint(1, gBartender->FindMacMenu(kFileMenu), 1));  // New
  host.ScriptWait(2);
  host.TypeChar('q', cmdKey);
  app->Run();
  EXPECT_EQ(app->GetPhase(), 2);
  EXPECT_FALSE(app->running);
  // Command 2 comes from New and command 1 from Command-Q. By then the new document is the start
  // of the chain, so it logs command 1 first and passes it up; the application then closes it
  // while quitting.
  EXPECT_EQ(app->log, (std::vector<std::string>{"app:command 2", "doc1:command 1", "app:command 1", "doc1:closed"}));
  EXPECT_EQ(gDesktop->NumWindows(), 1);  // the clipboard's, hidden
  EXPECT_FALSE(gClipboard->GetWindow()->IsVisible());
  EXPECT_EQ(host.PendingInput(), 0u);
}

TEST_F(ApplicationTest, FailureInAnEventIsReported) {
  host.TypeChar('f', cmdKey);
  host.ScriptWait(2);
  host.TypeChar('p', cmdKey);  // Ping: Command-key item with a space before its "#"
  host.ScriptWait(2);
  host.TypeChar('q', cmdKey);
  app->Run();
  // One alert for three commands, and the later ones still arrive: a failure costs only the event
  // it happened in, not the loop.
  ASSERT_EQ(ScriptedAlerts::log.size(), 1u);
  EXPECT_EQ(ScriptedAlerts::log[0].alertID, 180);
  EXPECT_EQ(app->log, (std::vector<std::string>{"app:command 1001", "app:command 1000", "app:command 1"}));
  EXPECT_EQ(gLastError, 0) << "cleared after each step";
}

TEST_F(ApplicationTest, ASilentFailureEndsTheEventWithoutAnAlert) {
  struct Jumper : CChore {
    void Perform(int32_t*) override { gApplication->JumpToEventLoop(); }
  };
  // The jump leaves the chore in the middle of a step. The queued quit key must still get through,
  // otherwise Run would not return.
  app->AssignUrgentChore(new Jumper);
  host.TypeChar('q', cmdKey);
  app->Run();
  EXPECT_TRUE(ScriptedAlerts::log.empty());
  EXPECT_EQ(app->log, (std::vector<std::string>{"app:command 1"}));
}

TEST_F(ApplicationTest, QuittingClosesFromTheFrontAndStopsAtARefusal) {
  TestDocument* back = NewDocument("back");
  // The document made last is in front, so it is the first one that Quit closes.
  TestDocument* front = NewDocument("front");
  back->refuses = true;
  EXPECT_FALSE(app->Quit());
  EXPECT_TRUE(app->running);
  // A refusal stops the quit but does not undo it: "front" is already closed, and the second Quit
  // has only "back" left to ask.
  EXPECT_EQ(app->log, (std::vector<std::string>{"front:closed", "back:refused"}));
  back->refuses = false;
  EXPECT_TRUE(app->Quit());
  EXPECT_FALSE(app->running);
  (void)front;
}

TEST_F(ApplicationTest, AQuitThatMakesNoProgressStopsInsteadOfLooping) {
  TestDocument* stuck = NewDocument("stuck");
  // The document agrees to close, yet its window stays on top. A loop that merely repeats while
  // windows remain would spin here, so Quit has to give up and return false.
  stuck->agreesButStays = true;
  EXPECT_FALSE(app->Quit());
  EXPECT_TRUE(app->running);
  EXPECT_EQ(gDesktop->GetTopWindow(), stuck->GetWindow());
}

TEST_F(ApplicationTest, UrgentChoresRunAfterTheStep) {
  struct Counting : CChore {
    int* count;
    bool again;
    Counting(int* c, bool a) : count(c), again(a) {}
    void Perform(int32_t*) override {
      ++*count;
      // The chained chore gets again = false, so the chain ends after two runs. It is added while
      // the urgent chores are being performed and must wait for the next step, which is why the
      // count is 1 and then 2.
      if (again) gApplication->AssignUrgentChore(new Counting(count, false));
    }
  };
  int count = 0;
  app->AssignUrgentChore(new Counting(&count, true));
  host.ScriptWait(1);
  host.MouseMove(Point{300, 300});
  app->Process1Event();
  EXPECT_EQ(count, 1);
  app->Process1Event();
  EXPECT_EQ(count, 2);
}

// Tasks that no document keeps end at the application, which keeps the
// last one until the end of the loop step; a newer task replaces it at once.
TEST_F(ApplicationTest, TasksReachingTheApplicationLastOneStep) {
  // Counts disposals through a pointer to the test's own variable, which stays readable after the
  // task is gone.
  struct CountedTask : CTask {
    int* disposals;
    explicit CountedTask(int* d) : disposals(d) {}
    void Dispose() override {
      ++*disposals;
      CTask::Dispose();
    }
  };
  int disposals = 0;
  auto* first = new CountedTask(&disposals);
  auto* second = new CountedTask(&disposals);
  app->Notify(first);
  // Handing over the task already held must not dispose it, or lastTask would point at a dead
  // object.
  app->NotifyClean(first);
  EXPECT_EQ(disposals, 0) << "the same task again is kept";
  // From here on `first` is disposed and must not be used; only `second` is still alive.
  app->NotifyClean(second);
  EXPECT_EQ(disposals, 1) << "the newer task replaces the older";
  EXPECT_EQ(app->lastTask, second);
  host.ScriptWait(1);
  app->Process1Event();
  EXPECT_EQ(disposals, 2) << "the step ends with the task";
  EXPECT_EQ(app->lastTask, nullptr);
}

}  // namespace
