#include "foundation/QSort.h"

#include <algorithm>
#include <cstring>

SortRandom::SortRandom(uint32_t seed) {
  int32_t word = seed ? int32_t(seed) : 1;
  state_[0] = uint32_t(word);
  for (int i = 1; i < kDegree; ++i) {
    // word = 16807 * word mod (2^31 - 1), without overflowing 31 bits
    int32_t hi = word / 127773, lo = word % 127773;
    word = 16807 * lo - 2836 * hi;
    if (word < 0) word += 2147483647;
    state_[i] = uint32_t(word);
  }
  for (int i = 0; i < 10 * kDegree; ++i) Next();
}

int32_t SortRandom::Next() {
  state_[front_] += state_[rear_];
  int32_t result = int32_t(state_[front_] >> 1);
  front_ = (front_ + 1) % kDegree;
  rear_ = (rear_ + 1) % kDegree;
  return result;
}

namespace {

struct Sort {
  size_t size;
  int (*compare)(const void*, const void*);
  SortRandom random{1};

  // Exchanges two records through a small buffer on the stack.
  void Exchange(char* a, char* b) const {
    char buffer[64];
    for (size_t done = 0; done < size; done += sizeof buffer) {
      size_t n = std::min(sizeof buffer, size - done);
      std::memcpy(buffer, a + done, n);
      std::memcpy(a + done, b + done, n);
      std::memcpy(b + done, buffer, n);
    }
  }

  // Sorts the records from first up to, not including, end. Recurses on the
  // smaller part only, so the depth stays logarithmic.
  void doFastQSort(char* first, char* end) {
    while (size_t(end - first) > size) {
      size_t n = size_t(end - first) / size;
      char* pivot = first + (uint32_t(random.Next()) % n) * size;
      if (pivot != first) Exchange(pivot, first);
      char* i = first;
      char* j = end;
      for (;;) {  // Hoare partition; records equal to the pivot stop both scans
        do i += size;
        while (i < end && compare(i, first) < 0);
        do j -= size;
        while (j > first && compare(j, first) > 0);
        if (j <= i) break;
        Exchange(i, j);
      }
      if (j == first) {  // nothing sorts below the pivot: it is in place
        first += size;
        continue;
      }
      Exchange(first, j);
      char* right = j + size;
      if (j - first < end - right) {
        doFastQSort(first, j);
        first = right;
      } else {
        doFastQSort(right, end);
        end = j;
      }
    }
  }
};

}  // namespace

void qsort_(void* base, size_t count, size_t size, int (*compare)(const void*, const void*)) {
  if (count < 2 || size == 0) return;
  Sort sort{size, compare};
  char* first = static_cast<char*>(base);
  sort.doFastQSort(first, first + count * size);
}
