/*
 * Shares the items of one job between helper threads and the caller. Start publishes the job under
 * the mutex and wakes the helpers; Finish drains items too, then waits for busy_ to reach zero.
 * Each Start needs its Finish before the next, because job_ is called without the lock.
 */
#include "database/ParseWorkers.h"

#include <sched.h>

#include <algorithm>

#include "chess/COpeningBook.h"

namespace {
constexpr int kMaxThreads = 8;
}

ParseWorkers::ParseWorkers(int threads) {
  // Counting from 1 leaves the caller's place: 4 threads make 3 helpers.
  for (int i = 1; i < threads; ++i) helpers_.emplace_back([this] { Help(); });
}

ParseWorkers::~ParseWorkers() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  for (std::thread& helper : helpers_) helper.join();
}

// The processors this process may run on, not the machine's.
int ParseWorkers::DefaultThreads() {
  int processors = int(std::thread::hardware_concurrency());
  cpu_set_t allowed;
  if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) processors = CPU_COUNT(&allowed);
  // hardware_concurrency may give 0, which becomes 1.
  return std::clamp(processors, 1, kMaxThreads);
}

// The opening book is loaded by its first lookup.
void ParseWorkers::PrepareParsers() {
  if (gOpeningBook) gOpeningBook->Lookup(PosHash{}, nullptr, nullptr);
}

void ParseWorkers::Start(int32_t n, std::function<void(int32_t)> job) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    job_ = std::move(job);
    count_ = n;
    next_ = 0;
    // Helpers still asleep count as busy, so Finish waits until each has joined this run.
    busy_ = int32_t(helpers_.size());
    ++run_;
  }
  wake_.notify_all();
}

void ParseWorkers::Finish() {
  Drain();
  std::unique_lock<std::mutex> lock(mutex_);
  done_.wait(lock, [this] { return busy_ == 0; });
}

// Takes items until none is left.
void ParseWorkers::Drain() {
  for (;;) {
    int32_t k;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (next_ >= count_) return;
      k = next_++;
    }
    job_(k);
  }
}

void ParseWorkers::Help() {
  uint64_t seen = 0;
  for (;;) {
    {
      std::unique_lock<std::mutex> lock(mutex_);
      // Comparing run numbers catches a Start whose notification came before this wait.
      wake_.wait(lock, [&] { return stopping_ || run_ != seen; });
      if (stopping_) return;
      seen = run_;
    }
    Drain();
    std::lock_guard<std::mutex> lock(mutex_);
    if (--busy_ == 0) done_.notify_all();
  }
}
