// The helper threads of parses and searches.
#include <gtest/gtest.h>
#include <sched.h>

#include <atomic>
#include <vector>

#include "database/ParseWorkers.h"

// A process held to fewer processors than the machine has uses those.
TEST(ParseWorkers, DefaultThreadsFollowTheProcessorsAllowed) {
  cpu_set_t saved;
  ASSERT_EQ(sched_getaffinity(0, sizeof saved, &saved), 0);
  int first = 0;
  while (!CPU_ISSET(first, &saved)) ++first;
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(first, &one);
  ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
  const int threads = ParseWorkers::DefaultThreads();
  ASSERT_EQ(sched_setaffinity(0, sizeof saved, &saved), 0);
  EXPECT_EQ(threads, 1);
  EXPECT_GE(ParseWorkers::DefaultThreads(), 1);
}

// Every job runs once, run after run on the same helpers.
TEST(ParseWorkers, RunsEveryJobOnceEachRun) {
  ParseWorkers workers(3);
  EXPECT_EQ(workers.Threads(), 3);
  std::vector<std::atomic<int>> calls(100);
  for (int run = 1; run <= 3; ++run) {
    workers.Start(100, [&](int32_t k) { ++calls[size_t(k)]; });
    workers.Finish();
    for (const auto& c : calls) ASSERT_EQ(c.load(), run);
  }
}
