/*
 * Exercises handles and pointer blocks through their sizes, contents, lock state, error codes and
 * the count of live blocks. MemError reports on the latest call, so it is read straight after the
 * call in question. The counting tests take the number of live blocks at their start and compare
 * against that, so blocks that other code holds do not matter.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

#include "toolbox/memory/MacMemory.h"

namespace {

TEST(MacMemory, HandlesGrowShrinkAndKeepTheirContents) {
  Handle h = NewHandle(0);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(GetHandleSize(h), 0);
  for (Size n = 1; n <= 5000; ++n) {  // one byte at a time
    SetHandleSize(h, n);
    // The next line goes through h again on each round, because growing may move the block and
    // leave an older pointer stale.
    ASSERT_EQ(MemError(), noErr);
    (*h)[n - 1] = char(n * 7);
  }
  for (Size n = 1; n <= 5000; ++n) ASSERT_EQ((*h)[n - 1], char(n * 7));
  Ptr before = *h;
  SetHandleSize(h, 10);
  EXPECT_EQ(*h, before);  // shrinking never moves the block
  EXPECT_EQ(GetHandleSize(h), 10);
  SetHandleSize(h, 20);
  // Byte 9 was written when n was 10, hence 10 * 7 = 70; it has to survive both the shrinking to
  // 10 and the growing to 20.
  EXPECT_EQ((*h)[9], char(70));
  SetHandleSize(h, -1);
  EXPECT_EQ(MemError(), memFullErr);
  EXPECT_EQ(GetHandleSize(h), 20);
  DisposeHandle(h);
}

// Lengths past 2 GB - 1 are refused, never cut to their low 32 bits (4 GB
// + 5 would otherwise make a 5-byte block).
TEST(MacMemory, LengthsThatSizeCannotHoldAreRefused) {
  const struct {
    size_t length;
    Size size;
  } cases[] = {{0, 0}, {5, 5}, {0x7FFFFFFF, 0x7FFFFFFF}, {0x80000000u, -1}, {(size_t(1) << 32) + 5, -1},
               {SIZE_MAX, -1}};
  for (const auto& c : cases) EXPECT_EQ(SizeOfLength(c.length), c.size) << c.length;
  // SizeOfLength answers -1 for such a length, and a negative size fails like a full heap, leaving
  // an existing block as it was.
  EXPECT_EQ(NewHandle(SizeOfLength((size_t(1) << 32) + 5)), nullptr);
  EXPECT_EQ(MemError(), memFullErr);
  Handle h = NewHandle(8);
  SetHandleSize(h, SizeOfLength((size_t(1) << 32) + 5));
  EXPECT_EQ(MemError(), memFullErr);
  EXPECT_EQ(GetHandleSize(h), 8);
  DisposeHandle(h);
}

TEST(MacMemory, LockedBlocksDoNotGrow) {
  Handle h = NewHandleClear(8);
  for (Size i = 0; i < 8; ++i) EXPECT_EQ((*h)[i], 0);
  HLock(h);
  int8_t state = HGetState(h);
  EXPECT_TRUE(state & kHandleLockedBit);
  SetHandleSize(h, 64);
  EXPECT_EQ(MemError(), memLockedErr);
  EXPECT_EQ(GetHandleSize(h), 8);
  // A locked block may still shrink, since that does not move it.
  SetHandleSize(h, 4);
  EXPECT_EQ(MemError(), noErr);
  HSetState(h, 0);
  SetHandleSize(h, 64);
  EXPECT_EQ(MemError(), noErr);
  // The saved state brings the lock back without a call to HLock.
  HSetState(h, state);
  EXPECT_EQ(HGetState(h), state);
  HUnlock(h);
  EXPECT_FALSE(HGetState(h) & kHandleLockedBit);
  DisposeHandle(h);
}

TEST(MacMemory, CopiesAndAppends) {
  Handle h = NewHandle(3);
  std::memcpy(*h, "abc", 3);
  Handle copy = h;
  EXPECT_EQ(HandToHand(&copy), noErr);
  EXPECT_NE(copy, h);
  (*copy)[0] = 'x';
  EXPECT_EQ((*h)[0], 'a');
  // The source grows, and may move, while it is being appended, so its old length has to be taken
  // before the growth and its address after it.
  EXPECT_EQ(HandAndHand(h, h), noErr);  // appending a handle to itself
  EXPECT_EQ(std::string(*h, size_t(GetHandleSize(h))), "abcabc");
  EXPECT_EQ(PtrAndHand("de", copy, 2), noErr);
  EXPECT_EQ(std::string(*copy, size_t(GetHandleSize(copy))), "xbcde");
  char overlap[] = "123456";
  // Source and target share two bytes. Copying forwards byte by byte would overwrite '3' and '4'
  // before reading them and give "121212".
  BlockMove(overlap, overlap + 2, 4);
  EXPECT_STREQ(overlap, "121234");
  DisposeHandle(copy);
  DisposeHandle(h);
}

TEST(MacMemory, PointerBlocksAreAlignedAndSized) {
  for (Size n : {0, 1, 7, 100}) {
    Ptr p = NewPtrClear(n);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % alignof(std::max_align_t), 0u) << n;
    EXPECT_EQ(GetPtrSize(p), n);
    for (Size i = 0; i < n; ++i) EXPECT_EQ(p[i], 0);
    DisposePtr(p);
  }
}

TEST(MacMemory, FailureHookAndBlockCount) {
  int32_t blocks = TBLiveBlocks();
  TBFailAllocations(1, 2);  // one success, then two failures
  Handle first = NewHandle(4);
  EXPECT_NE(first, nullptr);
  EXPECT_EQ(NewPtr(4), nullptr);
  EXPECT_EQ(MemError(), memFullErr);
  // Growing counts as an allocation and uses up the second failure; the block keeps its old size.
  SetHandleSize(first, 400);
  EXPECT_EQ(MemError(), memFullErr);
  EXPECT_EQ(GetHandleSize(first), 4);
  Handle third = NewHandle(4);
  EXPECT_NE(third, nullptr);
  EXPECT_EQ(TBLiveBlocks(), blocks + 2);
  // Starts as something other than noErr, so that the check below proves it was written.
  OSErr err = 1;
  Handle temp = TempNewHandle(16, &err);
  EXPECT_EQ(err, noErr);
  EXPECT_TRUE(IsTempHandle(temp));
  EXPECT_FALSE(IsTempHandle(first));
  for (Handle h : {first, third, temp}) DisposeHandle(h);
  EXPECT_EQ(TBLiveBlocks(), blocks);
  DisposeHandle(nullptr);
  EXPECT_EQ(MemError(), noErr);
}

// Blocks made on one thread and freed on another, by threads that end and
// by the threads after them, are counted once each.
TEST(MacMemory, BlocksAreCountedAcrossThreads) {
  const int32_t blocks = TBLiveBlocks();
  constexpr int kThreads = 4, kBlocks = 100;
  std::vector<Handle> handles(kThreads * kBlocks);
  std::vector<Ptr> pointers(kThreads * kBlocks);
  // Runs the body once on each thread and joins them all before returning. Each thread touches its
  // own slots of the vectors, so these need no lock.
  auto onThreads = [&](auto body) {
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) threads.emplace_back(body, t);
    for (std::thread& thread : threads) thread.join();
  };
  onThreads([&](int t) {
    for (int i = 0; i < kBlocks; ++i) {
      handles[size_t(t * kBlocks + i)] = NewHandle(8);
      pointers[size_t(t * kBlocks + i)] = NewPtr(8);
    }
  });
  EXPECT_EQ(TBLiveBlocks(), blocks + 2 * kThreads * kBlocks);
  onThreads([&](int t) {
    // Thread t frees what thread t + 1 made, and the last one takes the blocks of thread 0, so no
    // block is freed by the thread number that made it.
    for (int i = 0; i < kBlocks; ++i) DisposeHandle(handles[size_t(((t + 1) % kThreads) * kBlocks + i)]);
  });
  EXPECT_EQ(TBLiveBlocks(), blocks + kThreads * kBlocks);
  for (Ptr p : pointers) DisposePtr(p);
  EXPECT_EQ(TBLiveBlocks(), blocks);
}

}  // namespace
