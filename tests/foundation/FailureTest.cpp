/*
 * Exercises the raise-and-handle macros and the alerts built on them. A raise inside a TRY body
 * unwinds to the nearest CATCH part, leaving its code in gLastError, its message in gLastMessage
 * and the handler chain at __cur_buf as it was before the TRY. The alert tests set the last error
 * or script an answer, then read ScriptedAlerts::log to see which alert was shown. Process exit
 * appears here as a ProcessExited exception, so even fatal paths can be checked.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "foundation/Failure.h"

namespace {

// Counts through a pointer to a variable outside the TRY body, so the count outlives the object
// and shows that a raise destroys locals exactly once.
struct Tracker {
  int* destroyed;
  ~Tracker() { ++*destroyed; }
};

TEST(Failure, RaiseReachesHandlerAndRestoresChain) {
  FailInfo* before = __cur_buf;
  int16_t caught = 0;
  int destroyed = 0;
  TRY {
    Tracker t{&destroyed};
    Failure(-43);
  }
  CATCH(code) {
    EXPECT_EQ(__cur_buf, before);  // restored before the catch part runs
    caught = code;
  }
  ENDTRY
  EXPECT_EQ(caught, -43);
  EXPECT_EQ(gLastError, -43);
  EXPECT_EQ(destroyed, 1);
  EXPECT_EQ(__cur_buf, before);
}

TEST(Failure, BodyCompletingNormallyRestoresChain) {
  FailInfo* before = __cur_buf;
  TRY { EXPECT_NE(__cur_buf, before); }
  CATCH(code) { FAIL() << code; }
  ENDTRY
  EXPECT_EQ(__cur_buf, before);
}

TEST(Failure, ReRaiseKeepsLastErrorAndReachesOuterHandler) {
  int16_t outer = 0;
  TRY {
    TRY { Failure(-108, 7); }
    CATCH(code) {
      EXPECT_EQ(code, -108);
      gLastError = 99;  // a re-raise stores nothing
      RERAISE;
    }
    ENDTRY
  }
  CATCH(code) { outer = code; }
  ENDTRY
  EXPECT_EQ(outer, -108);
  EXPECT_EQ(gLastError, 99);
  EXPECT_EQ(gLastMessage, 7);
}

TEST(Failure, RaiseWithoutHandlerUnderflows) {
  FailInfo* saved = __cur_buf;
  // With the chain emptied a raise has no handler to go to and ends the process; the saved chain
  // is put back by hand afterwards.
  __cur_buf = nullptr;
  EXPECT_THROW(Failure(5), ProcessExited);
  __cur_buf = saved;
}

TEST(Failure, BreakFailureEntersDebugger) {
  gBreakFailure = true;
  TRY { Failure(-50); }
  CATCH(code) {}
  ENDTRY
  EXPECT_EQ(gDebuggerEntries, 1);
}

TEST(FailureError, ChoosesMessageByCode) {
  struct Case {
    // -33 gives 13501 itself and -43 gives 13501 + 9 = 13510. The offset is not the distance
    // between the codes, which would be 10.
    int16_t code;
    int32_t message;
  } cases[] = {{5, 38005}, {-43, 13501 + 9}, {-36, 13702}, {-33, 13501}, {-196, 13501 + 22}};
  for (const Case& c : cases) {
    ScriptedAlerts::Reset();
    gLastError = c.code;
    FailureError();
    ASSERT_EQ(ScriptedAlerts::log.size(), 1u);
    EXPECT_EQ(ScriptedAlerts::log[0].alertID, 180);
    EXPECT_EQ(ScriptedAlerts::log[0].message, c.message) << c.code;
    EXPECT_EQ(ScriptedAlerts::log[0].params[0], std::to_string(c.code));
  }
}

TEST(FailureError, SilentCodes) {
  for (int16_t code : {0, 1}) {
    gLastError = code;
    EXPECT_EQ(FailureError(), code);
  }
  EXPECT_TRUE(ScriptedAlerts::log.empty());
}

TEST(Assertion, ContinueStopAndQuit) {
  // The scripted answer decides the outcome: 3 continues and returns 0, 2 raises failure 1, and 1
  // ends the process.
  ScriptedAlerts::answers = {3};
  EXPECT_EQ(__assertion_failed("x > 0", "/src/foundation/CArray.cpp", 42), 0);
  ASSERT_EQ(ScriptedAlerts::log.size(), 1u);
  EXPECT_EQ(ScriptedAlerts::log[0].alertID, 253);
  EXPECT_EQ(ScriptedAlerts::log[0].params[0], "x > 0");
  EXPECT_EQ(ScriptedAlerts::log[0].params[1], "CArray.cpp");
  EXPECT_EQ(ScriptedAlerts::log[0].params[2], "42");

  ScriptedAlerts::answers = {2};
  int16_t caught = 0;
  TRY { ASSERT(1 == 2); }
  CATCH(code) { caught = code; }
  ENDTRY
  EXPECT_EQ(caught, 1);

  ScriptedAlerts::answers = {1};
  EXPECT_THROW(__assertion_failed("q", "q.cpp", 1), ProcessExited);
}

TEST(CError, ReportsWithoutRaising) {
  CError* error = new CError;
  EXPECT_TRUE(error->CheckOSError(noErr));
  EXPECT_TRUE(ScriptedAlerts::log.empty());
  EXPECT_FALSE(error->CheckOSError(-43));
  EXPECT_EQ(gLastError, -43);
  error->PostAlert(310, 4);
  ASSERT_EQ(ScriptedAlerts::log.size(), 2u);
  EXPECT_EQ(ScriptedAlerts::log[0].message, 13501 + 9);
  EXPECT_EQ(ScriptedAlerts::log[1].alertID, 160);
  // The message number is 310 * 100 + 4.
  EXPECT_EQ(ScriptedAlerts::log[1].message, 31004);
  error->Dispose();
}

TEST(CError, SevereErrorsEndTheProcess) {
  gError = new CError;
  EXPECT_THROW(gError->SevereMacError(-34), ProcessExited);
  CheckResource(reinterpret_cast<Handle>(&gError));  // any non-null handle passes
  EXPECT_THROW(CheckResource(nullptr), ProcessExited);
  // One alert comes from SevereMacError and one from the null resource; the non-null check between
  // them showed none.
  ASSERT_EQ(ScriptedAlerts::log.size(), 2u);
  EXPECT_EQ(ScriptedAlerts::log[1].message, 13501 + 19);
  __ForgetObject(gError);
}

}  // namespace
