/*
 * Checks the memory helpers in their two styles: CanFail calls return null or leave an error,
 * OrFail calls raise memFullErr. Around each CanFail call the application's memory mode is
 * switched through gMemoryModeHooks, which ModeRecorder replaces to log the requests.
 * TBFailAllocations makes chosen allocations fail, and TBLiveBlocks shows whether blocks were
 * released.
 */
#include <gtest/gtest.h>

#include <vector>

#include "TestSupport.h"
#include "foundation/Failure.h"
#include "foundation/MemoryUtils.h"
#include "toolbox/memory/MacMemory.h"

namespace {

// Stands in for the application's memory mode: records every request.
struct ModeRecorder {
  // Static because the hooks are lambdas without captures and can reach no particular recorder;
  // the constructor therefore resets both members.
  static inline Boolean mode = false;
  static inline std::vector<Boolean> requests;
  ModeRecorder() {
    mode = false;
    requests.clear();
    gMemoryModeHooks = {[] { return mode; }, [](Boolean canFail) {
                          requests.push_back(canFail);
                          mode = canFail;
                        }};
  }
  // Takes the hooks out again so that later tests run without an application.
  ~ModeRecorder() { gMemoryModeHooks = {}; }
};

TEST(SetAllocation, WithoutAnApplicationNothingChanges) {
  EXPECT_FALSE(SetAllocation(true));
  ModeRecorder recorder;
  EXPECT_FALSE(SetAllocation(true));
  // SetAllocation returns the mode it replaced: true here, set by the call before.
  EXPECT_TRUE(SetAllocation(false));
  EXPECT_EQ(ModeRecorder::requests, (std::vector<Boolean>{true, false}));
}

// Each CanFail call switches the mode on for the call and puts back what
// it found, also when the mode was already on.
TEST(CanFail, ModeLastsOneCall) {
  ModeRecorder recorder;
  Handle h = NewHandleCanFail(10);
  ResizeHandleCanFail(h, 20);
  Handle t = NewOrTempHandleCanFail(5);
  // Three calls make two requests each, on and then back off.
  EXPECT_EQ(ModeRecorder::requests, (std::vector<Boolean>{true, false, true, false, true, false}));
  ModeRecorder::mode = true;
  ModeRecorder::requests.clear();
  DisposeHandle(NewHandleCanFail(1));
  // The second request is true because the mode found was on; always switching it off would break
  // nested use.
  EXPECT_EQ(ModeRecorder::requests, (std::vector<Boolean>{true, true}));
  DisposeHandle(h);
  DisposeHandle(t);
}

TEST(CanFail, ReturnsNullAndOrFailRaises) {
  TBFailAllocations(0, 1);
  EXPECT_EQ(NewHandleCanFail(8), nullptr);
  EXPECT_EQ(MemError(), memFullErr);

  struct Case {
    const char* name;
    void (*call)();
  } cases[] = {
      {"NewHandleOrFail", [] { NewHandleOrFail(8); }},
      {"NewOrTempHandleOrFail", [] { NewOrTempHandleOrFail(8); }},
      {"NewPtrClearOrFail", [] { NewPtrClearOrFail(8); }},
  };
  for (const Case& c : cases) {
    // Two failures are needed because NewOrTempHandleOrFail turns to temporary memory after the
    // heap fails. The other calls raise at the first one, and what is left is cleared after the
    // loop.
    TBFailAllocations(0, 2);
    EXPECT_EQ(CaughtCode(c.call), memFullErr) << c.name;
  }
  TBFailAllocations(-1, 0);

  Handle h = NewHandleOrFail(4);
  **h = 'q';
  TBFailAllocations(0, 1);
  EXPECT_EQ(CaughtCode([&] { ResizeHandleOrFail(h, 400); }), memFullErr);
  // A failed resize leaves the block at its old size, with its contents copied below.
  EXPECT_EQ(GetHandleSize(h), 4);
  TBFailAllocations(0, 1);
  EXPECT_EQ(CaughtCode([&] { CopyHandleOrFail(h); }), memFullErr);
  // The single armed failure was used up by the copy above, so this one succeeds.
  Handle copy = CopyHandleOrFail(h);
  EXPECT_NE(copy, h);
  EXPECT_EQ(**copy, 'q');
  DisposeHandle(copy);
  DisposeHandle(h);

  Ptr p = NewPtrClearOrFail(16);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(p[i], 0);
  __ForgetPtr(&p);
  EXPECT_EQ(p, nullptr);
}

TEST(CanFail, TemporaryMemoryStandsInWhenTheHeapIsFull) {
  // Only the heap attempt fails, so the block comes from temporary memory; the next request finds
  // the heap working again.
  TBFailAllocations(0, 1);
  Handle h = NewOrTempHandleCanFail(100);
  ASSERT_NE(h, nullptr);
  EXPECT_TRUE(IsTempHandle(h));
  EXPECT_EQ(GetHandleSize(h), 100);
  DisposeHandle(h);
  h = NewOrTempHandleCanFail(100);
  EXPECT_FALSE(IsTempHandle(h));
  DisposeHandle(h);
}

TEST(CanFail, NegativeSizesAreReportedThenFail) {
  EXPECT_EQ(NewHandleCanFail(-1), nullptr);
  EXPECT_EQ(CaughtCode([] { NewHandleOrFail(-5); }), memFullErr);
  Handle h = NewHandleOrFail(3);
  ResizeHandleCanFail(h, -2);
  EXPECT_EQ(GetHandleSize(h), 3);
  DisposeHandle(h);
  std::vector<std::string> conditions;
  for (const AlertRecord& alert : ScriptedAlerts::log) conditions.push_back(alert.params[0]);
  // Each negative size shows one assertion alert and the call then goes on to fail, leaving the
  // existing handle at 3 bytes.
  EXPECT_EQ(conditions, (std::vector<std::string>{"size >= 0", "size >= 0", "newSize >= 0"}));
}

TEST(Forget, HandlesAndPointers) {
  int32_t blocks = TBLiveBlocks();
  Handle h = nullptr;
  __ForgetHandle(&h);
  h = NewHandle(10);
  __ForgetHandle(&h);
  EXPECT_EQ(h, nullptr);
  char** typed = reinterpret_cast<char**>(NewHandle(4));
  __ForgetHandle(&typed);
  EXPECT_EQ(typed, nullptr);
  Ptr p = nullptr;
  __ForgetPtr(&p);
  // The count covers everything above: null values are accepted, and both handles were really
  // freed, not just set to null.
  EXPECT_EQ(TBLiveBlocks(), blocks);
}

TEST(EqualMem, Ranges) {
  const char a[] = "abcdef", b[] = "abcxef";
  EXPECT_TRUE(EqualMem(a, b, 0));
  EXPECT_TRUE(EqualMem(a, b, 3));
  // The strings first differ at index 3, so 3 bytes compare equal and 4 do not.
  EXPECT_FALSE(EqualMem(a, b, 4));
  EXPECT_TRUE(ScriptedAlerts::log.empty());
  // A null range with a length is reported by an alert and counts as unequal.
  EXPECT_FALSE(EqualMem(a, nullptr, 2));
  EXPECT_EQ(ScriptedAlerts::log.size(), 1u);
}

}  // namespace
