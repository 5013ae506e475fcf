// A small pool of threads that runs one job over a run of items at a time,
// the calling thread working with them; the index rebuild parses batches of
// games with it.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class ParseWorkers {
 public:
  // `threads` in all, the caller included; 1 runs every job on the caller.
  explicit ParseWorkers(int threads);
  ~ParseWorkers();
  ParseWorkers(const ParseWorkers&) = delete;
  ParseWorkers& operator=(const ParseWorkers&) = delete;

  // Starts calling job(k) once for every k in 0..n-1, in any order, on the
  // helper threads; Finish takes the caller in and returns when all calls
  // have returned. The job must not throw. A pool that goes while a job
  // runs waits for the calls under way.
  void Start(int32_t n, std::function<void(int32_t)> job);
  void Finish();

  int Threads() const { return int(helpers_.size()) + 1; }
  // The threads worth using for parsing on this machine.
  static int DefaultThreads();
  // Makes ready what the parsers share, before several threads parse.
  static void PrepareParsers();

 private:
  void Help();
  void Drain();

  std::vector<std::thread> helpers_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable done_;
  std::function<void(int32_t)> job_;
  int32_t count_ = 0;
  int32_t next_ = 0;       // the next item to take, under mutex_
  int32_t busy_ = 0;       // helpers still working on this run
  uint64_t run_ = 0;       // number of the current run
  bool stopping_ = false;
};
