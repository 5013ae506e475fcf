// Sorting of fixed-size records in place: a randomised quicksort with the
// C library's qsort contract. Its pivots come from a generator of its own
// that restarts at every call, so the same input is always sorted through
// the same steps, and no other user of rand() is disturbed.
#pragma once

#include <cstddef>
#include <cstdint>

// The C library's additive-feedback generator (the sequence that rand()
// gives after srand(seed)), as an object with its own state.
class SortRandom {
 public:
  explicit SortRandom(uint32_t seed);
  int32_t Next();  // 0..2^31-1

 private:
  static constexpr int kDegree = 31, kSeparation = 3;
  uint32_t state_[kDegree];
  int front_ = kSeparation, rear_ = 0;
};

// Sorts count records of size bytes at base. compare(a, b) returns a
// negative number, 0 or a positive number as a sorts before, with or after
// b. Records that compare equal may change order. A failure raised by
// compare unwinds out of the sort, leaving the records partly reordered.
void qsort_(void* base, size_t count, size_t size, int (*compare)(const void*, const void*));
