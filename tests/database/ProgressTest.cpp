/*
 * Drives a CGameIndex through BeginOperation, ShowProgress and EndOperation and checks what comes
 * out: progress reports, alerts and the index's own operation flags. The fixture opens an empty
 * index for each test. In the collected reports, done is -1 for the start, the item's number
 * during the work and -2 for the end. The tests set the clock through ticks and tickStep, so
 * throttling doesn't depend on real time.
 */
#include "DatabaseTestSupport.h"
#include "TestSupport.h"

namespace {

class Progress : public HookedTest {
 protected:
  // Declared before db and so destroyed after it: the folder outlasts the object working in it.
  TempFolder dir;
  TestGameFormat db;

  void SetUp() override {
    HookedTest::SetUp();
    db.Open(dir.Spec("games.pgn"));
    db.index->LoadIndex();  // empty: a new index, ready
  }
  void TearDown() override {
    db.Close();
    HookedTest::TearDown();
  }
};

TEST_F(Progress, OneItemReportsStartItemAndEnd) {
  CGameIndex* x = db.index;
  x->BeginOperation(kOpSearch, 1);
  x->ShowProgress(kOpSearch, 0, 1);
  x->EndOperation(kOpSearch, 1);
  ASSERT_EQ(reports.size(), 3u);
  EXPECT_EQ(reports[0].done, -1);
  EXPECT_EQ(reports[1].done, 0);
  EXPECT_EQ(reports[2].done, -2);
  EXPECT_EQ(reports[2].total, 1);
  EXPECT_EQ(eventSteps, 1);
  EXPECT_FALSE(x->opRunning);
  EXPECT_EQ(x->opKind, 0);
}

TEST_F(Progress, ThrottledByTheClockAndTheBackground) {
  CGameIndex* x = db.index;
  // Every clock read advances it by `step` ticks.
  struct Case {
    bool background;
    uint32_t step;
    size_t itemReports;  // of 100 items
  };
  // With a step of 1, 100 items give 10 reports in the foreground, about one per ten ticks, and 20
  // in the background. A clock that stands still lets one item through; steps of 10 let all 100
  // through.
  const Case cases[] = {{false, 0, 1}, {false, 1, 10}, {true, 1, 20}, {false, 10, 100}};
  for (const Case& c : cases) {
    reports.clear();
    ticks = 0;
    tickStep = c.step;
    // The clock goes back to 0 for each case; the last report's tick goes with it, or it would lie
    // ahead of the clock.
    x->lastProgressTick = 0;
    gDatabaseHooks.inBackground = [&c] { return c.background; };
    x->BeginOperation(kOpSort, 100);
    for (int i = 0; i < 100; ++i) x->ShowProgress(kOpSort, i, 100);
    x->EndOperation(kOpSort, 100);
    EXPECT_EQ(reports.size() - 2, c.itemReports) << c.background << " step " << c.step;
    EXPECT_EQ(reports.back().done, -2);
  }
}

TEST_F(Progress, CancelIsPolledWithoutAWindow) {
  gDatabaseHooks.showProgress = nullptr;
  cancelAfterSteps = 3;
  // Ten ticks per read get each item past the throttle.
  tickStep = 10;
  CGameIndex* x = db.index;
  x->BeginOperation(kOpSearch, 50);
  int done = 0;
  for (; done < 50; ++done) {
    x->ShowProgress(kOpSearch, done, 50);
    if (x->cancelRequested) break;
  }
  x->EndOperation(kOpSearch, done);
  // The break skips ++done, so 3 means that the fourth call, for item 3, saw the request.
  EXPECT_EQ(done, 3);
  cancelAfterSteps = -1;
  x->BeginOperation(kOpSearch, 50);  // a new operation forgets the request
  EXPECT_FALSE(x->cancelRequested);
  x->EndOperation(kOpSearch, 0);
}

TEST_F(Progress, SkippedDuplicatesAlert) {
  std::vector<std::pair<int32_t, int32_t>> alerts;
  gDatabaseHooks.alert = [&alerts](int16_t id, int32_t message, int32_t param) {
    EXPECT_EQ(id, 160);
    alerts.push_back({message, param});
  };
  gDatabasePrefs.duplicateOptions = 0x100;
  CGameIndex* x = db.index;
  for (int skipped : {2, 1, 0}) {
    x->BeginOperation(kOpAdd, 10);
    x->dupSkipped = skipped;
    x->EndOperation(kOpAdd, 10);
  }
  gDatabasePrefs.duplicateOptions = 0;
  x->BeginOperation(kOpAdd, 10);
  x->dupSkipped = 2;
  x->EndOperation(kOpAdd, 10);
  ASSERT_EQ(alerts.size(), 2u);
  // Several skipped games and a single one have different messages. Neither a count of 0 nor the
  // last run, with the option off, adds an alert.
  EXPECT_EQ(alerts[0], std::make_pair(40001, 2));
  EXPECT_EQ(alerts[1], std::make_pair(40003, 1));
}

TEST_F(Progress, EndShowsNoCountBelowZero) {
  CGameIndex* x = db.index;
  for (int32_t count : {-3, 0, 4}) {
    x->BeginOperation(kOpAdd, 10);
    x->dupSkipped = 3;
    x->EndOperation(kOpAdd, count);
    ASSERT_EQ(reports.back().done, -2);
    // The skipped duplicates aren't subtracted: a count of 4 with 3 skipped still shows 4.
    EXPECT_EQ(reports.back().total, std::max(count, 0));
  }
}

TEST_F(Progress, FailureEndsTheWritingOperation) {
  CGameIndex* x = db.index;
  int16_t code = CaughtCode([x] {
    x->BeginOperation(kOpPaste, 5);
    EXPECT_TRUE(x->doingUpdate);
    TRY { Failure(-34); }
    CATCH(code) {
      // Has to come before RERAISE, which leaves the block: otherwise doingUpdate and opRunning
      // would stay set.
      x->EndOperation(kOpPaste, 0);
      RERAISE;
    }
    ENDTRY
  });
  EXPECT_EQ(code, -34);
  EXPECT_FALSE(x->doingUpdate);
  EXPECT_FALSE(x->opRunning);
  x->BeginOperation(kOpPaste, 1);  // accepts the next operation
  EXPECT_TRUE(x->doingUpdate);
  x->EndOperation(kOpPaste, 1);
}

}  // namespace
