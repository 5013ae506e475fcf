/*
 * Checks how things travel along a chain of pane, window, director and application. Commands and
 * keys climb it until someone handles them, menu updates run down it, and a change of gopher is
 * announced up it. All of them write into one shared log, and comparing the whole log checks the
 * order as well as who was not reached.
 */
#include <gtest/gtest.h>

#include "ChainTestSupport.h"

namespace {

using Log = std::vector<std::string>;

class ChainOfCommandTest : public ChainTest {
 protected:
  LoggingBureaucrat* director = nullptr;
  LoggingBureaucrat* window = nullptr;
  LoggingBureaucrat* pane = nullptr;

  void SetUp() override {
    ChainTest::SetUp();
    director = Make(app, "director");
    window = Make(director, "window");
    pane = Make(window, "pane");
  }
  void TearDown() override {
    // Goes from the bottom up, so that no supervisor is disposed before those below it. All three
    // are disposed here, so a test that disposes one must put a new one in its place.
    pane->Dispose();
    window->Dispose();
    director->Dispose();
    ChainTest::TearDown();
  }
};

TEST_F(ChainOfCommandTest, CommandsAndKeysClimbUntilHandled) {
  director->handledCommand = 7;
  pane->DoCommand(7);
  // The director handles command 7, so the application does not see it.
  EXPECT_EQ(log, (Log{"pane:command 7", "window:command 7", "director:command 7"}));

  log.clear();
  pane->DoCommand(12);  // nobody's: dropped at the application
  EXPECT_EQ(log, (Log{"pane:command 12", "window:command 12", "director:command 12", "app:command 12"}));

  log.clear();
  EventRecord event{};
  window->DoKeyDown('x', 7, &event);
  EXPECT_EQ(log, (Log{"window:key x", "director:key x"}));  // the application ignores keys
}

TEST_F(ChainOfCommandTest, MenuUpdatesRunFromTheTopDown) {
  pane->UpdateMenus();
  // Each level calls its supervisor before noting itself, so the pane comes last.
  EXPECT_EQ(log, (Log{"app:menus", "director:menus", "window:menus", "pane:menus"}));
}

TEST_F(ChainOfCommandTest, BecomingTheGopherIsBroadcastUpTheChainOnce) {
  ASSERT_TRUE(window->BecomeGopher(true));
  ASSERT_TRUE(pane->BecomeGopher(true));
  EXPECT_EQ(gGopher, pane);
  // The window let go (2), then the pane took over (1); supervisors hear of
  // both without being dependents.
  EXPECT_EQ(log, (Log{"director:changed window 1", "director:changed window 2", "window:changed pane 1",
                      "director:changed pane 1"}));

  log.clear();
  // A nonzero value shows that asking for a role already held still resets the sleep time, though
  // nothing is broadcast.
  gSleepTime = 40;
  EXPECT_TRUE(pane->BecomeGopher(true));
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(gSleepTime, 0);
}

TEST_F(ChainOfCommandTest, ARefusingGopherKeepsTheRole) {
  ASSERT_TRUE(pane->BecomeGopher(true));
  // The current gopher has to agree before anything changes, so a refusal leaves neither a new
  // gopher nor an announcement.
  pane->refusesToLeave = true;
  log.clear();
  EXPECT_FALSE(director->BecomeGopher(true));
  EXPECT_EQ(gGopher, pane);
  EXPECT_TRUE(log.empty());
}

TEST_F(ChainOfCommandTest, DisposingTheGopherHandsTheRoleUp) {
  ASSERT_TRUE(pane->BecomeGopher(true));
  pane->Dispose();
  // Replaces the disposed pane for TearDown.
  pane = Make(window, "pane");
  EXPECT_EQ(gGopher, window);

  // Even a gopher that refuses to let go leaves no stale gopher behind.
  window->refusesToLeave = true;
  window->Dispose();
  window = Make(director, "window");
  EXPECT_EQ(gGopher, director);
}

}  // namespace
